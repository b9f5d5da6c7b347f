/*
 * Helpers for benchmarks that start the built program, click in it and time what its window then
 * shows. A run begins with startReading; a click is then stamped with the program's clock, and
 * firstShown and atRest poll the tracked frames for later moments on that same clock, so the
 * figures are plain differences. The item has to be tracked before those two are called. Nothing
 * is kept here between calls: the state is in the ProgramSession passed in.
 */
#include "program_bench.h"

#include <sqlite3.h>

#include <algorithm>

namespace program_bench {

// SQLite's hex(zeroblob(7)) is seven pairs of 00, so replace() repeats the 40-character sentence
// seven times in each paragraph.
const QByteArray kLongExplanation =
    "UPDATE language_range SET ayas_explaination = ("
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
    "SELECT group_concat('<p>第' || i || '段：' || replace(hex(zeroblob(7)), '00', "
    "'这是注释的一段文字，用来检验很长的解释在卡片中的显示速度。安拉说：你们应当敬畏。') || '</p>', '') FROM n) "
    "WHERE range_id = (SELECT MIN(id) FROM ranges WHERE sura_id = 3)";

QString rendererName()
{
    return qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")
        ? QStringLiteral("default renderer")
        : qEnvironmentVariable("QT_QUICK_BACKEND") + QStringLiteral(" renderer");
}

// The list is taken by value, so sorting leaves the caller's order alone.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

int failed(QTextStream &out, const QString &what, ProgramSession &program)
{
    out << what << Qt::endl << program.log() << Qt::endl;
    return 1;
}

bool startReading(ProgramSession &program, QTextStream &out)
{
    QString why;
    if (program.start(&why) && program.waitForItem(QStringLiteral("rangeDetails"), 30000))
        return true;
    failed(out, QStringLiteral("the program did not start: ") + why, program);
    return false;
}

qint64 firstRange(const QString &database, int chapter)
{
    sqlite3 *db = nullptr;
    qint64 id = -1;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT MIN(id) FROM ranges WHERE sura_id = ?", -1, &statement, nullptr)
            == SQLITE_OK) {
        sqlite3_bind_int(statement, 1, chapter);
        // MIN gives a row even for a chapter without ranges; its NULL is read as 0, so -1 remains
        // only when the query could not run.
        if (sqlite3_step(statement) == SQLITE_ROW)
            id = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return id;
}

QPointF shownMiddle(const QJsonObject &item)
{
    const QJsonObject shown = item.value(QLatin1String("shown")).toObject();
    return {shown.value(QLatin1String("x")).toDouble() + shown.value(QLatin1String("width")).toDouble() / 2,
            shown.value(QLatin1String("y")).toDouble() + shown.value(QLatin1String("height")).toDouble() / 2};
}

std::optional<qint64> clickNow(ProgramSession &program, const QString &name)
{
    const QJsonObject item = program.settledItem(name);
    if (!item.value(QLatin1String("found")).toBool())
        return std::nullopt;
    // The clock is read before the click is sent, so a time measured from it includes the click's
    // delivery.
    const std::optional<qint64> now = program.programClock();
    program.clickAt(shownMiddle(item));
    return now;
}

std::optional<qint64> firstShown(ProgramSession &program)
{
    std::optional<qint64> shown;
    if (!ProgramSession::waitUntil([&] { return (shown = program.tracked().first).has_value(); }))
        return std::nullopt;
    return shown;
}

std::optional<qint64> atRest(ProgramSession &program, qint64 quietMs, bool shownCounts, const QString &name)
{
    std::optional<qint64> settled;
    const bool rested = ProgramSession::waitUntil([&] {
        const auto [first, moved] = program.tracked(name);
        const std::optional<qint64> now = program.programClock();
        // Both values are read anew at each poll, so a further movement restarts the quiet time.
        // With a last move at 1200 and quietMs 700, the wait ends once the clock passes 1900 and
        // 1200 is returned. Without shownCounts, an item that never moves runs into the wait's
        // limit.
        settled = moved ? moved : shownCounts ? first : std::nullopt;
        return settled && now && *now - *settled > quietMs;
    });
    return rested ? settled : std::nullopt;
}

} // namespace program_bench
