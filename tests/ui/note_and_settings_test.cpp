/*
 * Drives the note form and the settings sheet inside a running shell frame, with synthetic keys,
 * clicks, wheel steps and pastes, and checks what a user would see as well as what reaches the
 * backend. Tests that send notes successfully run against a loopback HTTP server that records each
 * posted JSON object, so a note can be followed from the typed field to the request body. Settings
 * tests change a value through the sheet or a provider and read the result from the other side.
 * Each test builds its environment first, then its frame, waits for the frame to settle, opens a
 * sheet and finds items by name. Results that arrive through the event loop are polled with the
 * QTRY macros, and a root depth of 1 means that the sheet has gone.
 */
#include "shell_frame.h"

#include "core/services/context_service.h"
#include "core/services/storage_service.h"
#include "features/enterpretations/presentation/components/menu/more_menu_actions.h"
#include "features/enterpretations/presentation/providers/range_reporter_provider.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"
#include "features/settings/presentation/providers/arabic_size_provider.h"
#include "features/settings/presentation/providers/theme_mode_provider.h"
#include "features/settings/presentation/providers/font_size_provider.h"
#include "features/settings/presentation/screens/settings_bottom_sheet.h"
#include "support/http_test_server.h"
#include "support/test_environment.h"

#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QtTest>

#include <functional>
#include <memory>

using namespace mirvale;

namespace {
// Handed to showSheet() together with a rangeId, which ends up as range_id in the posted note and
// decides which unsent draft the form shows.
const QUrl kReporter(
    QStringLiteral("qrc:/qt/qml/Mirvale/features/enterpretations/presentation/components/note/RangeReporter.qml"));

// Sends one key click per character to the window, not to the item, so the text lands wherever the
// focus is; that is why the input takes the focus first. Characters pass through toLatin1(), which
// gives 0 for anything outside Latin-1, so Chinese text is pasted from the clipboard in these
// tests instead. The focus stays in the input afterwards, and some callers rely on that for their
// next key.
void typeInto(const ShellFrame &frame, QQuickItem *input, const QString &text)
{
    // Inside a helper QVERIFY returns from the helper alone: the test is marked as failed, but its
    // caller goes on with the next statement.
    QVERIFY(input);
    input->forceActiveFocus();
    for (const QChar c : text)
        QTest::keyClick(frame.view.get(), c.toLatin1());
}

// The rows of the image within `area` that hold any pixel far from the background: where the
// glyphs' ink lies, as a person sees the text.
std::pair<int, int> inkRows(const QImage &image, const QRect &area, const QColor &background)
{
    // -1 stands for no ink found. Both values stay -1 when the area is blank or lies wholly
    // outside the image, so callers check the first row before they work out a height.
    int first = -1;
    int last = -1;
    // The area is clamped to the image, since pixelColor() must not be asked for a position
    // outside it. The area counts in image pixels while callers pass scene rectangles, so the two
    // have to share one scale.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences, from 0 to 765. On a white
            // background a faint edge pixel of 220 in each channel differs by 105 and is ignored,
            // while one of 200 differs by 165 and counts as ink. This keeps soft glyph edges from
            // stretching the measured height.
            if (qAbs(pixel.red() - background.red()) + qAbs(pixel.green() - background.green())
                    + qAbs(pixel.blue() - background.blue())
                > 120) {
                if (first < 0)
                    first = y;
                last = y;
                // One inked pixel settles the row, so the rest of it is skipped. Blank rows
                // between inked ones do not end the range, because only the first and the last
                // inked row are kept.
                break;
            }
        }
    }
    return {first, last};
}

// Scene rectangle of the item, widened to whole pixels by toAlignedRect(), so that a row the item
// covers only in part is still searched for ink.
QRect sceneRectOf(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// A shell frame whose note backend is a real HTTP server on loopback that keeps every note posted to
// it; `answer` replies to the n-th note (by default each is taken).
class NoteBackendFrame
{
public:
    using Answer = std::function<void(qsizetype received, httplib::Response &res)>;

    // Starts the server, publishes its address in the environment and only then builds the frame,
    // so that the address is already there for anything the frame reads while it starts. The
    // answer callback gets the count of notes including the current one: 1 for the first, 2 for
    // the second.
    explicit NoteBackendFrame(Answer answer = [](qsizetype, httplib::Response &res) { res.status = 201; })
    {
        m_server.server().Post(
            "/api/note", [this, answer = std::move(answer)](const httplib::Request &req, httplib::Response &res) {
                // The count is taken under the same lock as the append, so each request gets its
                // own number even if two are handled at once. The lock is released before the
                // answer runs, so a slow answer does not hold up posted().
                qsizetype received = 0;
                {
                    const QMutexLocker lock(&m_mutex);
                    // A body that is not a JSON object is still recorded, as an empty object, so
                    // the number of entries equals the number of requests.
                    m_posted << QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
                    received = m_posted.size();
                }
                answer(received, res);
            });
        m_server.start();
        qputenv("MIRVALE_BACKEND_URL", m_server.url("/api").toUtf8());
        m_frame = std::make_unique<ShellFrame>();
    }
    // The frame is destroyed before the variable is cleared and, as members go after the
    // destructor body, before the server stops. The application is therefore gone while its
    // backend still exists, and the next test does not inherit the address.
    ~NoteBackendFrame()
    {
        m_frame.reset();
        qunsetenv("MIRVALE_BACKEND_URL");
    }
    // The request handler holds a pointer to this object, so a copy would leave it writing into
    // the original.
    NoteBackendFrame(const NoteBackendFrame &) = delete;
    NoteBackendFrame &operator=(const NoteBackendFrame &) = delete;

    ShellFrame &frame() { return *m_frame; }
    // The notes received so far, in their order.
    QList<QJsonObject> posted() const
    {
        // Requests are handled on the server's own threads while tests read from the main thread.
        // Returning the list by value gives the caller a snapshot that later requests cannot
        // change.
        const QMutexLocker lock(&m_mutex);
        return m_posted;
    }

private:
    // Mutable so that the const posted() can lock it.
    mutable QMutex m_mutex;
    QList<QJsonObject> m_posted;
    // Declared after the mutex and the list, and so destroyed before them: a handler that is still
    // running finds both alive.
    HttpTestServer m_server;
    std::unique_ptr<ShellFrame> m_frame;
};
} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the test of the same name, which then runs once per row. Since each run makes its own
// TestEnvironment and frame as locals, the frame is torn down before the environment it was built
// in.
class NoteAndSettingsTest : public QObject
{
    Q_OBJECT

    QString t(const ShellFrame &frame, const char *key)
    {
        // Expected texts come from the frame's own localization provider, so the comparisons do
        // not depend on which language is active.
        return frame.container->read(localizationProvider).translate(QString::fromLatin1(key));
    }

private slots:
    void initTestCase() { prepareAppearance(); }

    void rejectedThenAcceptedNote()
    {
        // Goes through both outcomes in one opening of the form: a rejection has to leave it open
        // and usable, and the second attempt has to close it.
        TestEnvironment env;
        // The first note is rejected, the second taken.
        NoteBackendFrame backend([](qsizetype received, httplib::Response &res) {
            // The reply names two faulty fields, user_name and note, yet the form is expected to
            // show just the text for the name.
            if (received == 1) {
                res.status = 422;
                res.set_content(R"({"message": {"user_name": ["required"], "note": ["required"]}})",
                                "application/json");
            } else {
                res.status = 201;
            }
        });
        ShellFrame &frame = backend.frame();
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 7}});
        QTRY_VERIFY(frame.find("rangeReporterDialog"));
        QCOMPARE(frame.find("reporterSave")->property("text").toString(), t(frame, "Save").toUpper());
        QCOMPARE(frame.find("reporterClose")->property("text").toString(), t(frame, "Close").toUpper());
        QVERIFY(!frame.find("reporterErrorBox"));

        // Empty fields are sent as they are; the backend's rejection of the name is shown.
        QTRY_VERIFY(frame.find("reporterButtons") && frame.find("reporterButtons")->opacity() == 1.0);
        // The click waits until the buttons exist and are fully opaque, which is the sign that the
        // form has finished appearing and can take it.
        frame.click(frame.find("reporterSave"));
        QTRY_VERIFY(frame.find("reporterErrorBox"));
        QCOMPARE(frame.find("reporterErrorText")->property("text").toString(), t(frame, "Err_name"));
        // No polling is needed here: the error box is the result of the server's answer, and the
        // note was recorded before that answer was given. The body carries all four keys even with
        // nothing typed.
        QCOMPARE(backend.posted().size(), 1);
        QCOMPARE(backend.posted().first().keys().size(), 4);
        QCOMPARE(backend.posted().first().value("range_id").toInt(), 7);
        // The buttons must be back beside the error, or the corrected note below could not be
        // sent.
        QVERIFY(frame.find("reporterButtons"));

        typeInto(frame, frame.find("reporterNameInput"), "Amina");
        typeInto(frame, frame.find("reporterEmailInput"), "amina@example.org");
        typeInto(frame, frame.find("reporterNoteInput"), "typo");
        frame.click(frame.find("reporterSave"));
        QTRY_COMPARE(frame.navigation().rootDepth(), 1); // closed
        QCOMPARE(frame.container->read(contextServiceProvider).toasts()->text(), t(frame, "Note_sent"));
        QCOMPARE(backend.posted().last().value("user_name").toString(), QStringLiteral("Amina"));
        QCOMPARE(backend.posted().last().value("user_email").toString(), QStringLiteral("amina@example.org"));
        QCOMPARE(backend.posted().last().value("note").toString(), QStringLiteral("typo"));

        // A new opening starts fresh.
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 7}});
        QTRY_VERIFY(frame.find("rangeReporterDialog"));
        QVERIFY(!frame.find("reporterErrorBox"));
        // An accepted note leaves no draft behind, so the name typed above must not return
        // although the range is the same.
        QCOMPARE(frame.find("reporterNameInput")->property("text").toString(), QString());
    }

    // About 100 KB pasted into the note: cut to the limit, counted under the field and scrolled
    // inside it, while the dialog fits the window with Save in it; the cut note is what is sent.
    void longNoteScrollsInsideTheDialog()
    {
        TestEnvironment env;
        NoteBackendFrame backend;
        ShellFrame &frame = backend.frame();
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 7}});
        QTRY_VERIFY(frame.find("reporterButtons") && frame.find("reporterButtons")->opacity() == 1.0);
        // The limit is taken from the provider, so the expected counter and the expected cut
        // follow it if it changes.
        const int limit = RangeReporterProvider::kNoteMaxLength;
        QQuickItem *count = frame.find("reporterNoteCount");
        QVERIFY(count);
        QCOMPARE(count->property("text").toString(), QStringLiteral("0/%1").arg(limit));

        QQuickItem *note = frame.find("reporterNoteInput");
        note->forceActiveFocus();
        // Each repeat is nine Chinese characters and a line break: 10 UTF-16 units, or 9 × 3 + 1 =
        // 28 bytes in UTF-8. 3700 repeats make 37,000 units and 103,600 bytes. The limit and the
        // length property count units, not bytes.
        const QString pasted = QStringLiteral("这一段很长的备注。\n").repeated(3700);
        QVERIFY(pasted.toUtf8().size() > 100000);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(frame.view.get(), QKeySequence::Paste);
        QTRY_COMPARE(note->property("length").toInt(), limit);
        // arg() replaces both %1 markers with the same number, giving the counter in its full
        // state, limit/limit.
        QCOMPARE(count->property("text").toString(), QStringLiteral("%1/%1").arg(limit));
        frame.settle();
        // For a person to look at.
        QVERIFY(
            !TestEnvironment::saveImage(frame.view->grabWindow(), QStringLiteral("note_form_long_note.png")).isEmpty());

        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const QRectF window(QPointF(0, 0), QSizeF(frame.view->size()));
        // Geometry is compared in scene coordinates, because the dialog, the button and the
        // counter have different parents. It is read after settle(), once the layout has taken in
        // the pasted text.
        const QRectF dialog = sceneRect(frame.find("rangeReporterDialog"));
        QVERIFY2(window.contains(dialog), "the dialog fits in the window");
        // The dialog's own content must not have scrolled. Otherwise Save could be in view merely
        // because the upper part of the form had moved out of it.
        QCOMPARE(frame.find("rangeReporterContent")->property("contentY").toReal(), 0.0);
        QVERIFY2(dialog.contains(sceneRect(frame.find("reporterSave"))), "Save shows inside the dialog");
        QVERIFY2(dialog.contains(sceneRect(count)), "the count shows inside the dialog");
        QQuickItem *scroll = frame.find("reporterNoteScroll");
        // The input grows to the height of its whole text while the surrounding scroll area stays
        // small, so a ratio above ten shows that the long note is really clipped and scrolled
        // there.
        QVERIFY(note->height() > 10 * scroll->height());

        frame.click(frame.find("reporterSave"));
        QTRY_COMPARE(backend.posted().size(), 1);
        QCOMPARE(backend.posted().first().value("note").toString(), pasted.left(limit));
    }

    // The limit holds where the note is sent, whatever hands it over.
    void noteIsCutWhereItIsSent()
    {
        TestEnvironment env;
        NoteBackendFrame backend;
        ShellFrame &frame = backend.frame();
        QVERIFY(frame.waitUntilSettled());
        // Calls the provider directly for range 4 without opening the form, so the field's own
        // limit plays no part. The 5000 characters can only have been shortened inside send().
        auto holder = frame.container->watch(rangeReporterProvider, qint64(4));
        await(holder->send(QStringLiteral("amina@example.org"), QStringLiteral("Amina"),
                           QString(5000, QLatin1Char('n'))));
        // await() returns once the send is over, so the state and the recorded note can be
        // compared at once.
        QVERIFY(holder->state().sent);
        QCOMPARE(backend.posted().size(), 1);
        QCOMPARE(backend.posted().first().value("note").toString(),
                 QString(RangeReporterProvider::kNoteMaxLength, QLatin1Char('n')));
    }

    void unreachableBackendBringsTheButtonsBack()
    {
        TestEnvironment env;
        // The address points at a loopback port obtained as unused, so the connection itself fails
        // and there is no HTTP status to read. It is set before the frame is built, as in
        // NoteBackendFrame.
        qputenv("MIRVALE_BACKEND_URL", QStringLiteral("http://127.0.0.1:%1/api").arg(unusedLocalPort()).toUtf8());
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 3}});
        QTRY_VERIFY(frame.find("reporterButtons") && frame.find("reporterButtons")->opacity() == 1.0);
        frame.click(frame.find("reporterSave"));
        QTRY_VERIFY(frame.find("reporterErrorBox"));
        // A failed connection has its own message, unlike a rejection, which names the faulty
        // field. The loading sign must be gone and the buttons back, so that the user can try
        // again.
        QCOMPARE(frame.find("reporterErrorText")->property("text").toString(), t(frame, "Note_send_failed"));
        QVERIFY(frame.find("reporterButtons"));
        QVERIFY(!frame.find("reporterLoading"));
        qunsetenv("MIRVALE_BACKEND_URL");
    }

    // Tab and Shift+Tab go round the three fields, whichever has the focus; typing lands in the field
    // reached; Esc closes the form.
    void noteFormKeys_data()
    {
        // Keys are pressed one after another on a freshly opened form. The rows describe a ring of
        // six stops: name, email, note, reporterSave, reporterClose, reporterCloseButton. Seven
        // tabs therefore end on the name again, and one tab followed by one step back lands on
        // reporterCloseButton. A step back before any other key goes to the note instead.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused");
        const int tab = Qt::Key_Tab;
        const int back = Qt::Key_Backtab;
        QTest::newRow("tab: name") << QList<int>{tab} << "reporterNameInput";
        QTest::newRow("tab, tab: email") << QList<int>{tab, tab} << "reporterEmailInput";
        QTest::newRow("tab ×3: note") << QList<int>{tab, tab, tab} << "reporterNoteInput";
        QTest::newRow("tab out of the note: send") << QList<int>{tab, tab, tab, tab} << "reporterSave";
        QTest::newRow("tab past send: close") << QList<int>{tab, tab, tab, tab, tab} << "reporterClose";
        QTest::newRow("tab past both closes: name")
            << QList<int>{tab, tab, tab, tab, tab, tab, tab} << "reporterNameInput";
        QTest::newRow("shift+tab: note") << QList<int>{back} << "reporterNoteInput";
        QTest::newRow("shift+tab out of the name: close") << QList<int>{tab, back} << "reporterCloseButton";
        QTest::newRow("shift+tab out of the note: email") << QList<int>{tab, tab, tab, back} << "reporterEmailInput";
    }
    void noteFormKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        TestEnvironment env;
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 7}});
        QTRY_VERIFY(frame.find("rangeReporterDialog"));
        frame.settle();
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the two are sent
        // together.
        for (const int key : keys)
            QTest::keyClick(frame.view.get(), Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QQuickItem *field = frame.find(focused);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        // Rows that end on a button check the focus alone. For the fields the text must be exactly
        // abc, which also shows that none of the earlier tabs was inserted as a character.
        if (focused.endsWith(QLatin1String("Input"))) {
            for (const char c : {'a', 'b', 'c'})
                QTest::keyClick(frame.view.get(), c);
            QCOMPARE(field->property("text").toString(), QStringLiteral("abc")); // no tab typed into the note
        }
        QTest::keyClick(frame.view.get(), Qt::Key_Escape);
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);
    }

    // What was typed and not sent comes back when the form opens again for the same range, however
    // it was closed; another range has its own; Ctrl+Enter in the note sends it, and then it is gone.
    void draftIsKeptUntilSent_data()
    {
        // The value selects the way of closing; for the last row it is also the name of the item
        // to click.
        QTest::addColumn<QString>("closing");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("a click beside the form") << "outside";
        QTest::newRow("the close button") << "reporterClose";
    }
    void draftIsKeptUntilSent()
    {
        QFETCH(QString, closing);
        TestEnvironment env;
        NoteBackendFrame backend;
        ShellFrame &frame = backend.frame();
        QVERIFY(frame.waitUntilSettled());
        // Opens the form for a range and waits until it can be used. The earlier sheet must have
        // closed before this is called again, or find() could return items of the old one.
        const auto open = [&](int rangeId) {
            (void)frame.navigation().showSheet(kReporter, {{"rangeId", rangeId}});
            QTRY_VERIFY(frame.find("reporterButtons") && frame.find("reporterButtons")->opacity() == 1.0);
        };
        const auto shown = [&](const char *name) { return frame.find(name)->property("text").toString(); };

        open(7);
        typeInto(frame, frame.find("reporterNameInput"), "Amina");
        typeInto(frame, frame.find("reporterEmailInput"), "amina@example.org");
        // Twelve characters repeated 166 times make 1992, close to the limit but not above it, so
        // the draft must come back whole rather than cut.
        const QString note = QStringLiteral("第十节的译文少了一个字。").repeated(166);
        QVERIFY(note.size() > 1990 && note.size() <= RangeReporterProvider::kNoteMaxLength);
        frame.find("reporterNoteInput")->forceActiveFocus();
        QGuiApplication::clipboard()->setText(note);
        QTest::keySequence(frame.view.get(), QKeySequence::Paste);
        QTRY_COMPARE(shown("reporterNoteInput"), note);

        if (closing == "esc")
            QTest::keyClick(frame.view.get(), Qt::Key_Escape);
        else if (closing == "outside")
            QTest::mouseClick(frame.view.get(), Qt::LeftButton, {}, QPoint(8, frame.view->height() / 2));
        else
            frame.click(frame.find(closing));
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);
        QVERIFY(!frame.find("rangeReporterDialog"));

        // Range 8 opens empty while the draft of range 7 is still held, which shows that drafts
        // are kept per range.
        open(8);
        QCOMPARE(shown("reporterNoteInput"), QString());
        QTest::keyClick(frame.view.get(), Qt::Key_Escape);
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);

        open(7);
        QCOMPARE(shown("reporterNameInput"), QStringLiteral("Amina"));
        QCOMPARE(shown("reporterEmailInput"), QStringLiteral("amina@example.org"));
        QCOMPARE(shown("reporterNoteInput"), note);
        // Closing and opening again must not have sent anything, so the one note counted below
        // comes from Ctrl+Enter.
        QVERIFY(backend.posted().isEmpty());

        frame.find("reporterNoteInput")->forceActiveFocus();
        QTest::keyClick(frame.view.get(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(backend.posted().size(), 1);
        QCOMPARE(backend.posted().first().value("note").toString(), note); // no line break added by the key
        QCOMPARE(backend.posted().first().value("user_name").toString(), QStringLiteral("Amina"));
        // The request is recorded before its answer has been handled, so the test waits for the
        // form to close before it opens the same range again.
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);

        open(7);
        QCOMPARE(shown("reporterNameInput"), QString());
        QCOMPARE(shown("reporterNoteInput"), QString());
    }

    // Ctrl+Enter sends from the name and e-mail fields as well (the keypad's Enter too).
    void ctrlEnterSendsFromEveryField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::newRow("name, Return") << "reporterNameInput" << int(Qt::Key_Return);
        QTest::newRow("e-mail, keypad Enter") << "reporterEmailInput" << int(Qt::Key_Enter);
    }
    void ctrlEnterSendsFromEveryField()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        TestEnvironment env;
        NoteBackendFrame backend;
        ShellFrame &frame = backend.frame();
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 7}});
        QTRY_VERIFY(frame.find("rangeReporterDialog"));
        // The note is filled first and the tested field last, which leaves the focus in that field
        // when Ctrl+Enter is pressed.
        typeInto(frame, frame.find("reporterNoteInput"), "typo");
        typeInto(frame, frame.find(field), "x");
        QTest::keyClick(frame.view.get(), Qt::Key(key), Qt::ControlModifier);
        QTRY_COMPARE(backend.posted().size(), 1);
        QCOMPARE(backend.posted().first().value("note").toString(), QStringLiteral("typo"));
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);
    }

    // The typed text is drawn at its label's size: the same two characters, as label and as typed
    // note, stand equally tall on the screen.
    void typedTextMatchesItsLabel()
    {
        TestEnvironment env;
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().showSheet(kReporter, {{"rangeId", 7}});
        QTRY_VERIFY(frame.find("reporterButtons") && frame.find("reporterButtons")->opacity() == 1.0);
        QQuickItem *label = frame.find("reporterNoteLabel");
        QQuickItem *note = frame.find("reporterNoteInput");
        QVERIFY(label && note);
        note->forceActiveFocus();
        // Pasting the label's own text gives both places the same glyphs, so any difference in ink
        // height comes from the font size and not from the shapes of the characters.
        QGuiApplication::clipboard()->setText(label->property("text").toString());
        QTest::keySequence(frame.view.get(), QKeySequence::Paste);
        QTRY_COMPARE(note->property("text").toString(), label->property("text").toString());
        // No blinking cursor beside the typed text.
        frame.find("reporterNameInput")->forceActiveFocus();
        frame.settle();
        const QImage image = frame.view->grabWindow();
        QVERIFY(!TestEnvironment::saveImage(image, QStringLiteral("note_form_text_size.png")).isEmpty());
        // The dialog's own colour serves as the background, so the measurement does not assume a
        // particular theme.
        const QColor sheet = frame.find("rangeReporterDialog")->property("color").value<QColor>();
        const auto [labelTop, labelBottom] = inkRows(image, sceneRectOf(label), sheet);
        // The note is measured within its scroll area, the part of the input that shows on screen.
        const auto [noteTop, noteBottom] = inkRows(image, sceneRectOf(frame.find("reporterNoteScroll")), sheet);
        QVERIFY(labelTop >= 0 && noteTop >= 0);
        // Both rows are inclusive, hence the + 1: ink from row 100 to row 113 is 14 pixels tall.
        // One pixel of difference is allowed, since the two texts can fall differently on the
        // pixel grid.
        const int labelInk = labelBottom - labelTop + 1;
        const int noteInk = noteBottom - noteTop + 1;
        QVERIFY2(qAbs(labelInk - noteInk) <= 1,
                 qPrintable(QStringLiteral("label %1 px tall, typed text %2 px").arg(labelInk).arg(noteInk)));
    }

    // The menu's settings entry opens the sheet over a transparent barrier, and Esc closes it.
    void settingsFromTheMenuLeaveThePageUndarkened()
    {
        TestEnvironment env;
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        MoreMenuActions actions(frame.container.get());
        // Plays the menu's part: the entry is chosen, then the menu reports that it has closed.
        // The sheet is looked for only after both calls.
        actions.choose(1);
        actions.menuClosed();
        QTRY_VERIFY(frame.find("settingsPanel"));
        QQuickItem *barrier = frame.find("sheetBarrier");
        QVERIFY(barrier);
        // The barrier still exists, but with alpha 0 it does not darken the page.
        QCOMPARE(barrier->property("color").value<QColor>().alpha(), 0);
        frame.settle();
        QTest::keyClick(frame.view.get(), Qt::Key_Escape);
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);
    }

    // The slider's thumb is a white disc of radius 9; the track is maroon up to it and light grey at
    // half strength after it.
    void sliderLook()
    {
        TestEnvironment env;
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)SettingsBottomSheet::show(*frame.container);
        QTRY_VERIFY(frame.find("fontSizeSliderThumb"));
        frame.settle();
        QQuickItem *thumb = frame.find("fontSizeSliderThumb");
        QCOMPARE(thumb->width(), 18.0);
        QCOMPARE(thumb->height(), 18.0);
        QCOMPARE(thumb->property("radius").toReal(), 9.0);
        QCOMPARE(thumb->property("color").value<QColor>(), QColor(Qt::white));
        QQuickItem *active = frame.find("fontSizeSliderActiveTrack");
        QQuickItem *inactive = frame.find("fontSizeSliderInactiveTrack");
        QCOMPARE(active->property("color").value<QColor>(), QColor("#800000"));
        // Colour and opacity are compared apart, because QColor equality includes alpha while
        // rgb() leaves it out. Alpha is rounded to whole percents: stored in 8 bits, one half
        // becomes 128/255, about 50.2%.
        QCOMPARE(inactive->property("color").value<QColor>().rgb(), QColor("#ECECEC").rgb());
        QCOMPARE(qRound(inactive->property("color").value<QColor>().alphaF() * 100), 50);
        // At "1x", the middle of five positions, the maroon part is half the track.
        QCOMPARE(active->width(), inactive->width() / 2);
        // (9, 9) is the middle of the 18 by 18 thumb, and its centre must sit exactly where the
        // maroon part ends.
        const QPointF thumbCentre = thumb->mapToScene(QPointF(9, 9));
        QCOMPARE(thumbCentre.x(), active->mapToScene(QPointF(active->width(), 0)).x());

        // The scroll area over the card leaves the slider its clicks.
        await(frame.container->read(storageServiceProvider).initialize());
        QQuickItem *slider = frame.find("fontSizeSlider");
        // A click 6 pixels from the right end selects the last of the five positions, whose
        // multiplier is 1.4.
        QTest::mouseClick(frame.view.get(), Qt::LeftButton, {},
                          slider->mapToScene(QPointF(slider->width() - 6, slider->height() / 2)).toPoint());
        QTRY_COMPARE(frame.container->read(fontSizeProvider).multiplier(), 1.4);
    }

    // A click on a legend label chooses that size, as the slider does.
    void legendLabelsChooseTheirSize_data()
    {
        // Index 2 has no row, because it stands for 1x, the size the sheet starts with, and
        // choosing it would change nothing that could be observed.
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("multiplier");
        QTest::newRow("-3x") << 0 << 0.7;
        QTest::newRow("-2x") << 1 << 0.8;
        QTest::newRow("+2x") << 3 << 1.2;
        QTest::newRow("+3x") << 4 << 1.4;
    }
    void legendLabelsChooseTheirSize()
    {
        QFETCH(int, index);
        QFETCH(double, multiplier);
        TestEnvironment env;
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        await(frame.container->read(storageServiceProvider).initialize());
        (void)SettingsBottomSheet::show(*frame.container);
        QTRY_VERIFY(frame.find("legend2"));
        frame.click(frame.find(QStringLiteral("legend%1").arg(index)));
        QTRY_COMPARE(frame.container->read(fontSizeProvider).multiplier(), multiplier);
        // The slider's value is the index of the position and not the multiplier: for 1.4 it is 4.
        // The highlight must move as well, leaving the label of the starting size.
        QCOMPARE(qRound(frame.find("fontSizeSlider")->property("value").toDouble()), index);
        QVERIFY(frame.find(QStringLiteral("legend%1").arg(index))->property("highlighted").toBool());
        QVERIFY(!frame.find("legend2")->property("highlighted").toBool());
    }

    // Each row of choices under the slider sets its own setting, from the keyboard as from a click.
    void choiceRowsSetTheirSetting_data()
    {
        QTest::addColumn<QString>("choice");
        // The three settings after the choice: Arabic step, page-colour mode, kept-files limit in MB.
        QTest::addColumn<QList<qint64>>("settings");
        // Every row lists all three settings, so a choice that also altered a neighbouring one
        // would fail. The untouched values are 2, 0 and 500; the dark page colours, for example,
        // change only the middle one and give 2, 1, 500.
        QTest::newRow("Arabic size, largest") << QStringLiteral("arabicSize4") << QList<qint64>{4, 0, 500};
        QTest::newRow("page colours, dark") << QStringLiteral("themeMode1") << QList<qint64>{2, 1, 500};
        QTest::newRow("kept recitation files, 100 MB")
            << QStringLiteral("recitationCacheLimit0") << QList<qint64>{2, 0, 100};
    }
    void choiceRowsSetTheirSetting()
    {
        QFETCH(QString, choice);
        QFETCH(QList<qint64>, settings);
        TestEnvironment env;
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        await(frame.container->read(storageServiceProvider).initialize());
        (void)SettingsBottomSheet::show(*frame.container);
        QTRY_VERIFY(frame.find(choice));
        frame.settle();
        QQuickItem *item = frame.find(choice);
        // The choice has to start out unchosen, otherwise the check after the key press would pass
        // without the key doing anything.
        QVERIFY(!item->property("chosen").toBool());
        item->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(frame.view.get(), Qt::Key_Space);
        QTRY_VERIFY(item->property("chosen").toBool());
        Container &c = *frame.container;
        // The limit is held in bytes and divided back into MB: 104,857,600 bytes give 100.
        QCOMPARE(QList<qint64>({c.read(arabicSizeProvider).step(), c.read(themeModeProvider).modeIndex(),
                                c.read(recitationOptionsProvider).cacheLimitBytes() / (1024 * 1024)}),
                 settings);
    }

    // Scrolling the content moves the panel first, as dragging its header does: down to nine tenths
    // of the height, up to half of it.
    void scrollingTheContentResizesThePanel()
    {
        TestEnvironment env;
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)SettingsBottomSheet::show(*frame.container);
        QTRY_VERIFY(frame.find("settingsScrollArea"));
        frame.settle();
        QQuickItem *panel = frame.find("settingsPanel");
        QQuickItem *area = frame.find("settingsScrollArea");
        // The heights are fractions of a 768 pixel window: the panel opens at 576, may grow to
        // 691.2 and shrink to 384.
        QCOMPARE(panel->height(), 768 * 0.75);
        // A single wheel step has to enlarge the panel without reaching its maximum, while the
        // content stays at its top.
        frame.wheel(area, 1);
        QTRY_VERIFY(panel->height() > 768 * 0.75);
        QVERIFY(panel->height() < 768 * 0.9);
        QCOMPARE(frame.find("settingsContent")->property("contentY").toReal(), 0.0);
        // Many more steps than needed are sent in both directions, so the panel must stop at its
        // bounds. After the way back the content must be at its top again too.
        frame.wheel(area, 20);
        QTRY_COMPARE(panel->height(), 768 * 0.9);
        frame.wheel(area, -40);
        QTRY_COMPARE(panel->height(), 768 * 0.5);
        QCOMPARE(frame.find("settingsContent")->property("contentY").toReal(), 0.0);
        frame.settle();
        QVERIFY(
            !TestEnvironment::saveImage(frame.view->grabWindow(), QStringLiteral("settings_sheet_half.png")).isEmpty());
    }

    void settingsSheetFollowsTheMultiplier_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("highlight");
        QTest::newRow("normal") << 1.0 << 2 << 2;
        QTest::newRow("+3x") << 1.4 << 4 << 4;
        // 1.1 belongs to no legend label. The slider goes to position 3, the place of 1.2, and -1
        // equals no index in the loop below, so none of the five labels may be maroon.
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
        // The size is set before the sheet opens, so the first checks show that the sheet takes
        // its starting position from the provider.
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
        // The preview lines are their headline sizes times the multiplier: back at 1x they are the
        // sizes divided by it (within the pixel they were rounded to).
        const auto pixelSize = [&](const char *name) {
            return frame.find(name)->property("font").value<QFont>().pixelSize();
        };
        const int arabic = pixelSize("previewArabic");
        const int chinese = pixelSize("previewChinese");
        // Changed while the sheet is open, so the preview has to follow at once. The slider
        // reaching position 2 is awaited before the font sizes are read again.
        await(frame.container->read(fontSizeProvider).setFontSize(1.0));
        QTRY_COMPARE(qRound(frame.find("fontSizeSlider")->property("value").toDouble()), 2);
        const int arabicAt1x = pixelSize("previewArabic");
        const int chineseAt1x = pixelSize("previewChinese");
        QVERIFY2(arabicAt1x > chineseAt1x, "the Arabic line is sized from the large headline");
        // Pixel sizes are whole numbers, so the product is matched to within one pixel: a line of
        // 20 at 1x must be close to 28 at 1.4.
        QVERIFY2(qAbs(arabic - arabicAt1x * multiplier) < 1,
                 qPrintable(QStringLiteral("%1 at 1x, %2").arg(arabicAt1x).arg(arabic)));
        QVERIFY2(qAbs(chinese - chineseAt1x * multiplier) < 1,
                 qPrintable(QStringLiteral("%1 at 1x, %2").arg(chineseAt1x).arg(chinese)));

        frame.click(frame.find("settingsClose"));
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);
    }
};

// Supplies main() for this test program. The class with Q_OBJECT is defined in a .cpp, so its moc
// output has to be included after it; without that the meta-object code would be missing at link
// time.
QTEST_MAIN(NoteAndSettingsTest)
#include "note_and_settings_test.moc"
