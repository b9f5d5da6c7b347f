/*
 * Loads the translation file and answers lookups by key in the chosen Chinese script. The texts as
 * loaded stay in m_source, and m_texts, which the lookups read, is rebuilt from them after loading
 * and after each change of script. Converting from the source each time keeps one conversion from
 * building on another.
 */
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
    // A value that is not a string is stored as an empty text, so find() returns an empty string
    // for it, not nothing.
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key(), it.value().toString());
    // Replaced only after the whole file was read, so a failed load leaves the earlier texts in
    // place.
    m_source = std::move(texts);
    convertTexts();
    co_return;
}

void Localization::setDisplay(ChineseDisplay display)
{
    if (display == m_display)
        return;
    m_display = display;
    convertTexts();
}

// A text containing "<" is converted as HTML, any other as plain text.
void Localization::convertTexts()
{
    if (m_display == ChineseDisplay::Simplified) {
        m_texts = m_source;
        return;
    }
    QHash<QString, QString> texts;
    for (auto it = m_source.cbegin(); it != m_source.cend(); ++it)
        texts.insert(it.key(),
                     it->contains(QLatin1Char('<')) ? ChineseScript::convertHtml(*it, m_display)
                                                    : ChineseScript::convert(*it, m_display));
    m_texts = std::move(texts);
}

std::optional<QString> Localization::find(const QString &key) const
{
    if (auto it = m_texts.constFind(key); it != m_texts.constEnd())
        return *it;
    return std::nullopt;
}

QString Localization::translate(const QString &key) const
{
    if (auto it = m_texts.constFind(key); it != m_texts.constEnd())
        return *it;
    // Remembered for the life of the object, so a key looked up on every redraw is logged once.
    if (!m_warned.contains(key)) {
        m_warned.insert(key);
        qCWarning(lcLocalization).noquote() << QString::fromUtf8("Missing translation for key \"%1\"").arg(key);
    }
    return key;
}

} // namespace mirvale
