// Highlights in the built program: a passage selected with the mouse in two texts of a card takes a
// colour from the bar over it and is painted there, in the light and the night theme; a click on a
// highlight changes its colour or removes it; what is left is there at the next start.
#include "journey_support.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QTest>

#include <sqlite3.h>

namespace {

// One row as highlightsIn reads it. The rows are built by brace initialisation, so the fields must
// stay in the order of the columns in that SELECT.
struct StoredHighlight
{
    QString section;
    QString quote;
    // An index into highlightColours, 0 to 3. The default 0 is a real colour too, so a
    // default-made row cannot be told from the first colour by this field alone.
    int colour = 0;
};

// The highlights in the study file, read as another program would (waiting while the program writes).
QList<StoredHighlight> highlightsIn(const QString &folder)
{
    // The study file may lie at any depth below the folder, so it is searched for by name and the
    // first match is read.
    QDirIterator it(folder, {QStringLiteral("study.db")}, QDir::Files, QDirIterator::Subdirectories);
    QList<StoredHighlight> found;
    // No file yet counts as no highlights, which lets a test poll this while the program is still
    // to write its first one.
    if (!it.hasNext())
        return found;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    // The steps are chained, so the loop runs only once open, timeout and prepare have all
    // succeeded; a failure at any of them gives an empty list, the same as a table without rows.
    // The timeout lets a read wait up to five seconds for a lock the program holds. Ordering by id
    // lets the tests take index 0 as the highlight made first.
    if (sqlite3_open_v2(it.next().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_busy_timeout(db, 5000) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT section, quote, colour FROM highlights ORDER BY id", -1, &statement, nullptr)
            == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            found.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))),
                          QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1))),
                          sqlite3_column_int(statement, 2)});
    // The statement goes before the connection, since sqlite3_close refuses to close while a
    // statement is still open. Both calls accept null, so this also serves when an earlier step
    // failed.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

// The highlights' notes in the study file.
QStringList highlightNotesIn(const QString &folder)
{
    // Gives one entry per highlight, in the same id order as highlightsIn, so the two lists can be
    // matched by index. A highlight without a note still has its entry, an empty string.
    QDirIterator it(folder, {QStringLiteral("study.db")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList notes;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    // The check for a file stands first in the chain, because next() may be called only when there
    // is a match. Without one, both pointers stay null and the clean-up below does nothing.
    if (it.hasNext() && sqlite3_open_v2(it.next().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_busy_timeout(db, 5000) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT note FROM highlights ORDER BY id", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            notes << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return notes;
}

// Per highlight in the study file, whether its quote is marked gone; and the notes' texts.
QList<int> goneMarksIn(const QString &folder, QStringList *notes)
{
    // The marks are returned and the notes are appended to what the list already holds, so a
    // caller that polls has to clear it before each call.
    QDirIterator it(folder, {QStringLiteral("study.db")}, QDir::Files, QDirIterator::Subdirectories);
    QList<int> marks;
    if (!it.hasNext())
        return marks;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(it.next().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_busy_timeout(db, 5000) != SQLITE_OK)
        return marks;
    // Marks come in id order, so {0, 1} means that the first highlight's quote still stands and
    // the second one's is gone.
    if (sqlite3_prepare_v2(db, "SELECT quote_gone FROM highlights ORDER BY id", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            marks << sqlite3_column_int(statement, 0);
    // The first statement is finalized before its pointer is used again, or it would be lost and
    // keep the connection from closing. A prepare that fails sets the pointer to null, so the
    // second finalize cannot free the same statement twice.
    sqlite3_finalize(statement);
    if (sqlite3_prepare_v2(db, "SELECT text FROM notes", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            *notes << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return marks;
}

// The theme's four highlight colours, as the program defines them.
QList<QRgb> highlightColours(bool night)
{
    // The position in the list is the colour number stored in the study file, so both themes must
    // keep the same order: number 1 is 0xFFC4EBB8 by day and 0xFF24502C by night. The pixel checks
    // compare red, green and blue and leave the alpha byte out.
    return night ? QList<QRgb>{0xFF5E4B0C, 0xFF24502C, 0xFF1F3F66, 0xFF62243A}
                 : QList<QRgb>{0xFFFFE680, 0xFFC4EBB8, 0xFFC2DCF7, 0xFFF8C8D6};
}

// The first range's explanation, a few sentences long.
const QByteArray kExplained = "UPDATE language_range SET ayas_explaination = "
                              "'开端章是《古兰经》的第一章，又称“经典之母”。信士在每一拜中都诵读它，"
                              "以赞颂真主、祈求正道。它包含了认主独一、报应之日和正道的要义。' "
                              "WHERE range_id = (SELECT MIN(id) FROM ranges WHERE sura_id = 1);";

// The same explanation with its first sentence rewritten, and every range renumbered (ids reversed,
// so an old id names another range).
const QByteArray kRewrittenAndRenumbered =
    "UPDATE language_range SET ayas_explaination = '这一章开启了全经，历来被视为全经的总纲。信士在每一拜中都诵读它，"
    "以赞颂真主、祈求正道。它包含了认主独一、报应之日和正道的要义。' "
    "WHERE range_id = (SELECT MIN(id) FROM ranges WHERE sura_id = 1);"
    "UPDATE ranges SET id = -id;"
    "UPDATE ranges SET id = (SELECT COUNT(*) FROM ranges) + 1 + id;"
    "UPDATE ayas SET range_id = (SELECT COUNT(*) FROM ranges) + 1 - range_id;"
    "UPDATE language_range SET range_id = (SELECT COUNT(*) FROM ranges) + 1 - range_id;";

// The first range's explanation, long enough that `last`, near its end, is far below the top of its page.
QByteArray longExplanation(const QByteArray &last)
{
    // Sixty sentences go before `last` and forty after it. The first push it out of sight; the
    // others leave enough text below it for the page to scroll it well up from the bottom edge.
    QByteArray sentences;
    for (int i = 0; i < 60; ++i)
        sentences += "信士在每一拜中都诵读它，以赞颂真主、祈求正道，并思索它的每一个字句。";
    QByteArray after;
    for (int i = 0; i < 40; ++i)
        after += "它包含了认主独一、报应之日和正道的要义。";
    // `last` is put into the SQL literal as it is, so it must not contain a single quote. An empty
    // `last` is fine and leaves just the repeated sentences.
    return "UPDATE language_range SET ayas_explaination = '" + sentences + last + after
        + "' WHERE range_id = (SELECT MIN(id) FROM ranges WHERE sura_id = 1);";
}

// Puts a highlight of `quote` in a section of the range starting at 1:1 into the study file, as an
// earlier session would have left it.
bool storeHighlight(const QString &folder, const char *section, const QString &quote, int colour)
{
    // Needs a study file that an earlier session has made, table included, and is called while no
    // session is running: no busy timeout is set here, so a lock would make it fail at once.
    QDirIterator it(folder, {QStringLiteral("study.db")}, QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext())
        return false;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    // The numbered parameter ?2 is used twice, so one bind fills both quote and search_text. The
    // start is 0 and the text before and after the quote is empty, which leaves the quote itself
    // to find the place by.
    const char *sql = "INSERT INTO highlights (chapter_number, from_verse, to_verse, section, quote, prefix, suffix, "
                      "start, colour, note, created_at, updated_at, search_text, quote_gone, checked_version) "
                      "VALUES (1, 1, 1, ?1, ?2, '', '', 0, ?3, '', '2026-12-01T10:00:00.000Z', "
                      "'2026-12-01T10:00:00.000Z', ?2, 0, 0)";
    // The length bound below is in bytes, not characters: six Chinese characters are 18 bytes in
    // UTF-8.
    const QByteArray text = quote.toUtf8();
    // An INSERT that worked ends in SQLITE_DONE, as it has no rows to give; a refused one, say by
    // a constraint, gives another code and so false. SQLITE_TRANSIENT has SQLite take its own copy
    // of the bound text.
    bool done = sqlite3_open(it.next().toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_bind_text(statement, 1, section, -1, SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_bind_text(statement, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_bind_int(statement, 3, colour) == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return done;
}

// The rows of `area` of the screen where the colour fills more than a few pixels: their span.
std::pair<int, int> rowsOf(const QImage &screen, const QRectF &area, QRgb colour)
{
    // Cut to the screen, because pixel() must not be asked for a point outside the image. The
    // right and bottom of a QRect lie inside it, hence the <= in both loops.
    const QRect box = area.toRect().intersected(screen.rect());
    // -1 stands for no row found; callers test the first number for >= 0 before they use the span.
    int first = -1;
    int last = -1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int matching = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            // Each channel may be off by up to 6, for small differences in how the colour reaches
            // the screen. For the light blue 0xFFC2DCF7 (194, 220, 247) that is 188 to 200, 214 to
            // 226 and 241 to 253.
            matching += std::abs(qRed(p) - qRed(colour)) <= 6 && std::abs(qGreen(p) - qGreen(colour)) <= 6
                && std::abs(qBlue(p) - qBlue(colour)) <= 6;
        }
        // A row needs at least 21 matching pixels, so a few stray ones of a like colour do not
        // count.
        if (matching > 20) {
            // The first matching row is kept and the last moves on with each match, so rows in
            // between that do not match are still part of the span.
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return {first, last};
}

// The property match handed over together with the item name sectionContent: the translation and
// the explanation share that name and differ in sectionKind.
QJsonObject kindIs(const char *kind) { return {{QStringLiteral("sectionKind"), QLatin1String(kind)}}; }

// A missing key reads as 0, so an answer without a place becomes an empty rectangle, which the
// callers can test with isEmpty().
QRectF rectOf(const QJsonObject &item)
{
    return {item.value(QLatin1String("x")).toDouble(), item.value(QLatin1String("y")).toDouble(),
            item.value(QLatin1String("width")).toDouble(), item.value(QLatin1String("height")).toDouble()};
}

// The share of the pixels in `area` of what the screen shows that are `colour`.
double shareOf(const QImage &screen, const QRectF &area, QRgb colour)
{
    const QRect box = area.toRect().intersected(screen.rect());
    // An area wholly off the screen leaves nothing to count, and the division below would be by
    // zero.
    if (box.isEmpty())
        return 0;
    qint64 matching = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            matching += std::abs(qRed(p) - qRed(colour)) <= 6 && std::abs(qGreen(p) - qGreen(colour)) <= 6
                && std::abs(qBlue(p) - qBlue(colour)) <= 6;
        }
    // The letters drawn over a highlight do not match its colour, so a painted line never reaches
    // 1. The tests therefore ask for more than 0.3 where a highlight must be and less than 0.01
    // where it must not.
    return double(matching) / double(box.width() * box.height());
}

} // namespace

// Each test makes its own Journey and starts one or more ProgramSessions on its options, one after
// the other; what one session leaves for the next is in the files under the journey's home. The
// tests act through the window with mouse and keys, then check the result twice: on the screen's
// pixels and in the study file. QVERIFY returns only from the function it stands in, so most
// helpers hand back an empty rectangle or false and leave the verdict to the test.
class HighlightJourneysTest : public QObject
{
    Q_OBJECT

    // Turns the wheel until the section text's first line is in view; its place in the window.
    static QRectF firstLineInView(ProgramSession &program, const char *kind)
    {
        // Each turn lets the list come to rest, measures the text and, if its first line is not
        // well in view, turns the wheel one step and tries again. Measuring while the list moves
        // would give a place that is out of date by the time the mouse gets there.
        for (int turn = 0; turn < 30; ++turn) {
            if (!ProgramSession::waitUntil(
                    [&] { return !program.property(QStringLiteral("chapterList"), QStringLiteral("moving")).toBool(); },
                    5000))
                return {};
            const QJsonObject text = program.item(QStringLiteral("sectionContent"), {}, kindIs(kind));
            // The part of the text that is visible, to be held against the whole text's rectangle.
            const QJsonObject shown = text.value(QLatin1String("shown")).toObject();
            const QRectF whole = rectOf(text);
            const double shownTop = shown.value(QLatin1String("y")).toDouble();
            const double shownHeight = shown.value(QLatin1String("height")).toDouble();
            // In view means that the visible part begins at the text's own top, with 1 pixel
            // allowed for rounding, that it is 56 pixels high or the whole text if that is
            // shorter, and that the top lies lower than 120 in the window. A text 300 high must
            // show at least 55, one 40 high at least 39.
            if (text.value(QLatin1String("found")).toBool() && shownTop <= whole.y() + 1
                && shownHeight >= std::min(56.0, whole.height()) - 1 && whole.y() > 120)
                return QRectF(whole.x(), whole.y(), whole.width(), 28);
            // A text that was found but stands too high is brought back by a turn the other way.
            // In all other cases, also when it is not found yet, the wheel goes on through the
            // chapter.
            program.wheel(QStringLiteral("chapterList"),
                          text.value(QLatin1String("found")).toBool() && whole.y() <= 120 ? -1 : 1);
        }
        return {};
    }

    // Selects the first line's first characters of the section with the mouse and picks the colour
    // from the bar over them; the part of the line that was marked.
    static QRectF markFirstLine(ProgramSession &program, const char *kind, int colour)
    {
        // This may scroll the chapter, so a rectangle returned by an earlier call no longer fits
        // the screen afterwards.
        const QRectF line = firstLineInView(program, kind);
        if (line.isEmpty()) {
            program.screenshot(QStringLiteral("highlight_not_in_view.png"));
            qWarning() << kind << "its first line never came into view"
                       << program.item(QStringLiteral("sectionContent"), {}, kindIs(kind));
            return {};
        }
        const QPointF from(line.x() + 2, line.center().y());
        // The drag starts 2 pixels inside the text and ends 200 from its left edge, or 2 short of
        // what that leaves in a narrow one: a text 800 wide is dragged from 2 to 200, one 120 wide
        // from 2 to 116.
        const QPointF to(line.x() + std::min(200.0, line.width() - 4), line.center().y());
        // The selectable layer is made when the pointer first comes over the text.
        program.moveTo(from + QPointF(20, 0));
        if (!program.waitUntil([&] { return program.has(QStringLiteral("selectableText")); }, 5000)) {
            qWarning("%s: no selectable text under the pointer", kind);
            return {};
        }
        program.drag(from, to);
        if (!program.waitForItem(QStringLiteral("highlightBar"), 5000)) {
            qWarning("%s: no highlight bar over the selection", kind);
            return {};
        }
        // The colour number is part of the button's name, so colour 1 clicks highlightColour1; it
        // is the same number that is later read from the study file.
        if (!program.click(QStringLiteral("highlightColour%1").arg(colour))) {
            program.screenshot(QStringLiteral("highlight_bar_not_clicked.png"));
            qWarning() << kind << "the colour could not be clicked:" << program.item(QStringLiteral("highlightBar"))
                       << program.item(QStringLiteral("highlightColour%1").arg(colour)) << program.log().right(3000);
            return {};
        }
        // The bar must be gone before the caller looks at pixels, as it could cover the words, and
        // before the next selection, whose wait for a bar would otherwise be met by this one.
        if (!program.waitUntil([&] { return !program.has(QStringLiteral("highlightBar")); }, 5000)) {
            qWarning("%s: the bar stayed after the colour was chosen", kind);
            return {};
        }
        // Smaller than the drag, to keep off the ends, where a character may be marked or not.
        // With a full drag from x+2 to x+200 it begins at x+6, is 190 wide and, for a line of 28,
        // 22 high.
        return QRectF(from.x() + 4, line.y() + 3, to.x() - from.x() - 8, line.height() - 6);
    }

    // Selects from `from` to `to` with the mouse, then Ctrl+H: the keys on the bar's first colour.
    static bool selectAndTakeTheKeysToTheBar(ProgramSession &program, QPointF from, QPointF to)
    {
        program.drag(from, to);
        if (!program.waitForItem(QStringLiteral("highlightBar"), 5000))
            return false;
        // The key press returns before the focus has to have moved, so the wait below holds the
        // caller back; arrows or Enter sent too early would go elsewhere.
        program.key(QStringLiteral("ctrl+h"));
        return program.waitUntil(
            [&] {
                return program.property(QStringLiteral("highlightColour0"), QStringLiteral("activeFocus")).toBool();
            },
            5000);
    }

    // Called between sessions, and after one has written the settings file, since the first open
    // fails without it. A failed check here ends only this function, so the caller has to ask
    // currentTestFailed().
    static void setNight(Journey &journey)
    {
        QFile file(journey.settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole object is read and written back with one key changed, so that the other
        // settings, the installed database version among them, are kept.
        QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
        // A QFile that is open cannot be opened a second time, so it is closed between reading and
        // writing.
        file.close();
        settings.insert(QStringLiteral("app-theme_mode"), QStringLiteral("dark"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(settings).toJson());
    }

private slots:
    void highlightInTwoSections_data()
    {
        // The whole journey runs once per theme; the flag chooses both the setting and the list of
        // colours looked for.
        QTest::addColumn<bool>("night");
        QTest::newRow("light") << false;
        QTest::newRow("night") << true;
    }

    void highlightInTwoSections()
    {
        QFETCH(bool, night);
        const QList<QRgb> colours = highlightColours(night);
        const QString name = night ? QStringLiteral("night") : QStringLiteral("light");
        const QString data = QStringLiteral("/data");
        Journey journey;
        // The shipped texts have no explanation: an update brings one to the first range.
        journey.backend.offer(3, updatedDatabase(journey.home.home(), kExplained));
        // The update is taken in before the session that marks, or there would be no explanation
        // to select in.
        QVERIFY(tookTheUpdate(journey, 3));
        if (night)
            setNight(journey);
        // Stops here if setNight failed: its checks could not end this test themselves.
        if (QTest::currentTestFailed())
            return;
        {
            // The block ends this session before the next one starts on the same files.
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            const QRectF translation = markFirstLine(program, "translation", 1);
            QVERIFY(!translation.isEmpty());
            // The bar closing does not prove that the highlight has been written, so the file is
            // polled.
            QVERIFY(program.waitUntil([&] { return highlightsIn(journey.home.home() + data).size() == 1; }));
            program.screenshot(QStringLiteral("highlight_translation_%1.png").arg(name));
            QVERIFY2(shareOf(program.screenPixels(), translation, colours[1]) > 0.3,
                     qPrintable(QString::number(shareOf(program.screenPixels(), translation, colours[1]))));
            // Uses another colour than the translation, so that a mix-up of the two sections would
            // show both on screen and in the file.
            const QRectF explanation = markFirstLine(program, "explanation", 2);
            QVERIFY(!explanation.isEmpty());
            QVERIFY(program.waitUntil([&] { return highlightsIn(journey.home.home() + data).size() == 2; }));
            QVERIFY(shareOf(program.screenPixels(), explanation, colours[2]) > 0.3);
            QVERIFY(!program.screenshot(QStringLiteral("highlights_%1.png").arg(name)).isEmpty());
            const QList<StoredHighlight> stored = highlightsIn(journey.home.home() + data);
            QCOMPARE(stored.at(0).section, QStringLiteral("translation"));
            QCOMPARE(stored.at(0).colour, 1);
            QCOMPARE(stored.at(1).section, QStringLiteral("explanation"));
            QCOMPARE(stored.at(1).colour, 2);
            QVERIFY(!stored.at(0).quote.isEmpty() && !stored.at(1).quote.isEmpty());

            // A click on the explanation's highlight: another colour, then removed.
            QVERIFY(program.click(
                QStringLiteral("sectionContent"),
                explanation.center()
                    - rectOf(program.item(QStringLiteral("sectionContent"), {}, kindIs("explanation"))).topLeft(),
                kindIs("explanation")));
            QVERIFY2(program.waitForItem(QStringLiteral("highlightMenu"), 5000), program.log().right(2000).constData());
            QVERIFY(program.waitForItem(QStringLiteral("highlightMenuColour3"), 5000));
            QVERIFY(program.click(QStringLiteral("highlightMenuColour3")));
            // value(1) gives a default row when the list is short for a moment, and its colour 0
            // just lets the wait go on; at(1) would stop the program there.
            QVERIFY(program.waitUntil([&] { return highlightsIn(journey.home.home() + data).value(1).colour == 3; }));
            QVERIFY(!program.screenshot(QStringLiteral("highlight_menu_%1.png").arg(name)).isEmpty());
            // Clicked in the menu that is still open from the change of colour, so choosing a
            // colour must not close it.
            QVERIFY(program.click(QStringLiteral("highlightRemove")));
            QVERIFY(program.waitUntil([&] { return highlightsIn(journey.home.home() + data).size() == 1; }));
            // The menu may lie over the words and has colours of its own, so the pixels are looked
            // at once it has gone.
            QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("highlightMenu")); }, 5000));
            // Painting follows the write, hence a wait for the last colour to go. The check after
            // it makes sure that the colour before that has not come back in its place.
            QVERIFY(program.waitUntil([&] { return shareOf(program.screenPixels(), explanation, colours[3]) < 0.01; }));
            QVERIFY(shareOf(program.screenPixels(), explanation, colours[2]) < 0.01);
            closeCleanly(program);
        }
        // At the next start the translation's highlight is painted where it was made.
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        // Measured anew, as a new session starts with its own scroll position.
        const QRectF line = firstLineInView(program, "translation");
        QVERIFY(!line.isEmpty());
        // The same insets as in markFirstLine, 6 from the left and 3 from top and bottom, but 100
        // wide, well within the 190 marked there. Of about 2200 pixels more than 660 must have the
        // colour.
        QVERIFY(program.waitUntil([&] {
            return shareOf(program.screenPixels(), QRectF(line.x() + 6, line.y() + 3, 100, line.height() - 6),
                           colours[1])
                > 0.3;
        }));
        // The restart has neither lost the highlight nor stored it a second time.
        QCOMPARE(highlightsIn(journey.home.home() + data).size(), 1);
        QVERIFY(!program.screenshot(QStringLiteral("highlight_kept_%1.png").arg(name)).isEmpty());
        closeCleanly(program);
    }

    void aRowOfTheStudyListOpensWithItsHighlightInView_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("quote");
        QTest::newRow("deep in a long explanation")
            << QByteArray("explanation") << QString::fromUtf8("这是末尾的标注句。");
        // An empty quote tells the test to take the first characters of the translation the
        // program shows.
        QTest::newRow("at the top of a short translation") << QByteArray("translation") << QString();
    }
    // A row of the study list opens its range with the highlight painted inside the page's view,
    // however far down its card it stands.
    void aRowOfTheStudyListOpensWithItsHighlightInView()
    {
        QFETCH(QByteArray, section);
        QFETCH(QString, quote);
        const QString data = QStringLiteral("/data");
        // Number 2, the colour given to storeHighlight below.
        const QRgb blue = highlightColours(false)[2];
        Journey journey;
        journey.backend.offer(3, updatedDatabase(journey.home.home(), longExplanation(quote.toUtf8())));
        QString translation;
        {
            // This first session takes the update, makes the study file that storeHighlight needs,
            // and tells what the translation says.
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            // The session may close only after version 3 is in place, or the card opened later
            // would lack the long explanation.
            QVERIFY(ProgramSession::waitUntil(
                [&] { return journey.settings().value("app-mainDBVersion").toInteger() == 3; }));
            // The quote has to be words as they stand in the text, so it is taken from the plain
            // text with runs of white space made into single spaces.
            translation =
                plainText(
                    program.item(QStringLiteral("sectionContent"), {QStringLiteral("text")}, kindIs("translation"))
                        .value(QLatin1String("props"))
                        .toObject()
                        .value(QLatin1String("text")))
                    .simplified();
            closeCleanly(program);
        }
        if (quote.isEmpty())
            quote = translation.left(6);
        QVERIFY2(!quote.isEmpty(), "the first card has no translation");
        // Written after the first session has closed and before the second starts, so the second
        // finds it as something already in the file.
        QVERIFY(storeHighlight(journey.home.home() + data, section.constData(), quote, 2));

        ProgramSession program(journey.options());
        startOnChapterOne(program);
        // Noted before the study list opens, to be compared once the range's page has been left
        // again.
        const QJsonValue chapterAt = program.property(QStringLiteral("chapterList"), QStringLiteral("contentY"));
        QVERIFY(openStudyList(program));
        program.settledItem(QStringLiteral("studyRow"));
        QVERIFY(program.click(QStringLiteral("studyRow")));
        QVERIFY(program.waitForItem(QStringLiteral("rangeScroller")));
        // With the list gone, what is measured and searched below is the range's page itself.
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("studyRow")); }, 5000));
        const QRectF view = rectOf(program.settledItem(QStringLiteral("rangeScroller")));
        QVERIFY(!view.isEmpty());
        std::pair<int, int> rows{-1, -1};
        // The lambda writes to `rows` outside it, so after the wait they hold the last span
        // measured, for the checks and the message below.
        const bool seen = program.waitUntil(
            [&] {
                rows = rowsOf(program.screenPixels(), view, blue);
                return rows.first >= 0;
            },
            10000);
        program.screenshot(QStringLiteral("study_row_opened_%1.png").arg(QLatin1String(section)));
        QVERIFY2(seen, "the highlight is not on screen");
        // Out of sight it is brought about a third of the way down; in sight, the page stays at its top.
        const bool deep = section == "explanation";
        // For a view from 100 to 700 the deep highlight must lie between 220 and 400, a band
        // around the third of the way; the one at the top may be anywhere in the view.
        const double low = deep ? view.top() + 0.2 * view.height() : view.top();
        const double high = deep ? view.top() + 0.5 * view.height() : view.bottom();
        // A Flickable at rest at its top has contentY equal to minus its top margin: with a margin
        // of 16 that is -16, not 0.
        if (!deep)
            QCOMPARE(program.property(QStringLiteral("rangeScroller"), QStringLiteral("contentY")).toDouble(),
                     -program.property(QStringLiteral("rangeScroller"), QStringLiteral("topMargin")).toDouble());
        // Both ends of the span must be inside the band, so a highlight that is partly cut off
        // fails.
        QVERIFY2(rows.first > low && rows.second < high,
                 qPrintable(QStringLiteral("rows %1-%2 in %3-%4")
                                .arg(rows.first)
                                .arg(rows.second)
                                .arg(view.top())
                                .arg(view.bottom())));
        // The same card in the chapter beneath stays where the reader left it.
        QVERIFY(program.click(QStringLiteral("backButton")));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("rangeScroller")); }, 5000));
        // Compared exactly: opening the page may not scroll the chapter under it even by a pixel.
        QCOMPARE(program.property(QStringLiteral("chapterList"), QStringLiteral("contentY")), chapterAt);
        closeCleanly(program);
    }

    // From the keyboard: Ctrl+H takes the keys to the bar over the selection, the arrows go from
    // colour to colour and Enter marks; Esc lets a selection go unmarked. The menu of a highlight
    // takes a short note, kept as it closes.
    void theKeyboardMarksAndTheMenuTakesANote()
    {
        const QString data = QStringLiteral("/data");
        Journey journey;
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        const QRectF line = firstLineInView(program, "translation");
        QVERIFY(!line.isEmpty());
        const QPointF from(line.x() + 2, line.center().y());
        // Ends 150 from the left edge, so that the click at 40 further down falls on the marked
        // words.
        const QPointF to(line.x() + 150, line.center().y());
        program.moveTo(from + QPointF(20, 0));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("selectableText")); }, 5000));

        // First round: the keys reach the bar and Escape is pressed there, after which the file
        // must still hold nothing.
        QVERIFY(selectAndTakeTheKeysToTheBar(program, from, to));
        program.key(QStringLiteral("Escape"));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("highlightBar")); }, 5000));
        QVERIFY(highlightsIn(journey.home.home() + data).isEmpty());

        // Selects the same words again, which also shows that the selection given up has left
        // nothing in the way.
        QVERIFY(selectAndTakeTheKeysToTheBar(program, from, to));
        // From colour 0 the keys go to 1, then 2, then back to 1, so the stored colour must be 1.
        // If Left did nothing it would be 2, so both directions are tested.
        program.key(QStringLiteral("Right"));
        program.key(QStringLiteral("Right"));
        program.key(QStringLiteral("Left"));
        program.key(QStringLiteral("Return"));
        QVERIFY(program.waitUntil([&] { return highlightsIn(journey.home.home() + data).size() == 1; }));
        QCOMPARE(highlightsIn(journey.home.home() + data).at(0).colour, 1);
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("highlightBar")); }, 5000));

        // The position is relative to the text, not the window: 40 to the right and 14 down, the
        // middle of the 28 pixel line.
        QVERIFY(program.click(QStringLiteral("sectionContent"), QPointF(40, line.height() / 2), kindIs("translation")));
        QVERIFY(program.waitForItem(QStringLiteral("highlightNote"), 5000));
        QVERIFY(program.click(QStringLiteral("highlightNote")));
        QVERIFY(program.typeInto(QStringLiteral("highlightNote"), QStringLiteral("first words")));
        // No button saves the note; closing the menu is what must store it.
        program.key(QStringLiteral("Escape"));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("highlightMenu")); }, 5000));
        // Comparing whole lists also checks that there is still just the one highlight.
        QVERIFY(program.waitUntil(
            [&] { return highlightNotesIn(journey.home.home() + data) == QStringList{"first words"}; }));
        // Its row in the study list shows the note under the quote.
        QVERIFY(openStudyList(program));
        QVERIFY(program.waitForItem(QStringLiteral("studyRowNote"), 5000));
        QCOMPARE(program.property(QStringLiteral("studyRowNote"), QStringLiteral("text")).toString(),
                 QStringLiteral("first words"));
        program.settledItem(QStringLiteral("studyRow"));
        QVERIFY(!program.screenshot(QStringLiteral("study_list_highlight_note.png")).isEmpty());
        closeCleanly(program);
    }

    void aChangeTheFileRefusesIsToldAndTakenBack_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said");
        // A refused colour and a refused note are told in the same words; a refused removal has
        // its own.
        QTest::newRow("colour") << QStringLiteral("colour") << QString::fromUtf8("标注的更改未能保存：标注保持原样");
        QTest::newRow("note") << QStringLiteral("note") << QString::fromUtf8("标注的更改未能保存：标注保持原样");
        QTest::newRow("removal") << QStringLiteral("removal") << QString::fromUtf8("标注未能删除：标注仍在原处");
    }
    // The study file refuses the write (its journal cannot be made beside it): the reader is told, and
    // the highlight is shown as the file holds it.
    void aChangeTheFileRefusesIsToldAndTakenBack()
    {
        QFETCH(QString, change);
        QFETCH(QString, said);
        const QString data = QStringLiteral("/data");
        const QRgb green = highlightColours(false)[1];
        const QRgb pink = highlightColours(false)[3];
        Journey journey;
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        const QRectF marked = markFirstLine(program, "translation", 1);
        QVERIFY(!marked.isEmpty());
        // The highlight must be in the file before writing is blocked, since the rest of the test
        // is about going back to it.
        QVERIFY(program.waitUntil([&] { return highlightsIn(journey.home.home() + data).size() == 1; }));
        QDirIterator file(journey.home.home() + data, {QStringLiteral("study.db")}, QDir::Files,
                          QDirIterator::Subdirectories);
        QVERIFY(file.hasNext());
        // SQLite keeps its rollback journal in a file named like the database with -journal added.
        // A directory of that name takes its place, so the journal cannot be made and the write
        // fails.
        const QString blocker = file.next() + QStringLiteral("-journal");
        QVERIFY(QDir().mkpath(blocker));

        // `marked` is in window coordinates while click() wants a place within the item, so the
        // item's corner is subtracted. The item is asked for anew on each call, in case it has
        // moved. Waiting for the last colour button makes sure the menu can be used.
        const auto openMenu = [&] {
            return program.click(QStringLiteral("sectionContent"),
                                 marked.center()
                                     - rectOf(program.item(QStringLiteral("sectionContent"), {}, kindIs("translation")))
                                           .topLeft(),
                                 kindIs("translation"))
                && program.waitForItem(QStringLiteral("highlightMenuColour3"), 5000);
        };
        QVERIFY(openMenu());
        if (change == QLatin1String("colour")) {
            QVERIFY(program.click(QStringLiteral("highlightMenuColour3")));
        } else if (change == QLatin1String("note")) {
            QVERIFY(program.click(QStringLiteral("highlightNote")));
            QVERIFY(program.typeInto(QStringLiteral("highlightNote"), QStringLiteral("not kept")));
            // The note is written as the menu closes, so this key is what sets off the refused
            // write.
            program.key(QStringLiteral("Escape"));
        } else {
            QVERIFY(program.click(QStringLiteral("highlightRemove")));
        }
        QVERIFY2(program.waitUntil([&] {
            return program.property(QStringLiteral("toast"), QStringLiteral("text")).toString() == said;
        }),
                 qPrintable(program.property(QStringLiteral("toast"), QStringLiteral("text")).toString()));
        // Whether the menu is still open depends on the change that was tried, so it is closed
        // only if it is there; it would otherwise cover the pixels checked next.
        if (program.has(QStringLiteral("highlightMenu"))) {
            program.key(QStringLiteral("Escape"));
            QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("highlightMenu")); }, 5000));
        }
        // Painted in the colour the file holds, as it was before.
        QVERIFY(program.waitUntil([&] { return shareOf(program.screenPixels(), marked, green) > 0.3; }));
        // Pink is the colour the first case tried to set; none of it may be left on the words.
        QVERIFY(shareOf(program.screenPixels(), marked, pink) < 0.01);
        QVERIFY(!program.screenshot(QStringLiteral("highlight_refused_%1.png").arg(change)).isEmpty());
        // The menu opened again shows the note the file holds.
        QVERIFY(openMenu());
        QCOMPARE(program.property(QStringLiteral("highlightNote"), QStringLiteral("text")).toString(), QString());
        program.key(QStringLiteral("Escape"));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("highlightMenu")); }, 5000));
        // Taken away before the file is read below, because a reader of an SQLite file also looks
        // for a journal beside it.
        QVERIFY(QDir(blocker).removeRecursively());
        const QList<StoredHighlight> stored = highlightsIn(journey.home.home() + data);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).colour, 1);
        // One highlight with an empty note: a null QString and an empty one compare equal.
        QCOMPARE(highlightNotesIn(journey.home.home() + data), QStringList{QString()});
        closeCleanly(program);
    }

    // An update that renumbers every range and rewrites the sentence one highlight quotes keeps the
    // note and both highlights: the one whose words still stand is painted, the other is listed in
    // the study list as changed.
    void anUpdateKeepsEveryNoteAndHighlight()
    {
        const QString data = QStringLiteral("/data");
        const QString noteText = QStringLiteral("kept across the update");
        Journey journey;
        // Version 3 brings the explanation to be marked; version 4, offered later, rewrites and
        // renumbers it.
        journey.backend.offer(3, updatedDatabase(journey.home.home(), kExplained));
        QVERIFY(tookTheUpdate(journey, 3));
        {
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            QVERIFY(!markFirstLine(program, "translation", 0).isEmpty());
            QVERIFY(!markFirstLine(program, "explanation", 2).isEmpty());
            QVERIFY(program.waitUntil([&] { return highlightsIn(journey.home.home() + data).size() == 2; }));
            QVERIFY(openNoteEditor(program));
            QVERIFY(program.typeInto(QStringLiteral("noteEditor"), noteText));
            // Nothing waits for the note to reach the file here, so closing the program right
            // after typing must be enough to keep it.
            closeCleanly(program);
        }
        // The explanation's highlight quotes the sentence the update rewrites.
        const QList<StoredHighlight> made = highlightsIn(journey.home.home() + data);
        QCOMPARE(made.size(), 2);
        // The marked words must lie within the first sentence. Had the drag reached into the next
        // one or missed it, the rewrite would not decide whether the quote is gone, and the marks
        // expected below would mean nothing.
        QVERIFY2(QString::fromUtf8("开端章是《古兰经》的第一章，又称“经典之母”。").contains(made.at(1).quote),
                 qPrintable(made.at(1).quote));

        // With N ranges numbered from 1, an id becomes N + 1 - id: of five, 1 becomes 5 and 2
        // becomes 4. The ids are made negative first and shifted after, so that no new id meets an
        // old one that is still to be changed. A highlight tied to the old id would now turn up on
        // another range.
        journey.backend.offer(4, updatedDatabase(journey.home.home(), kRewrittenAndRenumbered));
        QVERIFY(tookTheUpdate(journey, 4));
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QStringList notes;
        // The marks are set some time after the start, so they are polled; the list is cleared
        // each time because goneMarksIn appends to it. {0, 1} is the translation's quote still
        // found and the explanation's gone.
        QVERIFY(program.waitUntil([&] {
            notes.clear();
            return goneMarksIn(journey.home.home() + data, &notes) == QList<int>{0, 1};
        }));
        QCOMPARE(notes, QStringList{noteText});
        QCOMPARE(highlightsIn(journey.home.home() + data).size(), 2);
        // The translation's highlight on the renumbered card, where it was.
        const QRectF line = firstLineInView(program, "translation");
        QVERIFY(!line.isEmpty());
        QVERIFY(program.waitUntil([&] {
            // Colour 0 this time, the one given to the translation above.
            return shareOf(program.screenPixels(), QRectF(line.x() + 6, line.y() + 3, 100, line.height() - 6),
                           highlightColours(false)[0])
                > 0.3;
        }));

        QVERIFY(openStudyList(program));
        // Three rows: the note and the two highlights, the changed one included.
        QVERIFY(
            program.waitUntil([&] { return program.item(QStringLiteral("studyRow")).value("count").toInt() == 3; }));
        QCOMPARE(program.item(QStringLiteral("studyRowChanged")).value("count").toInt(), 1);
        QCOMPARE(program.property(QStringLiteral("studyRowChanged"), QStringLiteral("text")).toString(),
                 QString::fromUtf8("原文已更改"));
        // Two rows carry a colour, those of the highlights; the note's row has none.
        QCOMPARE(program.item(QStringLiteral("studyRowColour")).value("count").toInt(), 2);
        QVERIFY(!program.screenshot(QStringLiteral("study_list_after_update.png")).isEmpty());
        closeCleanly(program);
    }
};

// Supplies main(), which runs the private slots as tests, each with the rows of its _data slot if
// it has one. As the class with Q_OBJECT stands in this source file, its moc output has to be
// included after it.
QTEST_MAIN(HighlightJourneysTest)
#include "highlight_journeys_test.moc"
