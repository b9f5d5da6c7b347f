/*
 * Installs translators on the application so that Qt's own texts appear in Chinese. The program's
 * JSON texts go in first and Qt's catalogues after them, so a lookup reaches the JSON texts only
 * when no catalogue has an answer. The work runs once, and later calls get the same count back.
 */
#include "core/platform/dialog_translations.h"
#include "core/diagnostics/log_categories.h"

#include "core/services/asset_bundle.h"
#include "core/services/localization.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace mirvale {

namespace {

// The program's own texts for Qt's, from its translation file: asked only after Qt's catalogues.
class OwnQtTexts final : public QTranslator
{
public:
    explicit OwnQtTexts(QObject *parent)
        : QTranslator(parent)
    {
        const QString asset =
            QStringLiteral("%1/%2.json")
                .arg(QLatin1String(Localization::kTranslationsPath), QLatin1String(Localization::kLocale));
        // Content that is not a JSON object gives an empty one, and so no texts.
        const QJsonObject texts = QJsonDocument::fromJson(AssetBundle::load(asset)).object();
        const QLatin1String prefix(DialogTranslations::kOwnKeyPrefix);
        for (auto it = texts.begin(); it != texts.end(); ++it)
            if (it.key().startsWith(prefix))
                m_texts.insert(it.key().mid(prefix.size()), it.value().toString());
    }

    // An unknown text gives a null string, which Qt takes as no translation. The disambiguation
    // and the plural count are ignored.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return m_texts.value(QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(sourceText));
    }
    // The base class judges by a loaded catalogue, and this translator loads none.
    [[nodiscard]] bool isEmpty() const override { return m_texts.isEmpty(); }

private:
    QHash<QString, QString> m_texts; // "<context>|<English text>" → Chinese
};

} // namespace

QString DialogTranslations::folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

int DialogTranslations::install()
{
    // The first result is kept for good, even the 0 for a missing application, so the application
    // must exist before the first call.
    static const int installed = [] {
        QCoreApplication *application = QCoreApplication::instance();
        if (!application)
            return 0;
        // The translator installed last is asked first: the program's own texts go in first.
        QCoreApplication::installTranslator(new OwnQtTexts(application));
        int count = 0;
        for (const QString &catalogue : kCatalogues) {
            // Kept for the life of the application, which holds only a pointer.
            auto *translator = new QTranslator(application);
            if (translator->load(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China), catalogue,
                                 QStringLiteral("_"), folder())
                && QCoreApplication::installTranslator(translator)) {
                // Only Qt's catalogues count; the program's own texts do not.
                ++count;
            } else {
                qCWarning(lcLocalization, "Qt's Chinese texts \"%s\" are not in %s; its dialogs speak English",
                          qPrintable(catalogue), qPrintable(folder()));
                delete translator;
            }
        }
        return count;
    }();
    return installed;
}

} // namespace mirvale
