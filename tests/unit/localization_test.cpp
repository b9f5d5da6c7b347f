/*
 * Loads the translations and looks keys up in them, first a list the interface needs and then one
 * that does not exist. Both tests await initialize() before the first look-up. A key without a
 * translation comes back unchanged, so a result equal to its key means that the text is missing.
 */
#include "core/services/localization.h"
#include "support/coro_test.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace mirvale;

class LocalizationTest : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyHasChineseText()
    {
        Localization l10n;
        await(l10n.initialize());
        QCOMPARE(l10n.locale(), QStringLiteral("zh"));
        QCOMPARE(l10n.supportedLocales(), QStringList{"zh"});
        QStringList keys = {"Quran_tafsir",
                            "Search",
                            "enter_search_text",
                            "window_close",
                            "window_maximize",
                            "window_restore",
                            "window_minimize",
                            "Err_name",
                            "Err_email",
                            "Err_note",
                            "Note_send_failed",
                            "Server_conn_failed",
                            "Search_results",
                            "Search_failed",
                            "Read_failed",
                            "Retry",
                            "Goto_aya",
                            "share_text",
                            "Sura",
                            "Quran_juzs",
                            "Homepage",
                            "settings",
                            "about_app",
                            "about_tessaro",
                            "tessaro_website",
                            "download",
                            "share_app",
                            "developer",
                            "Contact_us",
                            "font_size",
                            "preview",
                            "Add_note",
                            "Name",
                            "Email",
                            "Note",
                            "Close",
                            "Save",
                            "Note_sent"};
        // The part titles are numbered 1 to 30 without leading zeros, from "Juz_1" to "Juz_30".
        for (int part = 1; part <= 30; ++part)
            keys << QStringLiteral("Juz_%1").arg(part);
        // Matches a single Han character anywhere, so a text may also hold Latin letters or
        // placeholders, but one left wholly in another script fails.
        const QRegularExpression han(QStringLiteral("\\p{Han}"));
        for (const QString &key : keys) {
            const QString text = l10n.translate(key);
            QVERIFY2(text != key && text.contains(han), qPrintable(key));
        }
        QCOMPARE(l10n.translate("Juz_30"), QStringLiteral("第三十卷"));
    }

    void missingKeyYieldsTheKeyAndWarnsOnce()
    {
        Localization l10n;
        await(l10n.initialize());
        // The two calls work together: an ignored message is used up by one occurrence, so a
        // second identical warning would fall through to this rule and fail the test. If the first
        // never comes, the test fails as well.
        QTest::failOnWarning(QRegularExpression(".*")); // only the one ignored below may appear
        QTest::ignoreMessage(QtWarningMsg, "Missing translation for key \"Juz_31\"");
        QCOMPARE(l10n.translate("Juz_31"), QStringLiteral("Juz_31"));
        QCOMPARE(l10n.translate("Juz_31"), QStringLiteral("Juz_31")); // no second warning
    }
};

// Needs no display: only a core application is created.
QTEST_GUILESS_MAIN(LocalizationTest)
#include "localization_test.moc"
