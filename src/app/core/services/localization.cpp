#include "core/services/localization.h"
#include "core/diagnostics/log_categories.h"

#include "core/services/asset_bundle.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QDebug>
#include <stdexcept>

namespace mirvale {

const Provider<Localization> localizationProvider{"localizationProvider",
                                                  [](Container &) { return std::make_unique<Localization>(); }};

QCoro::Task<> Localization::initialize()
{
    const QString asset = QString::fromUtf8("%1/%2.json").arg(QLatin1String(kTranslationsPath), locale());
    const QJsonDocument doc = QJsonDocument::fromJson(AssetBundle::load(asset));
    if (!doc.isObject())
        throw std::runtime_error(QString::fromUtf8("%1 is not a JSON object").arg(asset).toStdString());
    QHash<QString, QString> texts;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key(), it.value().toString());
    m_texts = std::move(texts);
    co_return;
}

QString Localization::translate(const QString &key) const
{
    if (auto it = m_texts.constFind(key); it != m_texts.constEnd())
        return *it;
    if (!m_warned.contains(key)) {
        m_warned.insert(key);
        qCWarning(lcLocalization).noquote() << QString::fromUtf8("Missing translation for key \"%1\"").arg(key);
    }
    return key;
}

} // namespace mirvale
