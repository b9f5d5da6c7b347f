// The built program on a disk that makes writes durable only when the test lets it: every fsync
// waits at a gate (a preloaded library). While a bookmark and the settings wait there, the window
// goes on answering and showing the changes (the card's bookmark button); closed before the gate opens, the program
// writes them all, in the order made, before it ends.
#include "journey_support.h"

#include <QDirIterator>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

namespace {

const QString kFontKey = QStringLiteral("app-font_size_multiplier");

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

QString fileUnder(const QString &folder, const QString &name)
{
    QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// (chapter, first verse, last verse) of every bookmark in the file, read as another program would;
// nothing when the file cannot be read.
std::optional<QList<QList<qint64>>> bookmarksIn(const QString &path)
{
    QList<QList<qint64>> rows;
    bool read = false;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT chapter_number, from_verse, to_verse FROM bookmarks", -1, &statement, nullptr)
            == SQLITE_OK) {
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            rows.append({sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                         sqlite3_column_int64(statement, 2)});
        read = step == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return read ? std::optional(rows) : std::nullopt;
}

} // namespace

class SlowDiskTest : public QObject
{
    Q_OBJECT

private slots:
    void writesWaitForTheDiskNotTheWindow()
    {
        Journey journey;
        const QString gate = journey.home.home() + QStringLiteral("/fsync-gate");
        QVERIFY(QDir().mkpath(gate));
        ProgramSession::Options options = journey.options();
        options.environment << QStringLiteral("LD_PRELOAD=") + QStringLiteral(MIRVALE_FSYNC_GATE)
                            << QStringLiteral("MIRVALE_TEST_FSYNC_GATE=") + gate;
        ProgramSession program(options);
        startOnChapterOne(program);
        const auto icon = [&] {
            return program.property(QStringLiteral("bookmarkButton"), QStringLiteral("iconName")).toString();
        };
        // The usual font size, as the disk holds it when nothing waits.
        program.key(QStringLiteral("ctrl+equal"));
        QVERIFY(program.waitUntil([&] { return journey.settings().contains(kFontKey); }));
        const QJsonValue oneStepUp = journey.settings().value(kFontKey);
        program.key(QStringLiteral("ctrl+0"));
        QVERIFY(program.waitUntil([&] { return journey.settings().value(kFontKey) != oneStepUp; }));
        const QJsonValue usual = journey.settings().value(kFontKey);

        // From now on nothing the program writes becomes durable until the gate opens.
        QVERIFY(touch(gate + QStringLiteral("/armed")));
        // Bigger, and back to the usual size: only the second write leaves the file as it was.
        program.key(QStringLiteral("ctrl+equal"));
        program.key(QStringLiteral("ctrl+0"));
        QVERIFY(program.waitUntil([&] { return QFileInfo::exists(gate + QStringLiteral("/waiting")); }));
        // A write is held at the disk: the window still answers, and shows the bookmark made now.
        QVERIFY(program.reveal(QStringLiteral("chapterList"), QStringLiteral("bookmarkButton"), 1));
        QVERIFY(program.waitUntil(
            [&] { return !program.property(QStringLiteral("chapterList"), QStringLiteral("moving")).toBool(); }));
        QCOMPARE(icon(), QStringLiteral("bookmark_border"));
        QVERIFY(program.click(QStringLiteral("bookmarkButton")));
        QVERIFY(program.waitUntil([&] { return icon() == QLatin1String("bookmark"); }, 5000));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("toast"), QStringLiteral("text")).toString()
                == QString::fromUtf8("已加入书签");
        }));
        // Taken away, made and taken away again while the first write still waits: the file can be
        // without it only if the later writes follow the first.
        for (const char *after : {"bookmark_border", "bookmark", "bookmark_border"}) {
            QVERIFY(program.click(QStringLiteral("bookmarkButton")));
            QVERIFY(program.waitUntil([&] { return icon() == QLatin1String(after); }, 5000));
        }
        QVERIFY(!QFileInfo::exists(gate + QStringLiteral("/open")));
        QVERIFY(!program.screenshot(QStringLiteral("slow_disk_bookmarked.png")).isEmpty());

        // Closed with every write still waiting; the disk catches up a moment later.
        QTimer::singleShot(1000, [&] { touch(gate + QStringLiteral("/open")); });
        closeCleanly(program);
        QVERIFY(QFileInfo::exists(gate + QStringLiteral("/open")));

        const std::optional<QList<QList<qint64>>> kept =
            bookmarksIn(fileUnder(journey.home.home() + QStringLiteral("/data"), QStringLiteral("study.db")));
        QVERIFY(kept.has_value());
        QCOMPARE(*kept, QList<QList<qint64>>{});
        QCOMPARE(journey.settings().value(kFontKey), usual);
    }
};

QTEST_MAIN(SlowDiskTest)
#include "slow_disk_test.moc"
