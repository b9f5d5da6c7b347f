/*
 * Checks StudyStore against real SQLite files: migration of an earlier bookmark file, notes and
 * highlights, JSON export and import, and the filtered study list. Each test run, data rows
 * included, starts in a new temporary folder, so names such as study.db can be used again without
 * one test seeing another's data. Times come from a minute number, which makes the newest-first
 * order easy to predict. Several tests open a second store on the same path to check what reached
 * the disk, not what the first object holds.
 */
#include "features/study/data/study_list.h"
#include "features/study/data/study_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace mirvale;

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// `minute` must be 0 to 59, or the QTime is invalid; at(30) is 09:30:00.500 UTC. The half second
// makes an equality check fail if a stored time loses its milliseconds.
QDateTime at(int minute) { return QDateTime(QDate(2026, 4, 1), QTime(9, minute, 0, 500), Qt::UTC); }

// Created and updated times start equal; a test that needs a later change sets `updatedAt` itself.
Note note(qint64 chapter, qint64 from, qint64 to, const QString &text, int minute)
{
    return {chapter, from, to, text, at(minute), at(minute)};
}

Highlight highlight(qint64 chapter, qint64 from, Highlight::Section section, const QString &quote, int colour,
                    int minute, QString noteText = {})
{
    Highlight h;
    h.chapterNumber = chapter;
    h.fromVerse = from;
    // The range spans three verses: from 8 gives 8 to 10. The caller must pick a start that leaves
    // room for them in the chapter.
    h.toVerse = from + 2;
    h.section = section;
    h.quote = quote;
    h.prefix = s("前文");
    h.suffix = s("后文");
    h.start = 12;
    h.colour = colour;
    h.note = std::move(noteText);
    h.createdAt = at(minute);
    h.updatedAt = at(minute);
    return h;
}

// A file that cannot be opened gives an empty array, which differs from the 32-byte hash of a file
// that was read, even an empty one.
QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Highlights as the file holds them, without the store's ids.
QList<Highlight> withoutIds(QList<Highlight> list)
{
    // The list is a by-value copy, so the caller's ids stay. Both sides of a comparison pass
    // through here, so ids that differ after an import cannot decide it.
    for (Highlight &h : list)
        h.id = 0;
    return list;
}

} // namespace

// Qt Test calls the private slots. One ending in _data fills a table, and its namesake then runs
// once per row, with init() before each run.
class StudyStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    [[nodiscard]] QString file(const QString &name) const { return m_dir->filePath(name); }
    // Replaces any existing content and returns false on a short write too. The QFile closes on
    // return, so the bytes are in the file before a store opens it.
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // A store with two of each kind.
    static void fill(StudyStore &store)
    {
        // A failed QVERIFY returns from fill() only; the calling test is marked as failed but runs
        // on.
        QVERIFY(store.add({2, 8, 20, s("伪信者的特征"), at(1)}));
        QVERIFY(store.add({114, 1, 6, QString(), at(2)}));
        // Notes get minutes 3 and 4, highlights 5 and 6. Newest first is therefore 3:7, 2:8
        // (highlight), 1:1, 2:8 (note), which differs from chapter order.
        store.saveNote(note(2, 8, 20, s("他们心中有病\n第二行"), 3));
        store.saveNote(note(1, 1, 7, s("开端章的笔记"), 4));
        store.addHighlight(highlight(2, 8, Highlight::Section::Meaning, s("心中有病"), 1, 5, s("病是怀疑")));
        store.addHighlight(highlight(3, 7, Highlight::Section::Explanation, s("明确的节文"), 3, 6));
    }

private slots:
    // Assigning the new folder destroys the previous QTemporaryDir, which removes its files.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // The earlier version's bookmarks.db (a file it wrote) beside a study file not made yet: every
    // bookmark is in the study file, as it was; the old file is left as it was; notes go in too.
    void theEarlierBookmarkFileIsMigrated()
    {
        QVERIFY(QFile::copy(QStringLiteral(MIRVALE_EARLIER_BOOKMARKS), file("bookmarks.db")));
        // QFile::copy carries the source's permissions over; a read-only source would make the
        // ReadWrite open further down fail.
        QFile::setPermissions(file("bookmarks.db"), QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = digest(file("bookmarks.db"));
        const auto time = [](const char *text) { return QDateTime::fromString(s(text), Qt::ISODateWithMs).toUTC(); };
        const QList<Bookmark> expected{
            // Equal times: the one made later first.
            {36, 13, 32, QString(), time("2026-03-03T10:00:00.000Z")},
            {114, 1, 6, s("求护佑于世人之主"), time("2026-03-03T10:00:00.000Z")},
            {1, 1, 7, s("开端章"), time("2026-03-02T09:30:00.125Z")},
            {2, 8, 20, s("伪信者的特征"), time("2026-03-01T08:00:00.000Z")},
        };
        {
            // The block closes the store before the old file is hashed again and the folder is
            // listed.
            StudyStore store(file("study.db"));
            QCOMPARE(store.legacyPath(), file("bookmarks.db"));
            QCOMPARE(store.all(), expected);
            QCOMPARE(store.takeSetAside(), std::nullopt);
            store.saveNote(note(1, 1, 7, s("迁移之后的笔记"), 1));
        }
        QCOMPARE(digest(file("bookmarks.db")), before);
        // The pattern would match a leftover such as study.db.migrating, but not study.db itself.
        QCOMPARE(QDir(m_dir->path()).entryList({"study.db.*"}, QDir::Files), QStringList{});
        // Migrated once: a change to the old file later is not taken again.
        {
            // Emptying the old file shows where the data comes from: a store still reading it
            // would no longer return the four bookmarks.
            SqliteConnection old;
            old.openExisting(file("bookmarks.db"), SqliteConnection::Access::ReadWrite);
            old.execute("DELETE FROM bookmarks");
        }
        StudyStore reopened(file("study.db"));
        QCOMPARE(reopened.all(), expected);
        QCOMPARE(reopened.notes().size(), 1);
        SqliteConnection db;
        db.openExisting(file("study.db"), SqliteConnection::Access::ReadOnly);
        QCOMPARE(db.query("PRAGMA application_id").first().begin().value().toLongLong(), StudyStore::kApplicationId);
    }

    // An old file that cannot be read is put aside and said; the study starts empty and works. A copy
    // left by a migration cut short is made again.
    void anUnreadableEarlierFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray("my bookmarks\n").repeated(500);
        // Empty content is only a marker that sends the test into its first branch; no empty file
        // is written.
        QTest::newRow("cut short") << QByteArray();
    }
    void anUnreadableEarlierFileIsSetAside()
    {
        QFETCH(QByteArray, content);
        if (content.isEmpty()) {
            QVERIFY(QFile::copy(QStringLiteral(MIRVALE_EARLIER_BOOKMARKS), file("bookmarks.db")));
            QFile::setPermissions(file("bookmarks.db"), QFile::ReadOwner | QFile::WriteOwner);
            QVERIFY(write("study.db.migrating", "half a copy"));
            StudyStore store(file("study.db"));
            // Four is the number of bookmarks in the earlier file, so the half copy was replaced
            // and not used.
            QCOMPARE(store.all().size(), 4);
            QVERIFY(!QFileInfo::exists(file("study.db.migrating")));
            return;
        }
        QVERIFY(write("bookmarks.db", content));
        StudyStore store(file("study.db"));
        // Set after the constructor and before all(): the store opens its files on first use, and
        // that is when the warning comes. Qt Test also fails the test if the message never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bookmarks.db cannot be used .* moved it to "));
        QCOMPARE(store.all(), QList<Bookmark>{});
        const QStringList aside = QDir(m_dir->path()).entryList({"bookmarks.db.broken-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(store.takeSetAside(), std::optional<QString>(file(aside.first())));
        QVERIFY(store.add({5, 1, 3, QString(), at(1)}));
        // A second store reads the file while the first is still open, so the bookmark must
        // already be committed.
        QCOMPARE(StudyStore(file("study.db")).all().size(), 1);
    }

    // One note per range: saved over, newest change first, an empty text removes it.
    void notesAreKeptByPlace()
    {
        StudyStore store(file("study.db"));
        store.saveNote(note(2, 8, 20, s("第一稿"), 1));
        store.saveNote(note(3, 1, 4, s("另一章"), 2));
        // Same range as the first note, created at minute 1 but updated at minute 5, so it moves
        // ahead of the note from minute 2.
        Note changed = note(2, 8, 20, s("第二稿"), 1);
        changed.updatedAt = at(5);
        store.saveNote(changed);
        QCOMPARE(store.notes(), (QList<Note>{changed, note(3, 1, 4, s("另一章"), 2)}));
        QCOMPARE(store.noteIn(2, 1, 10), std::optional<Note>(changed));
        // The note covers 8 to 20 and overlaps 9 to 20, yet is not found: what counts is that its
        // first verse lies in the range asked for. Above, 8 lies within 1 to 10.
        QCOMPARE(store.noteIn(2, 9, 20), std::nullopt);
        store.saveNote(note(3, 1, 4, QString(), 6));
        QCOMPARE(StudyStore(file("study.db")).notes(), QList<Note>{changed});
        // Pins the limit at 10000, which the "note too long" import row exceeds by one letter.
        QCOMPARE(QString(10000, QChar(u'字')).size(), StudyStore::kMaxNoteLength);
    }

    // Everything exported, the store wiped, the file imported: all of it is back; the same file again
    // adds nothing; an import merges with what is there, a note changed later winning.
    void exportWipeImportRestoresEverything()
    {
        StudyContents before;
        {
            StudyStore source(file("study.db"));
            fill(source);
            // Two bookmarks, two notes and two highlights make six.
            QCOMPARE(source.exportTo(file("export.json")), 6);
            before = {source.all(), source.notes(), withoutIds(source.highlights())};
        }
        // The source store is closed by now, so the next one starts from a new, empty file.
        QVERIFY(QFile::remove(file("study.db")));
        StudyStore wiped(file("study.db"));
        QCOMPARE(wiped.importFrom(file("export.json")), 6);
        QCOMPARE((StudyContents{wiped.all(), wiped.notes(), withoutIds(wiped.highlights())}), before);
        QCOMPARE(wiped.importFrom(file("export.json")), 0);
        QCOMPARE(wiped.highlights().size(), 2);

        StudyStore other(file("other.db"));
        // Both sides of the merge rule: this note, updated at minute 30, must survive the exported
        // one from minute 4, while the 2:8 note from minute 0 must give way to the exported one
        // from minute 3.
        Note newer = note(1, 1, 7, s("后来改过"), 4);
        newer.updatedAt = at(30);
        other.saveNote(newer);
        other.saveNote(note(2, 8, 20, s("较早"), 0));
        // Two bookmarks and two highlights added; a note replaced is not one more.
        QCOMPARE(other.importFrom(file("export.json")), 4);
        QCOMPARE(other.noteIn(1, 1, 1)->text, s("后来改过"));
        QCOMPARE(other.noteIn(2, 8, 8)->text, s("他们心中有病\n第二行"));
    }

    // A file with one bad entry anywhere changes nothing; the earlier bookmarks-only file imports.
    void importIsAllOrNothing_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<int>("reason");
        // Chapter 1 has seven verses, so 8 is one too many.
        QTest::newRow("verse past the chapter's end")
            << QByteArray("notes") << QByteArray(R"({"chapter":1,"fromVerse":1,"toVerse":8,"text":"x"})")
            << int(StudyImportError::Reason::BadEntry);
        QTest::newRow("empty note") << QByteArray("notes")
                                    << QByteArray(R"({"chapter":1,"fromVerse":1,"toVerse":2,"text":""})")
                                    << int(StudyImportError::Reason::BadEntry);
        QTest::newRow("note too long") << QByteArray(
            "notes") << (R"({"chapter":1,"fromVerse":1,"toVerse":2,"text":")" + QByteArray(10001, 'a') + R"("})")
                                       << int(StudyImportError::Reason::BadEntry);
        QTest::newRow("unknown section") << QByteArray(
            "highlights") << QByteArray(R"({"chapter":2,"fromVerse":1,"toVerse":2,"section":"title","quote":"x"})")
                                         << int(StudyImportError::Reason::BadEntry);
        // Colours count from 0, so 4 is the fifth.
        QTest::newRow("fifth colour")
            << QByteArray("highlights")
            << QByteArray(R"({"chapter":2,"fromVerse":1,"toVerse":2,"section":"meaning","quote":"x","colour":4})")
            << int(StudyImportError::Reason::BadEntry);
        // STRING is a marker, not JSON: the test puts a string where the whole notes list belongs.
        // That gives NotBookmarks, since the list itself is wrong and not one entry in it.
        QTest::newRow("no list") << QByteArray("notes") << QByteArray("STRING")
                                 << int(StudyImportError::Reason::NotBookmarks);
    }
    void importIsAllOrNothing()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, bad);
        QFETCH(int, reason);
        StudyStore store(file("study.db"));
        QVERIFY(store.add({9, 1, 4, QString(), at(1)}));
        // The bookmark and note here are valid, so an import that stored entries before meeting
        // the bad one would show up in the counts at the end.
        QJsonObject root{
            {"format", "mirvale-study"},
            {"version", 1},
            {"bookmarks", QJsonArray{QJsonObject{{"chapter", 5}, {"fromVerse", 1}, {"toVerse", 3}}}},
            {"notes", QJsonArray{QJsonObject{{"chapter", 5}, {"fromVerse", 1}, {"toVerse", 3}, {"text", "好"}}}}};
        QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Compact);
        const QByteArray key = "\"" + list + "\":";
        if (bad == "STRING") {
            // QJsonObject writes its keys in alphabetical order, so "text" stands before "toVerse"
            // here. If this text did not match, nothing would be replaced, the import would
            // succeed and QFAIL would report it.
            json.replace(R"("notes":[{"chapter":5,"fromVerse":1,"text":"好","toVerse":3}])", R"("notes":"none")");
        } else if (json.contains(key)) {
            // The bad entry goes ahead of the valid one: "notes":[ becomes "notes":[bad, and the
            // rest follows.
            json.replace(key + "[", key + "[" + bad + ",");
        } else {
            // The root has no highlights list, so its closing brace is cut off and the list is
            // added before a new one.
            json.chop(1);
            json += "," + key + "[" + bad + "]}";
        }
        QVERIFY(write("in.json", json));
        try {
            (void)store.importFrom(file("in.json"));
            QFAIL("imported");
        } catch (const StudyImportError &e) {
            QCOMPARE(int(e.reason()), reason);
        }
        QCOMPARE(store.all().size(), 1);
        QCOMPARE(store.notes(), QList<Note>{});
        QCOMPARE(store.highlights(), QList<Highlight>{});

        // The bookmarks-only file of the earlier version.
        QVERIFY(write(
            "old.json",
            R"({"format":"mirvale-bookmarks","version":1,"bookmarks":[)"
            R"({"chapter":2,"fromVerse":8,"toVerse":20,"subject":"旧","createdAt":"2026-01-01T00:00:00.000Z"}]})"));
        QCOMPARE(store.importFrom(file("old.json")), 1);
        QCOMPARE(store.findIn(2, 8, 8)->subject, s("旧"));
    }

    // The study list: both kinds, newest change first or in the Quran's order, by chapter, by colour,
    // and searched in the normalised form (traditional characters find simplified ones).
    void theStudyListFiltersAndSearches_data()
    {
        QTest::addColumn<bool>("quranOrder");
        QTest::addColumn<int>("chapter"); // 0: any
        QTest::addColumn<int>("colour");  // -1: any
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("newest first") << false << 0 << -1 << QString()
                                      << QStringList{s("明确的节文"), s("心中有病"), s("开端章的笔记"),
                                                     s("他们心中有病\n第二行")};
        // The note and the highlight at chapter 2 both start at verse 8; the note comes first
        // although the highlight is newer.
        QTest::newRow("Quran order") << true << 0 << -1 << QString()
                                     << QStringList{s("开端章的笔记"), s("他们心中有病\n第二行"), s("心中有病"),
                                                    s("明确的节文")};
        QTest::newRow("chapter 2") << true << 2 << -1 << QString()
                                   << QStringList{s("他们心中有病\n第二行"), s("心中有病")};
        QTest::newRow("colour 3") << false << 0 << 3 << QString() << QStringList{s("明确的节文")};
        QTest::newRow("search") << false << 0 << -1 << s("有病")
                                << QStringList{s("心中有病"), s("他们心中有病\n第二行")};
        QTest::newRow("search traditional") << false << 0 << -1 << s("開端") << QStringList{s("开端章的笔记")};
        // The match is in the highlight's note, but the text listed is its quote.
        QTest::newRow("search a highlight's note") << false << 0 << -1 << s("怀疑") << QStringList{s("心中有病")};
        QTest::newRow("search nothing found") << false << 0 << -1 << s("不存在") << QStringList{};
    }
    void theStudyListFiltersAndSearches()
    {
        QFETCH(bool, quranOrder);
        QFETCH(int, chapter);
        QFETCH(int, colour);
        QFETCH(QString, search);
        QFETCH(QStringList, texts);
        StudyStore store(file("study.db"));
        fill(store);
        StudyStore::ListQuery query;
        query.quranOrder = quranOrder;
        if (chapter)
            query.chapter = chapter;
        // Colour 0 is a real colour, so "any" has to be -1 and the filter stays unset for it.
        if (colour >= 0)
            query.colour = colour;
        query.search = search;
        QStringList shown;
        // fill() also adds two bookmarks; they do not appear, as the list holds notes and
        // highlights only.
        for (const StudyStore::ListEntry &entry : store.studyList(query))
            shown << entry.text;
        QCOMPARE(shown, texts);
        // The list held in memory answers the same.
        const StudyList list = StudyList::read(store);
        QStringList held;
        // select() returns positions in entries(), already filtered and in display order.
        for (qsizetype i : list.select(query))
            held << list.entries().at(i).text;
        QCOMPARE(held, texts);
    }
};

QTEST_MAIN(StudyStoreTest)
#include "study_store_test.moc"
