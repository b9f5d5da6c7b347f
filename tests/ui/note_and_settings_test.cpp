#include "shell_frame.h"

#include "core/services/context_service.h"
#include "core/services/storage_service.h"
#include "features/enterpretations/presentation/providers/range_reporter_provider.h"
#include "features/settings/presentation/providers/font_size_provider.h"
#include "features/settings/presentation/screens/settings_bottom_sheet.h"
#include "support/http_test_server.h"
#include "support/test_environment.h"

#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace mirvale;

namespace {
const QUrl kReporter(QStringLiteral("qrc:/qt/qml/Mirvale/features/enterpretations/presentation/components/RangeReporter.qml"));

void typeInto(const ShellFrame &frame, QQuickItem *input, const QString &text)
{
    QVERIFY(input);
    input->forceActiveFocus();
    for (const QChar c : text)
        QTest::keyClick(frame.view.get(), c.toLatin1());
}
} // namespace

class NoteAndSettingsTest : public QObject
{
    Q_OBJECT

    QString t(const ShellFrame &frame, const char *key)
    {
        return frame.container->read(localizationProvider).translate(QString::fromLatin1(key));
    }

private slots:
    void initTestCase() { prepareAppearance(); }

    void rejectedThenAcceptedNote()
    {
        TestEnvironment env;
        HttpTestServer backend;
        QList<QJsonObject> posted;
        backend.server().Post("/api/note", [&](const httplib::Request &req, httplib::Response &res) {
            posted << QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
            if (posted.size() == 1) {
                res.status = 422;
                res.set_content(R"({"message": {"user_name": ["required"], "note": ["required"]}})", "application/json");
            } else {
                res.status = 201;
            }
        });
        backend.start();
        qputenv("MIRVALE_BACKEND_URL", backend.url("/api").toUtf8());

        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 7}});
        QTRY_VERIFY(frame.find("rangeReporterDialog"));
        QCOMPARE(frame.find("reporterSave")->property("text").toString(), t(frame, "Save").toUpper());
        QCOMPARE(frame.find("reporterClose")->property("text").toString(), t(frame, "Close").toUpper());
        QVERIFY(!frame.find("reporterErrorBox"));

        // Empty fields are sent as they are; the backend's rejection of the name is shown.
        QTRY_VERIFY(frame.find("reporterButtons") && frame.find("reporterButtons")->opacity() == 1.0);
        frame.click(frame.find("reporterSave"));
        QTRY_VERIFY(frame.find("reporterErrorBox"));
        QCOMPARE(frame.find("reporterErrorText")->property("text").toString(), t(frame, "Err_name"));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().keys().size(), 4);
        QCOMPARE(posted.first().value("range_id").toInt(), 7);
        QVERIFY(frame.find("reporterButtons"));

        typeInto(frame, frame.find("reporterNameInput"), "Amina");
        typeInto(frame, frame.find("reporterEmailInput"), "amina@example.org");
        typeInto(frame, frame.find("reporterNoteInput"), "typo");
        frame.click(frame.find("reporterSave"));
        QTRY_COMPARE(frame.navigation().rootDepth(), 1); // closed
        QCOMPARE(frame.container->read(contextServiceProvider).toasts()->text(), t(frame, "Note_sent"));
        QCOMPARE(posted.last().value("user_name").toString(), QStringLiteral("Amina"));
        QCOMPARE(posted.last().value("user_email").toString(), QStringLiteral("amina@example.org"));
        QCOMPARE(posted.last().value("note").toString(), QStringLiteral("typo"));

        // A new opening starts fresh.
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 7}});
        QTRY_VERIFY(frame.find("rangeReporterDialog"));
        QVERIFY(!frame.find("reporterErrorBox"));
        QCOMPARE(frame.find("reporterNameInput")->property("text").toString(), QString());
        qunsetenv("MIRVALE_BACKEND_URL");
    }

    // About 100 KB pasted into the note: cut to the limit, counted under the field and scrolled
    // inside it, while the dialog fits the window with Save in it; the cut note is what is sent.
    void longNoteScrollsInsideTheDialog()
    {
        TestEnvironment env;
        HttpTestServer backend;
        QList<QJsonObject> posted;
        backend.server().Post("/api/note", [&](const httplib::Request &req, httplib::Response &res) {
            posted << QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
            res.status = 201;
        });
        backend.start();
        qputenv("MIRVALE_BACKEND_URL", backend.url("/api").toUtf8());

        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 7}});
        QTRY_VERIFY(frame.find("reporterButtons") && frame.find("reporterButtons")->opacity() == 1.0);
        const int limit = RangeReporterProvider::kNoteMaxLength;
        QQuickItem *count = frame.find("reporterNoteCount");
        QVERIFY(count);
        QCOMPARE(count->property("text").toString(), QStringLiteral("0/%1").arg(limit));

        QQuickItem *note = frame.find("reporterNoteInput");
        note->forceActiveFocus();
        const QString pasted = QStringLiteral("这一段很长的备注。\n").repeated(3700);
        QVERIFY(pasted.toUtf8().size() > 100000);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(frame.view.get(), QKeySequence::Paste);
        QTRY_COMPARE(note->property("length").toInt(), limit);
        QCOMPARE(count->property("text").toString(), QStringLiteral("%1/%1").arg(limit));
        frame.settle();
        // For a person to look at.
        frame.view->grabWindow().save(TestEnvironment::outputDir() + QStringLiteral("/note_form_long_note.png"));

        const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        const QRectF window(QPointF(0, 0), QSizeF(frame.view->size()));
        const QRectF dialog = sceneRect(frame.find("rangeReporterDialog"));
        QVERIFY2(window.contains(dialog), "the dialog fits in the window");
        QCOMPARE(frame.find("rangeReporterContent")->property("contentY").toReal(), 0.0);
        QVERIFY2(dialog.contains(sceneRect(frame.find("reporterSave"))), "Save shows inside the dialog");
        QVERIFY2(dialog.contains(sceneRect(count)), "the count shows inside the dialog");
        QQuickItem *scroll = frame.find("reporterNoteScroll");
        QVERIFY(note->height() > 10 * scroll->height());

        frame.click(frame.find("reporterSave"));
        QTRY_COMPARE(posted.size(), 1);
        QCOMPARE(posted.first().value("note").toString(), pasted.left(limit));
        qunsetenv("MIRVALE_BACKEND_URL");
    }

    // The limit holds where the note is sent, whatever hands it over.
    void noteIsCutWhereItIsSent()
    {
        TestEnvironment env;
        HttpTestServer backend;
        QList<QJsonObject> posted;
        backend.server().Post("/api/note", [&](const httplib::Request &req, httplib::Response &res) {
            posted << QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
            res.status = 201;
        });
        backend.start();
        qputenv("MIRVALE_BACKEND_URL", backend.url("/api").toUtf8());
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        auto holder = frame.container->watch(rangeReporterProvider, qint64(4));
        await(holder->send(QStringLiteral("amina@example.org"), QStringLiteral("Amina"), QString(5000, QLatin1Char('n'))));
        QVERIFY(holder->state().sent);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().value("note").toString(), QString(RangeReporterProvider::kNoteMaxLength, QLatin1Char('n')));
        qunsetenv("MIRVALE_BACKEND_URL");
    }

    void unreachableBackendBringsTheButtonsBack()
    {
        TestEnvironment env;
        qputenv("MIRVALE_BACKEND_URL", QStringLiteral("http://127.0.0.1:%1/api").arg(unusedLocalPort()).toUtf8());
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 3}});
        QTRY_VERIFY(frame.find("reporterButtons") && frame.find("reporterButtons")->opacity() == 1.0);
        frame.click(frame.find("reporterSave"));
        QTRY_VERIFY(frame.find("reporterErrorBox"));
        QCOMPARE(frame.find("reporterErrorText")->property("text").toString(), t(frame, "Note_send_failed"));
        QVERIFY(frame.find("reporterButtons"));
        QVERIFY(!frame.find("reporterLoading"));
        qunsetenv("MIRVALE_BACKEND_URL");
    }

    void settingsSheetFollowsTheMultiplier_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("highlight");
        QTest::newRow("normal") << 1.0 << 2 << 2;
        QTest::newRow("+3x") << 1.4 << 4 << 4;
        QTest::newRow("unmatched") << 1.1 << 3 << -1;
    }

    void settingsSheetFollowsTheMultiplier()
    {
        QFETCH(double, multiplier);
        QFETCH(int, slider);
        QFETCH(int, highlight);
        TestEnvironment env;
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        await(frame.container->read(storageServiceProvider).initialize());
        await(frame.container->read(fontSizeProvider).setFontSize(multiplier));
        (void)SettingsBottomSheet::show(*frame.container);
        QTRY_VERIFY(frame.find("settingsPanel"));
        QCOMPARE(frame.find("settingsPanel")->height(), 768 * 0.75);
        QCOMPARE(frame.find("settingsPanel")->width(), 600.0);
        QCOMPARE(qRound(frame.find("fontSizeSlider")->property("value").toDouble()), slider);
        for (int i = 0; i < 5; ++i) {
            QQuickItem *label = frame.find(QStringLiteral("legend%1").arg(i));
            QVERIFY(label);
            QCOMPARE(label->property("color").value<QColor>() == QColor("#800000"), i == highlight);
        }
        const double headlineLarge = frame.container->read(fontSizeProvider).multiplier() > 0
            ? frame.find("previewArabic")->property("font").value<QFont>().pixelSize() / multiplier
            : 0;
        const double headlineSmall = frame.find("previewChinese")->property("font").value<QFont>().pixelSize() / multiplier;
        QVERIFY2(headlineLarge > headlineSmall, "the Arabic line is sized from the large headline");

        frame.click(frame.find("settingsClose"));
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);
    }
};

QTEST_MAIN(NoteAndSettingsTest)
#include "note_and_settings_test.moc"
