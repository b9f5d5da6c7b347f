#include "features/study/data/study_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <thread>

using namespace mirvale;

Q_DECLARE_METATYPE(StudyImportError::Reason)

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Bookmarks are ordered by creation time, so tests set the order through the minute, 0 to 59. The
// 250 ms show whether fractions of a second survive storage and export.
QDateTime at(int minute) { return QDateTime(QDate(2026, 3, 1), QTime(10, minute, 0, 250), Qt::UTC); }

// Without a subject it takes chapter and first verse as its text: chapter 2 from verse 8 becomes
// "2:8".
Bookmark bookmark(qint64 chapter, qint64 from, qint64 to, int minute, QString subject = {})
{
    return {chapter, from, to, subject.isEmpty() ? QStringLiteral("%1:%2").arg(chapter).arg(from) : subject,
            at(minute)};
}

// Wraps entries in the envelope that importFrom() accepts, so that a refusal comes from an entry
// and not from the format or version.
QByteArray json(const QJsonArray &entries)
{
    return QJsonDocument(QJsonObject{{"format", "mirvale-bookmarks"}, {"version", 1}, {"bookmarks", entries}}).toJson();
}

// A valid entry as long as the numbers are; rows break one field at a time from here.
QJsonObject entry(int chapter, int from, int to)
{
    return {{"chapter", chapter},
            {"fromVerse", from},
            {"toVerse", to},
            {"subject", "x"},
            {"createdAt", "2026-01-01T00:00:00.000Z"}};
}

} // namespace

class StudyStoreTestX : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    [[nodiscard]] QString file(const QString &name) const { return m_dir->filePath(name); }
    static QByteArray digest(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private slots:
    // QtTest calls this before each test function and each data row. Replacing the pointer deletes
    // the previous folder with its databases.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void newestFirstAndKeptAcrossReopening()
    {
        {
            StudyStore store(file("data/bookmarks.db"));
            QVERIFY(store.all().isEmpty());
            QVERIFY(store.add(bookmark(2, 8, 20, 1)));
            QVERIFY(store.add(bookmark(1, 1, 7, 3, s("开端 'quoted'; DROP TABLE bookmarks; --"))));
            QVERIFY(store.add(bookmark(3, 1, 9, 2)));
            // One bookmark per place: a second at (2, 8) is not added.
            QVERIFY(!store.add(bookmark(2, 8, 12, 4)));
        }
        StudyStore reopened(file("data/bookmarks.db"));
        const QList<Bookmark> expected{bookmark(1, 1, 7, 3, s("开端 'quoted'; DROP TABLE bookmarks; --")),
                                       bookmark(3, 1, 9, 2), bookmark(2, 8, 20, 1)};
        QCOMPARE(reopened.all(), expected);
    }

    // A bookmark belongs to the range that holds its first verse, whatever the range's bounds now.
    void matchesTheRangeHoldingItsFirstVerse_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("held");
        QTest::newRow("same range") << 2 << 8 << 20 << true;
        QTest::newRow("regrouped wider") << 2 << 1 << 10 << true;
        QTest::newRow("starts on it") << 2 << 8 << 8 << true;
        QTest::newRow("starts after it") << 2 << 9 << 20 << false;
        QTest::newRow("ends before it") << 2 << 1 << 7 << false;
        QTest::newRow("other chapter") << 3 << 8 << 20 << false;
    }
    void matchesTheRangeHoldingItsFirstVerse()
    {
        QFETCH(int, chapter);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, held);
        StudyStore store(file("bookmarks.db"));
        QVERIFY(store.add(bookmark(2, 8, 20, 1)));
        QCOMPARE(store.findIn(chapter, from, to).has_value(), held);
        QCOMPARE(bookmark(2, 8, 20, 1).isIn(chapter, from, to), held);
    }

    void toggleAddsThenRemoves()
    {
        StudyStore store(file("bookmarks.db"));
        QVERIFY(store.add(bookmark(5, 3, 4, 1)));
        QVERIFY(store.toggle(bookmark(2, 8, 20, 2)));
        QCOMPARE(store.all().size(), 2);
        QCOMPARE(store.all().first(), bookmark(2, 8, 20, 2));
        // Toggled from a range regrouped around it, the bookmark goes.
        QVERIFY(!store.toggle(bookmark(2, 1, 10, 3)));
        QCOMPARE(store.all(), QList<Bookmark>{bookmark(5, 3, 4, 1)});
    }

    void exportThenImportRoundTrip()
    {
        StudyStore source(file("a.db"));
        QVERIFY(source.add(bookmark(2, 8, 20, 1, s("信士的特征"))));
        QVERIFY(source.add(bookmark(114, 1, 6, 2)));
        source.exportTo(file("export.json"));

        StudyStore target(file("b.db"));
        QVERIFY(target.add(bookmark(7, 1, 3, 0)));
        QCOMPARE(target.importFrom(file("export.json")), 2);
        const QList<Bookmark> expected{bookmark(114, 1, 6, 2), bookmark(2, 8, 20, 1, s("信士的特征")),
                                       bookmark(7, 1, 3, 0)};
        QCOMPARE(target.all(), expected);
        // The same file again adds nothing and changes nothing.
        QCOMPARE(target.importFrom(file("export.json")), 0);
        QCOMPARE(target.all(), expected);
    }

    // Places already bookmarked, in the store or earlier in the file, are skipped; the stored one stays.
    void importSkipsDuplicates()
    {
        StudyStore store(file("bookmarks.db"));
        QVERIFY(store.add(bookmark(2, 8, 20, 1, s("原有"))));
        QJsonObject same = entry(2, 8, 30);
        same.insert("subject", "imported");
        QVERIFY(write("in.json", json({same, entry(4, 1, 5), entry(4, 1, 9)})));
        QCOMPARE(store.importFrom(file("in.json")), 1);
        const QList<Bookmark> all = store.all();
        QCOMPARE(all.size(), 2);
        QCOMPARE(store.findIn(2, 8, 8)->subject, s("原有"));
        QCOMPARE(store.findIn(2, 8, 8)->toVerse, qint64(20));
        QCOMPARE(store.findIn(4, 1, 1)->toVerse, qint64(5));
    }

    // A file naming a place more than once adds one bookmark there, the first the file gives; the
    // last verse of the longest chapter and of the shortest are accepted.
    void repeatedPlacesAreMerged()
    {
        QJsonObject longer = entry(9, 1, 6);
        longer.insert("subject", "later");
        QVERIFY(write("in.json", json({entry(9, 1, 4), longer, entry(2, 286, 286), entry(108, 1, 3), entry(9, 1, 4)})));
        QFile in(file("in.json"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(StudyStore::parse(in.readAll()).bookmarks.size(), 3);
        StudyStore store(file("bookmarks.db"));
        QCOMPARE(store.importFrom(file("in.json")), 3);
        const QList<Bookmark> all = store.all();
        QCOMPARE(all.size(), 3);
        QCOMPARE(store.findIn(9, 1, 1)->toVerse, qint64(4));
        QCOMPARE(store.findIn(9, 1, 1)->subject, QStringLiteral("x"));
    }

    void badFilesAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<StudyImportError::Reason>("reason");
        QTest::addColumn<int>("badEntry");
        using R = StudyImportError::Reason;
        const auto with = [](QJsonObject e, const char *key, QJsonValue v) {
            e.insert(QLatin1String(key), v);
            return e;
        };
        const QJsonObject good = entry(9, 1, 4);
        QTest::newRow("not JSON") << QByteArray("{\"format\": \"mirvale-bookmarks\", ") << R::NotBookmarks << 0;
        QTest::newRow("a list") << QByteArray("[1, 2]") << R::NotBookmarks << 0;
        QTest::newRow("other format")
            << QJsonDocument(QJsonObject{{"format", "x"}, {"version", 1}, {"bookmarks", QJsonArray{}}}).toJson()
            << R::NotBookmarks << 0;
        QTest::newRow("other version") << QJsonDocument(QJsonObject{{"format", "mirvale-bookmarks"},
                                                                    {"version", 2},
                                                                    {"bookmarks", QJsonArray{}}})
                                              .toJson()
                                       << R::NotBookmarks << 0;
        QTest::newRow("no list") << QJsonDocument(QJsonObject{{"format", "mirvale-bookmarks"},
                                                              {"version", 1},
                                                              {"bookmarks", "all"}})
                                        .toJson()
                                 << R::NotBookmarks << 0;
        QTest::newRow("entry not an object") << json({good, 5}) << R::BadEntry << 2;
        QTest::newRow("chapter 0") << json({entry(0, 1, 2)}) << R::BadEntry << 1;
        QTest::newRow("chapter 115") << json({good, entry(115, 1, 2)}) << R::BadEntry << 2;
        QTest::newRow("chapter as text") << json({with(good, "chapter", "2")}) << R::BadEntry << 1;
        QTest::newRow("fractional verse") << json({with(good, "fromVerse", 2.5)}) << R::BadEntry << 1;
        QTest::newRow("last before first") << json({entry(2, 9, 8)}) << R::BadEntry << 1;
        QTest::newRow("verse 287") << json({entry(2, 1, 287)}) << R::BadEntry << 1;
        QTest::newRow("last verse past the chapter's end") << json({good, entry(1, 1, 8)}) << R::BadEntry << 2;
        QTest::newRow("first verse past the chapter's end") << json({entry(114, 7, 7)}) << R::BadEntry << 1;
        QJsonArray many;
        for (int i = 0; i <= StudyStore::kMaxImportEntries; ++i)
            many.append(good);
        QTest::newRow("more entries than any store holds") << json(many) << R::TooMany << 0;
        QTest::newRow("subject a number") << json({with(good, "subject", 7)}) << R::BadEntry << 1;
        QTest::newRow("subject too long")
            << json({with(good, "subject", QString(2001, QLatin1Char('x')))}) << R::BadEntry << 1;
        QTest::newRow("created garbage") << json({good, good, with(good, "createdAt", "yesterday")}) << R::BadEntry
                                         << 3;
    }
    void badFilesAreRefusedAndChangeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(StudyImportError::Reason, reason);
        QFETCH(int, badEntry);
        StudyStore store(file("bookmarks.db"));
        QVERIFY(store.add(bookmark(2, 8, 20, 1)));
        const QList<Bookmark> before = store.all();
        QVERIFY(write("in.json", content));
        try {
            (void)store.importFrom(file("in.json"));
            QFAIL("the file was imported");
        } catch (const StudyImportError &e) {
            QCOMPARE(int(e.reason()), int(reason));
            QCOMPARE(e.entry(), badEntry);
        }
        QCOMPARE(store.all(), before);
        QCOMPARE(StudyStore(file("bookmarks.db")).all(), before);
    }

    // A file at the store's path that is not a store of ours is moved aside untouched and said once;
    // an empty store takes its place and works. A store made before files were marked stays.
    void unusableStoreIsSetAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("not a database") << "text" << true;
        QTest::newRow("another program's database") << "foreign" << true;
        QTest::newRow("a later version") << "later" << true;
        QTest::newRow("damaged pages") << "damaged" << true;
        QTest::newRow("made before the mark") << "unmarked" << false;
    }
    void unusableStoreIsSetAside()
    {
        QFETCH(QString, kind);
        QFETCH(bool, setAside);
        const QString path = file("bookmarks.db");
        if (kind == "text") {
            QVERIFY(write("bookmarks.db", QByteArray("these are my bookmarks, not a database\n").repeated(200)));
        } else if (kind == "foreign") {
            SqliteConnection db;
            db.openExisting(path, SqliteConnection::Access::Create);
            db.execute("CREATE TABLE notes (body TEXT)");
            db.query("INSERT INTO notes VALUES (?)", {s("别人的笔记")});
        } else {
            {
                StudyStore earlier(path);
                for (int verse = 1; verse <= 200; ++verse)
                    QVERIFY(earlier.add(bookmark(2, verse, verse, 1, QString(100, QLatin1Char('x')))));
            }
            SqliteConnection db;
            db.openExisting(path, SqliteConnection::Access::ReadWrite);
            if (kind == "later")
                db.execute("PRAGMA user_version = 2");
            if (kind == "unmarked")
                db.execute("PRAGMA application_id = 0");
            db.close();
            if (kind == "damaged") {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite) && f.size() > 4 * 4096);
                QVERIFY(f.seek(3 * 4096));
                f.write(QByteArray(4096, '\xa5'));
            }
        }
        const QByteArray before = digest(path);

        StudyStore store(path);
        if (setAside)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be used .* moved it to "));
        const QList<Bookmark> shown = store.all();
        const QStringList aside = QDir(m_dir->path()).entryList({"bookmarks.db.broken-*"}, QDir::Files);
        if (!setAside) {
            QCOMPARE(shown.size(), 200);
            QCOMPARE(aside, QStringList{});
            QCOMPARE(store.takeSetAside(), std::nullopt);
            QVERIFY(store.add(bookmark(9, 1, 4, 2)));
            QCOMPARE(StudyStore(path).all().size(), 201);
            return;
        }
        QCOMPARE(shown, QList<Bookmark>{});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(digest(file(aside.first())), before);
        QCOMPARE(store.takeSetAside(), std::optional<QString>(file(aside.first())));
        QCOMPARE(store.takeSetAside(), std::nullopt);
        QVERIFY(store.add(bookmark(9, 1, 4, 2)));
        StudyStore reopened(path);
        QCOMPARE(reopened.all(), (QList<Bookmark>{bookmark(9, 1, 4, 2)}));
        QCOMPARE(reopened.takeSetAside(), std::nullopt);
        QCOMPARE(QDir(m_dir->path()).entryList({"bookmarks.db.broken-*"}, QDir::Files).size(), 1);
    }

    // A second copy writing at the same moment waits for the first instead of failing.
    void aSecondWriterWaitsItsTurn()
    {
        const QString path = file("bookmarks.db");
        StudyStore store(path);
        QVERIFY(store.add(bookmark(2, 8, 20, 1)));
        SqliteConnection other;
        other.openExisting(path, SqliteConnection::Access::ReadWrite);
        other.execute("BEGIN IMMEDIATE");
        other.query("INSERT INTO bookmarks (chapter_number, from_verse, to_verse, subject, created_at) "
                    "VALUES (3, 1, 2, 'x', '2026-03-01T10:00:00.000Z')");
        std::thread writer([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.execute("COMMIT");
        });
        bool added = false;
        QString error;
        try {
            added = store.add(bookmark(4, 1, 5, 2));
        } catch (const DatabaseError &e) {
            error = QString::fromStdString(e.what());
        }
        writer.join();
        QVERIFY2(added, qPrintable(error));
        QCOMPARE(StudyStore(path).all().size(), 3);
    }

    void missingFileIsUnreadable()
    {
        StudyStore store(file("bookmarks.db"));
        try {
            (void)store.importFrom(file("nowhere.json"));
            QFAIL("a missing file was imported");
        } catch (const StudyImportError &e) {
            QCOMPARE(int(e.reason()), int(StudyImportError::Reason::Unreadable));
        }
    }

    void exportToAnUnwritablePlaceFails()
    {
        StudyStore store(file("bookmarks.db"));
        QVERIFY(store.add(bookmark(2, 8, 20, 1)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, store.exportTo(file("no/such/folder/out.json")));
        QVERIFY(!QFile::exists(file("no/such/folder/out.json")));
    }
};

QTEST_GUILESS_MAIN(StudyStoreTestX)
#include "bookmark_store_test.moc"
