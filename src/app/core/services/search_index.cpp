#include "core/services/search_index.h"

#include "core/services/database_tables.h"
#include "core/services/search_batch_queue.h"
#include "core/services/search_gram_table.h"
#include "core/services/search_postings.h"
#include "core/services/sqlite_connection.h"
#include "core/utils/search_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <queue>
#include <mutex>
#include <thread>
#include <vector>

namespace mirvale {

namespace {
using namespace tables;

// The grams' keys: a kind in the top bits, then up to three code units.
constexpr quint64 kAllKey = 0;
constexpr quint64 kUnit = quint64(1) << 48;
constexpr quint64 kPair = quint64(2) << 48;
constexpr quint64 kTriple = quint64(3) << 48;

quint64 unitKey(char16_t a) { return kUnit | a; }
quint64 pairKey(char16_t a, char16_t b) { return kPair | (quint64(a) << 16) | b; }
quint64 tripleKey(char16_t a, char16_t b, char16_t c) { return kTriple | (quint64(a) << 32) | (quint64(b) << 16) | c; }

// Ranges read at a time by the thread that reads the content for the writer.
constexpr int kHandedRanges = 32;

QString formatValue() { return QString::number(SearchIndex::kFormat * 1000 + SearchText::kVersion); }

// The last id of the next batch of ranges after `after`; nothing when there are no more.
QString batchEndSql()
{
    return QStringLiteral("SELECT MAX(\"i\") AS \"last\" FROM (SELECT %1 AS \"i\" FROM %2 WHERE %1 > ? ORDER BY %1 "
                          "LIMIT ?)")
        .arg(Ranges.qualified("id"), Ranges.quotedName());
}

// The Chinese commentary of the ranges of a batch that have a verse, under the same joins as the
// range reads.
QString commentarySql()
{
    return QStringLiteral("SELECT %1 AS \"r\", %2 AS \"e\", %3 AS \"m\", %4 AS \"t\" FROM %5 "
                          "INNER JOIN %6 ON %7 = %8 INNER JOIN %9 ON %10 = %1 INNER JOIN %11 ON %12 = %13 "
                          "WHERE %14 = ? AND %1 > ? AND %1 <= ? AND EXISTS (SELECT 1 FROM %15 WHERE %16 = %1) "
                          "ORDER BY %1")
        .arg(Ranges.qualified("id"), RangeTranslations.qualified("ayas_explaination"),
             RangeTranslations.qualified("total_ayas_meaning"), RangeTranslations.qualified("ayas_translation"),
             Ranges.quotedName(), Chapters.quotedName(), Chapters.qualified("id"), Ranges.qualified("sura_id"),
             RangeTranslations.quotedName())
        .arg(RangeTranslations.qualified("range_id"), Languages.quotedName(), Languages.qualified("id"),
             RangeTranslations.qualified("language_id"), Languages.qualified("iso_code"), Verses.quotedName(),
             Verses.qualified("range_id"));
}

QString versesSql()
{
    return QStringLiteral("SELECT %1 AS \"r\", %2 AS \"c\" FROM %3 WHERE %1 > ? AND %1 <= ? ORDER BY %1, %4")
        .arg(Verses.qualified("range_id"), Verses.qualified("clean_text"), Verses.quotedName(), Verses.qualified("id"));
}

void appendField(QString &body, sqlite3_stmt *row, int column)
{
    if (sqlite3_column_type(row, column) == SQLITE_NULL)
        return;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
    const QString value = QString::fromUtf8(text, sqlite3_column_bytes(row, column));
    if (!body.isEmpty())
        body += QChar(SearchText::kFieldSeparator);
    body += SearchText::normalize(value);
}

[[noreturn]] void fail(sqlite3 *db, const QString &what, int code)
{
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseError(QStringLiteral("%1: %2 (code %3)").arg(what, detail).arg(code), code);
}

// One statement prepared once, run many times.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
        : m_db(db)
    {
        if (const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
            rc != SQLITE_OK)
            fail(db, QStringLiteral("cannot prepare \"%1\"").arg(QLatin1String(sql)), rc);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }
    // Steps once; true while there is a row.
    bool step()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(m_db, QStringLiteral("cannot run \"%1\"").arg(QString::fromUtf8(sqlite3_sql(m_statement))), rc);
        return false;
    }
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

void exec(sqlite3 *db, const char *sql)
{
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        fail(db, QStringLiteral("cannot run \"%1\"").arg(QLatin1String(sql)), rc);
}

sqlite3 *openFile(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QStringLiteral("cannot open %1").arg(path);
        const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(QStringLiteral("%1: %2 (code %3)").arg(message, detail).arg(rc), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Writes the lists of the documents it is given. They are held in memory up to about a run's bytes,
// then written as a run of blocks to a temporary table; at the end the runs are merged into the
// file's blocks, each gram's parts together, or, when all of it was held at once, written straight
// into them. The memory it holds does not grow with the content.
class Writer
{
public:
    Writer(sqlite3 *db, std::size_t runBytes)
        : m_db(db)
        , m_runBytes(runBytes)
        , m_units(0x10000)
    {
        exec(db, "PRAGMA journal_mode = OFF");
        exec(db, "PRAGMA synchronous = OFF");
        exec(db, "BEGIN");
        exec(db, "CREATE TABLE \"meta\" (\"key\" TEXT PRIMARY KEY, \"value\" TEXT NOT NULL)");
        exec(db, "CREATE TABLE \"postings\" (\"first\" INTEGER PRIMARY KEY, \"data\" BLOB NOT NULL)");
    }

    // On the thread that reads the content: the document, its characters and its pairs.
    void addShort(const SearchIndex::Document &document)
    {
        const qint64 doc = document.rangeId;
        m_all.addDocument(doc);
        const auto *units = reinterpret_cast<const char16_t *>(document.body.utf16());
        const qsizetype size = document.body.size();
        for (qsizetype i = 0; i < size; ++i) {
            PostingWriter &unit = m_units[units[i]];
            if (unit.isEmpty())
                m_touchedUnits.push_back(units[i]);
            unit.addDocument(doc);
            if (i + 1 < size)
                m_pairs.addDocument(pairKey(units[i], units[i + 1]), doc);
        }
        m_shortPending = true;
        if (m_pairs.bytes() >= m_runBytes / 4)
            flushRun(Lists::Short);
    }

    // On the indexing thread, after addShort: its three characters.
    void addTriples(const SearchIndex::Document &document)
    {
        const qint64 doc = document.rangeId;
        const auto *units = reinterpret_cast<const char16_t *>(document.body.utf16());
        for (qsizetype i = 0; i + 2 < document.body.size(); ++i)
            m_triples.addPosition(tripleKey(units[i], units[i + 1], units[i + 2]), doc, quint32(i));
        ++m_documents;
        m_triplesPending = true;
        if (m_triples.bytes() >= m_runBytes - m_runBytes / 4)
            flushRun(Lists::Triples);
    }

    // Once every document went through both adds, their threads done with it.
    void finish(const QString &key)
    {
        if (m_part == 0) {
            Statement insert(m_db, "INSERT INTO \"postings\" VALUES (?, ?)");
            BlockWriter blocks(insertInto(insert));
            drainInto(blocks, Lists::Short);
            drainInto(blocks, Lists::Triples);
            blocks.finish();
        } else {
            flushRun(Lists::Short);
            flushRun(Lists::Triples);
            merge();
        }
        Statement meta(m_db, "INSERT INTO \"meta\" VALUES (?, ?)");
        const auto put = [&](const char *name, const QString &value) {
            const QByteArray utf8 = value.toUtf8();
            sqlite3_bind_text(meta.get(), 1, name, -1, SQLITE_STATIC);
            sqlite3_bind_text(meta.get(), 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            meta.step();
            meta.reset();
        };
        put("format", formatValue());
        put("content", key);
        put("documents", QString::number(m_documents));
        exec(m_db, "COMMIT");
        if (m_insertRun) {
            m_insertRun.reset();
            exec(m_db, "DROP TABLE temp.\"runs\"");
        }
    }

private:
    static BlockWriter::Emit insertInto(Statement &insert)
    {
        return [&insert](quint64 first, const QByteArray &block) {
            sqlite3_bind_int64(insert.get(), 1, sqlite3_int64(first));
            sqlite3_bind_blob(insert.get(), 2, block.constData(), int(block.size()), SQLITE_STATIC);
            insert.step();
            insert.reset();
        };
    }

    // The lists each thread fills: the short ones (every document, character and pair) come before
    // the three characters' in key order.
    enum class Lists { Short, Triples };

    // Every list of these held, keys ascending, into `blocks`; then nothing of them is held.
    void drainInto(BlockWriter &blocks, Lists lists)
    {
        if (lists == Lists::Triples) {
            m_triples.drain([&](quint64 key, QByteArrayView list) { blocks.add(key, {list}); });
            m_triplesPending = false;
            return;
        }
        const auto write = [&](quint64 key, PostingWriter &list) {
            if (list.isEmpty())
                return;
            const QByteArray data = list.take();
            blocks.add(key, {QByteArrayView(data)});
        };
        write(kAllKey, m_all);
        std::sort(m_touchedUnits.begin(), m_touchedUnits.end());
        for (char16_t u : m_touchedUnits)
            write(unitKey(u), m_units[u]);
        m_touchedUnits.clear();
        m_pairs.drain([&](quint64 key, QByteArrayView list) { blocks.add(key, {list}); });
        m_shortPending = false;
    }

    // Either thread may write a run; a gram's runs all come from one of them, in document order.
    void flushRun(Lists lists)
    {
        if (!(lists == Lists::Short ? m_shortPending : m_triplesPending))
            return;
        const std::lock_guard lock(m_runsMutex);
        if (!m_insertRun) {
            exec(m_db,
                 "CREATE TEMP TABLE \"runs\" (\"part\" INTEGER NOT NULL, \"first\" INTEGER NOT NULL, "
                 "\"data\" BLOB NOT NULL, PRIMARY KEY (\"part\", \"first\")) WITHOUT ROWID");
            m_insertRun = std::make_unique<Statement>(m_db, "INSERT INTO temp.\"runs\" VALUES (?, ?, ?)");
        }
        BlockWriter run([this](quint64 first, const QByteArray &block) {
            sqlite3_bind_int64(m_insertRun->get(), 1, m_part);
            sqlite3_bind_int64(m_insertRun->get(), 2, sqlite3_int64(first));
            sqlite3_bind_blob(m_insertRun->get(), 3, block.constData(), int(block.size()), SQLITE_STATIC);
            m_insertRun->step();
            m_insertRun->reset();
        });
        drainInto(run, lists);
        run.finish();
        ++m_part;
    }

    // One run's blocks, read in key order; the reader looks into the row its statement stands on.
    struct Run
    {
        std::unique_ptr<Statement> rows;
        std::optional<BlockReader> reader;
        bool done = false;

        void advance()
        {
            while (!reader || !reader->next()) {
                if (!rows->step()) {
                    done = true;
                    return;
                }
                const auto *data = static_cast<const char *>(sqlite3_column_blob(rows->get(), 1));
                reader.emplace(QByteArrayView(data, sqlite3_column_bytes(rows->get(), 1)),
                               quint64(sqlite3_column_int64(rows->get(), 0)));
            }
        }
    };

    void merge()
    {
        Statement insert(m_db, "INSERT INTO \"postings\" VALUES (?, ?)");
        BlockWriter blocks(insertInto(insert));
        std::vector<Run> runs(m_part);
        for (qint64 part = 0; part < m_part; ++part) {
            runs[part].rows = std::make_unique<Statement>(
                m_db, "SELECT \"first\", \"data\" FROM temp.\"runs\" WHERE \"part\" = ? ORDER BY \"first\"");
            sqlite3_bind_int64(runs[part].rows->get(), 1, part);
            runs[part].advance();
        }
        // The runs by their next key, the earlier run first among equal keys: a gram's parts in order.
        using Head = std::pair<quint64, std::size_t>;
        std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (!runs[r].done)
                heads.emplace(runs[r].reader->key, r);
        }
        QList<QByteArrayView> parts;
        std::vector<std::size_t> taken;
        while (!heads.empty()) {
            const quint64 key = heads.top().first;
            parts.clear();
            taken.clear();
            while (!heads.empty() && heads.top().first == key) {
                taken.push_back(heads.top().second);
                parts.append(runs[heads.top().second].reader->parts);
                heads.pop();
            }
            blocks.add(key, parts);
            for (std::size_t r : taken) {
                runs[r].advance();
                if (!runs[r].done)
                    heads.emplace(runs[r].reader->key, r);
            }
        }
        blocks.finish();
    }

    sqlite3 *m_db;
    std::size_t m_runBytes;
    std::unique_ptr<Statement> m_insertRun;
    PostingWriter m_all;
    std::vector<PostingWriter> m_units;
    std::vector<char16_t> m_touchedUnits; // the units holding something, in the order first seen
    SearchGramTable m_pairs;
    SearchGramTable m_triples;
    // Documents are held that no run has.
    bool m_shortPending = false;
    bool m_triplesPending = false;
    std::mutex m_runsMutex;
    qint64 m_part = 0;
    qint64 m_documents = 0;
};

QList<qint64> unite(const QList<qint64> &a, const QList<qint64> &b)
{
    QList<qint64> out;
    out.reserve(std::max(a.size(), b.size()));
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

QString metaValue(sqlite3 *db, const char *key)
{
    Statement read(db, "SELECT \"value\" FROM \"meta\" WHERE \"key\" = ?");
    sqlite3_bind_text(read.get(), 1, key, -1, SQLITE_STATIC);
    if (!read.step())
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read.get(), 0)),
                             sqlite3_column_bytes(read.get(), 0));
}
} // namespace

struct SearchIndex::File
{
    sqlite3 *db = nullptr;
    std::unique_ptr<Statement> lookup;
    qsizetype documents = 0;

    explicit File(sqlite3 *opened)
        : db(opened)
    {
    }
    ~File()
    {
        lookup.reset();
        sqlite3_close_v2(db);
    }

    // Takes the file once it holds a whole index.
    void open()
    {
        lookup = std::make_unique<Statement>(
            db, "SELECT \"first\", \"data\" FROM \"postings\" WHERE \"first\" <= ? ORDER BY \"first\" DESC LIMIT 1");
        bool number = false;
        documents = metaValue(db, "documents").toLongLong(&number);
        if (!number)
            throw DatabaseError(QStringLiteral("the search index names no count of documents"));
    }

    // The parts of one list, in order; empty when nothing holds the gram.
    Posting posting(quint64 key) const
    {
        Posting parts;
        sqlite3_bind_int64(lookup->get(), 1, sqlite3_int64(key));
        if (lookup->step()) {
            const auto *data = static_cast<const char *>(sqlite3_column_blob(lookup->get(), 1));
            BlockReader reader(QByteArrayView(data, sqlite3_column_bytes(lookup->get(), 1)),
                               quint64(sqlite3_column_int64(lookup->get(), 0)));
            while (reader.next() && reader.key <= key) {
                if (reader.key == key) {
                    for (QByteArrayView part : reader.parts)
                        parts.append(part.toByteArray());
                    break;
                }
            }
        }
        lookup->reset();
        return parts;
    }

    [[nodiscard]] QList<qint64> matchOne(const QString &needle, qsizetype limit) const
    {
        const auto *u = reinterpret_cast<const char16_t *>(needle.utf16());
        if (needle.isEmpty())
            return PostingReader::documents(posting(kAllKey), limit);
        if (needle.size() == 1)
            return PostingReader::documents(posting(unitKey(u[0])), limit);
        if (needle.size() == 2)
            return PostingReader::documents(posting(pairKey(u[0], u[1])), limit);
        // Enough of its three-character grams to cover every character: each third, and the last.
        QList<Posting> triples;
        QList<quint32> offsets;
        const qsizetype last = needle.size() - 3;
        for (qsizetype i = 0; i <= last; i = i + 3 > last && i < last ? last : i + 3) {
            triples.append(posting(tripleKey(u[i], u[i + 1], u[i + 2])));
            offsets.append(quint32(i));
            if (triples.last().isEmpty())
                return {};
        }
        return PostingReader::adjacent(triples, offsets, limit);
    }
};

SearchIndex::SearchIndex() = default;
SearchIndex::SearchIndex(std::unique_ptr<File> file)
    : m_file(std::move(file))
{
}
SearchIndex::SearchIndex(SearchIndex &&) noexcept = default;
SearchIndex &SearchIndex::operator=(SearchIndex &&) noexcept = default;
SearchIndex::~SearchIndex() = default;

void SearchIndex::readDocuments(SqliteConnection &content, const std::function<void(const QList<Document> &)> &take,
                                int ranges)
{
    // Rows are read as they come, never a batch's rows at once.
    sqlite3 *db = content.handle();
    if (!db)
        throw DatabaseError(QStringLiteral("the content database is not open"));
    Statement batchEnd(db, batchEndSql().toUtf8().constData());
    Statement commentary(db, commentarySql().toUtf8().constData());
    Statement verses(db, versesSql().toUtf8().constData());
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        sqlite3_bind_int64(batchEnd.get(), 1, after);
        sqlite3_bind_int(batchEnd.get(), 2, ranges);
        const bool more = batchEnd.step() && sqlite3_column_type(batchEnd.get(), 0) != SQLITE_NULL;
        const qint64 last = more ? sqlite3_column_int64(batchEnd.get(), 0) : 0;
        batchEnd.reset();
        if (!more)
            return;
        QList<Document> documents;
        sqlite3_bind_text(commentary.get(), 1, "zh", -1, SQLITE_STATIC);
        sqlite3_bind_int64(commentary.get(), 2, after);
        sqlite3_bind_int64(commentary.get(), 3, last);
        while (commentary.step()) {
            const qint64 id = sqlite3_column_int64(commentary.get(), 0);
            if (documents.isEmpty() || documents.last().rangeId != id)
                documents.append({id, QString()});
            // The translation, the meaning, then the explanation.
            for (int column : {3, 2, 1})
                appendField(documents.last().body, commentary.get(), column);
        }
        commentary.reset();
        qsizetype d = 0;
        sqlite3_bind_int64(verses.get(), 1, after);
        sqlite3_bind_int64(verses.get(), 2, last);
        while (verses.step()) {
            const qint64 id = sqlite3_column_int64(verses.get(), 0);
            while (d < documents.size() && documents[d].rangeId < id)
                ++d;
            if (d < documents.size() && documents[d].rangeId == id)
                appendField(documents[d].body, verses.get(), 1);
        }
        verses.reset();
        if (!documents.isEmpty())
            take(documents);
        after = last;
    }
}

QList<SearchIndex::Document> SearchIndex::readDocuments(SqliteConnection &content)
{
    QList<Document> all;
    readDocuments(content, [&](const QList<Document> &batch) { all.append(batch); });
    return all;
}

QList<qint64> SearchIndex::scan(const QList<Document> &documents, const QStringList &needles)
{
    QList<qint64> ids;
    for (const Document &document : documents) {
        // A document is listed once however many needles it holds. An empty needle matches every
        // text, and an empty list of needles matches none; match keeps to both.
        if (std::any_of(needles.begin(), needles.end(),
                        [&](const QString &needle) { return document.body.contains(needle); }))
            ids.append(document.rangeId);
    }
    return ids;
}

QList<qint64> SearchIndex::scan(SqliteConnection &content, const QStringList &needles)
{
    QList<qint64> ids;
    readDocuments(content, [&](const QList<Document> &batch) { ids.append(scan(batch, needles)); });
    return ids;
}

namespace {
using Documents = QList<SearchIndex::Document>;

// Indexes what `read` hands to its callback on two threads: the one that reads takes each batch's
// characters and pairs, this one its three characters, a batch behind.
void indexOnTwoThreads(Writer &writer, const std::function<void(const std::function<void(const Documents &)> &)> &read)
{
    SearchBatchQueue batches;
    struct Stopped
    {
    };
    std::thread reader([&] {
        try {
            read([&](const Documents &batch) {
                for (const SearchIndex::Document &document : batch)
                    writer.addShort(document);
                if (!batches.push(batch))
                    throw Stopped();
            });
            batches.close();
        } catch (const Stopped &) {
            batches.close();
        } catch (...) {
            batches.close(std::current_exception());
        }
    });
    const auto ending = qScopeGuard([&] {
        batches.stop();
        reader.join();
    });
    while (const std::optional<Documents> batch = batches.pop()) {
        for (const SearchIndex::Document &document : *batch)
            writer.addTriples(document);
    }
}
} // namespace

SearchIndex SearchIndex::build(const QList<Document> &documents, std::size_t runBytes)
{
    auto file = std::make_unique<File>(openFile(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE));
    Writer writer(file->db, runBytes);
    indexOnTwoThreads(writer, [&](const std::function<void(const Documents &)> &take) {
        for (qsizetype at = 0; at < documents.size(); at += kHandedRanges)
            take(documents.mid(at, kHandedRanges));
    });
    writer.finish(QString());
    file->open();
    return SearchIndex(std::move(file));
}

void SearchIndex::write(SqliteConnection &content, const QString &path, const QString &key)
{
    QFile::remove(path);
    File file(openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    Writer writer(file.db, kRunBytes);
    // Small batches, so that the second thread starts early.
    indexOnTwoThreads(writer, [&](const std::function<void(const Documents &)> &take) {
        readDocuments(content, take, kHandedRanges);
    });
    writer.finish(key);
}

QList<qint64> SearchIndex::match(const QStringList &needles, qsizetype limit) const
{
    QList<qint64> ids;
    if (!m_file)
        return ids;
    // The first `limit` of a union are among the first `limit` of each needle's ranges.
    for (const QString &needle : needles)
        ids = unite(ids, m_file->matchOne(needle, limit));
    if (limit >= 0 && ids.size() > limit)
        ids.resize(limit);
    return ids;
}

void SearchIndex::save(const QString &path, const QString &key) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    {
        Statement copy(m_file->db, "VACUUM INTO ?");
        const QByteArray target = path.toUtf8();
        sqlite3_bind_text(copy.get(), 1, target.constData(), int(target.size()), SQLITE_STATIC);
        copy.step();
    }
    sqlite3 *saved = openFile(path, SQLITE_OPEN_READWRITE);
    try {
        Statement put(saved, "INSERT OR REPLACE INTO \"meta\" VALUES ('content', ?)");
        const QByteArray utf8 = key.toUtf8();
        sqlite3_bind_text(put.get(), 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        put.step();
    } catch (...) {
        sqlite3_close_v2(saved);
        throw;
    }
    sqlite3_close_v2(saved);
}

std::optional<SearchIndex> SearchIndex::load(const QString &path, const QString &key)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        auto file = std::make_unique<File>(openFile(path, SQLITE_OPEN_READONLY));
        if (metaValue(file->db, "format") != formatValue() || metaValue(file->db, "content") != key)
            return std::nullopt;
        file->open();
        return SearchIndex(std::move(file));
    } catch (const DatabaseError &) {
        return std::nullopt;
    }
}

qsizetype SearchIndex::documentCount() const { return m_file ? m_file->documents : 0; }

} // namespace mirvale
