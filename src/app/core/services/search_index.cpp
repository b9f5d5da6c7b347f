/*
 * Finds the ranges whose normalised text holds at least one of the given needles, using lists of
 * one- and two-character keys to avoid reading every text. readDocuments gathers the texts from
 * the content database, build derives the lists, and match answers from them what scan finds by
 * plain reading. save and load carry texts and lists through a separate SQLite file, which load
 * accepts only if format, content key and consistency checks agree. The lists store positions in
 * m_documents, so its order must not change once they exist.
 */
#include "core/services/search_index.h"

#include "core/services/database_tables.h"
#include "core/services/sqlite_connection.h"
#include "core/utils/search_text.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMap>

#include <algorithm>
#include <numeric>

namespace mirvale {

namespace {
using namespace tables;

// Bit 32 sets pair keys apart from single ones, which end at 0xFFFF. The pair "ab" becomes
// 0x100610062; without the bit, a pair starting with U+0000 would equal the key of its second
// character.
constexpr quint64 kPair = quint64(1) << 32;

quint64 unitKey(char16_t a) { return a; }
quint64 pairKey(char16_t a, char16_t b) { return kPair | (quint64(a) << 16) | b; }

// The Chinese commentary of every range that has a verse, under the same joins as the range reads.
QString commentarySql()
{
    // arg() fills the lowest markers still present, so the second call starts at %10 and the order
    // of values must follow the numbers. EXISTS only tests for a verse; a join with the verses
    // would repeat the commentary once for each of them.
    return QStringLiteral("SELECT %1 AS \"r\", %2 AS \"e\", %3 AS \"m\", %4 AS \"t\" FROM %5 "
                          "INNER JOIN %6 ON %7 = %8 INNER JOIN %9 ON %10 = %1 INNER JOIN %11 ON %12 = %13 "
                          "WHERE %14 = ? AND EXISTS (SELECT 1 FROM %15 WHERE %16 = %1) ORDER BY %1")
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
    // Sorting by verse id within a range makes readDocuments append the verses in that order.
    return QStringLiteral("SELECT %1 AS \"r\", %2 AS \"c\" FROM %3 ORDER BY %1, %4")
        .arg(Verses.qualified("range_id"), Verses.qualified("clean_text"), Verses.quotedName(), Verses.qualified("id"));
}

void appendField(QString &body, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return;
    // The separator stands between fields so that a phrase cannot match across the end of one and
    // the start of the next. A NULL field adds neither text nor separator.
    if (!body.isEmpty())
        body += QChar(SearchText::kFieldSeparator);
    body += SearchText::normalize(value.toString());
}

QList<quint32> intersect(const QList<quint32> &a, const QList<quint32> &b)
{
    // Both inputs must be ascending, as addGrams leaves them. The result is ascending too and can
    // go into the next round.
    QList<quint32> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

QString metaValue(SqliteConnection &db, const QString &key)
{
    // A missing key gives a null string, which equals no format number, so load turns such a file
    // down.
    const SqlRows rows = db.query(QStringLiteral("SELECT \"value\" FROM \"meta\" WHERE \"key\" = ?"), {key});
    return rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("value")).toString();
}
} // namespace

QList<SearchIndex::Document> SearchIndex::readDocuments(SqliteConnection &content)
{
    // QMap iterates by ascending range id, which gives the documents their order without a sort.
    QMap<qint64, QString> bodies;
    for (const SqlRow &row : content.query(commentarySql(), {QStringLiteral("zh")})) {
        // The first row of a range creates its body, and further rows for the same range are
        // appended to it.
        QString &body = bodies[row.value(QStringLiteral("r")).toLongLong()];
        for (const char *field : {"t", "m", "e"})
            appendField(body, row.value(QLatin1String(field)));
    }
    for (const SqlRow &row : content.query(versesSql())) {
        // find() is used rather than [], so that verses of a range without Chinese commentary do
        // not create a document.
        const auto found = bodies.find(row.value(QStringLiteral("r")).toLongLong());
        if (found != bodies.end())
            appendField(*found, row.value(QStringLiteral("c")));
    }
    QList<Document> documents;
    documents.reserve(bodies.size());
    for (auto it = bodies.cbegin(); it != bodies.cend(); ++it)
        documents.append({it.key(), it.value()});
    return documents;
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

// The documents should come in ascending range id, as readDocuments returns them, because match
// gives its ids in this order.
SearchIndex SearchIndex::build(QList<Document> documents)
{
    SearchIndex index;
    index.m_documents = std::move(documents);
    index.addGrams();
    return index;
}

void SearchIndex::addGrams()
{
    for (qsizetype d = 0; d < m_documents.size(); ++d) {
        const QString &body = m_documents[d].body;
        // Documents are visited in rising position, so comparing with the last entry is enough to
        // avoid duplicates, and each list is sorted from the start. If document 3 reads "abab",
        // the second "ab" finds 3 already at the end.
        const auto note = [&](quint64 key) {
            QList<quint32> &list = m_grams[key];
            if (list.isEmpty() || list.last() != quint32(d))
                list.append(quint32(d));
        };
        for (qsizetype i = 0; i < body.size(); ++i) {
            note(unitKey(body[i].unicode()));
            // The last character starts no pair: "abc" gives the keys a, b, c, ab and bc. Keys are
            // UTF-16 code units, so a character outside the basic plane counts as two, in texts
            // and needles alike.
            if (i + 1 < body.size())
                note(pairKey(body[i].unicode(), body[i + 1].unicode()));
        }
    }
}

QList<quint32> SearchIndex::matchOne(const QString &needle) const
{
    // An empty needle yields every position, as contains() does in scan.
    if (needle.isEmpty()) {
        QList<quint32> all(m_documents.size());
        std::iota(all.begin(), all.end(), 0u);
        return all;
    }
    if (needle.size() == 1)
        return m_grams.value(unitKey(needle[0].unicode()));
    // Every pair of the needle must occur; the documents holding all of them are then read.
    QList<const QList<quint32> *> lists;
    // The needle "abcd" is looked up as ab, bc and cd. One pair absent from the index settles that
    // no document can match.
    for (qsizetype i = 0; i + 1 < needle.size(); ++i) {
        const auto found = m_grams.constFind(pairKey(needle[i].unicode(), needle[i + 1].unicode()));
        if (found == m_grams.cend())
            return {};
        // The pointers avoid copying the lists and stay valid because nothing changes m_grams
        // during this const method.
        lists.append(&found.value());
    }
    // Starting with the shortest list keeps the candidates few and lets the loop stop early once
    // none are left. A needle of two or more characters has at least one pair, so first() has an
    // element.
    std::sort(lists.begin(), lists.end(), [](auto *a, auto *b) { return a->size() < b->size(); });
    QList<quint32> candidates = *lists.first();
    for (qsizetype k = 1; k < lists.size() && !candidates.isEmpty(); ++k)
        candidates = intersect(candidates, *lists[k]);
    // A needle of two characters is itself the pair, so its list is already exact.
    if (needle.size() == 2)
        return candidates;
    // Holding all the pairs does not prove the needle: "abxbc" has ab and bc but not "abc". The
    // text itself decides.
    QList<quint32> found;
    for (quint32 d : candidates) {
        if (m_documents[d].body.contains(needle))
            found.append(d);
    }
    return found;
}

QList<qint64> SearchIndex::match(const QStringList &needles) const
{
    QList<quint32> positions;
    for (const QString &needle : needles) {
        const QList<quint32> one = matchOne(needle);
        QList<quint32> merged;
        // set_union merges sorted lists and drops repeats: [0, 2] with [2, 5] gives [0, 2, 5].
        // Positions stay ascending, so the ids come out in document order.
        std::set_union(positions.begin(), positions.end(), one.begin(), one.end(), std::back_inserter(merged));
        positions = std::move(merged);
    }
    QList<qint64> ids;
    ids.reserve(positions.size());
    for (quint32 d : positions)
        ids.append(m_documents[d].rangeId);
    return ids;
}

void SearchIndex::save(const QString &path, const QString &key) const
{
    // The old file has to go first, since the CREATE TABLE statements below fail on tables that
    // already exist.
    QFile::remove(path);
    QByteArray grams;
    {
        QDataStream stream(&grams, QIODevice::WriteOnly);
        // The hash is stored as one blob in QDataStream's default format, so load has to read it
        // with the same stream settings.
        stream << m_grams;
    }
    SqliteConnection db;
    db.openExisting(path, SqliteConnection::Access::Create);
    // This comes before BEGIN because SQLite does not change the journal mode inside a
    // transaction. Without a journal a failed write cannot be rolled back, but the contents can be
    // derived again from the content database.
    db.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("CREATE TABLE \"meta\" (\"key\" TEXT PRIMARY KEY, \"value\" TEXT NOT NULL)"));
    db.execute(QStringLiteral("CREATE TABLE \"documents\" (\"range_id\" INTEGER PRIMARY KEY, \"body\" TEXT NOT NULL)"));
    db.execute(QStringLiteral("CREATE TABLE \"grams\" (\"data\" BLOB NOT NULL)"));
    for (const Document &document : m_documents)
        db.query(QStringLiteral("INSERT INTO \"documents\" VALUES (?, ?)"), {document.rangeId, document.body});
    db.query(QStringLiteral("INSERT INTO \"grams\" VALUES (?)"), {grams});
    // Format and text version share one number: kFormat 1 with a kVersion of 2 would give 1002. A
    // change to either makes load refuse older files, provided kVersion stays below 1000.
    db.query(QStringLiteral("INSERT INTO \"meta\" VALUES ('format', ?), ('content', ?), ('documents', ?)"),
             {QString::number(kFormat * 1000 + SearchText::kVersion), key, QString::number(m_documents.size())});
    db.execute(QStringLiteral("COMMIT"));
}

std::optional<SearchIndex> SearchIndex::load(const QString &path, const QString &key)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    try {
        SqliteConnection db;
        db.openExisting(path, SqliteConnection::Access::ReadOnly);
        // Checked before the bulk is read, so an outdated file is turned down cheaply.
        if (metaValue(db, QStringLiteral("format")) != QString::number(kFormat * 1000 + SearchText::kVersion)
            || metaValue(db, QStringLiteral("content")) != key)
            return std::nullopt;
        SearchIndex index;
        // The order must be the one in which the documents were saved, as the lists refer to them
        // by position.
        for (const SqlRow &row :
             db.query(QStringLiteral("SELECT \"range_id\", \"body\" FROM \"documents\" ORDER BY \"range_id\"")))
            index.m_documents.append(
                {row.value(QStringLiteral("range_id")).toLongLong(), row.value(QStringLiteral("body")).toString()});
        if (QString::number(index.m_documents.size()) != metaValue(db, QStringLiteral("documents")))
            return std::nullopt;
        const SqlRows grams = db.query(QStringLiteral("SELECT \"data\" FROM \"grams\""));
        if (grams.size() != 1)
            return std::nullopt;
        const QByteArray data = grams.first().value(QStringLiteral("data")).toByteArray();
        QDataStream stream(data);
        stream >> index.m_grams;
        // Bytes left over after the hash mean that the blob is not what save wrote.
        if (stream.status() != QDataStream::Ok || !stream.atEnd())
            return std::nullopt;
        // A list that names a document the file lacks, or out of order, is not this index.
        for (const QList<quint32> &list : std::as_const(index.m_grams)) {
            // The emptiness test comes first because last() needs an element. In a sorted list the
            // last entry bounds the others: with 3 documents [0, 2] passes and [0, 3] does not.
            if (list.isEmpty() || list.last() >= quint32(index.m_documents.size())
                || !std::is_sorted(list.begin(), list.end()))
                return std::nullopt;
        }
        return index;
    } catch (const DatabaseError &) {
        // A file that is no database or lacks a table ends up here, and the caller sees the same
        // result as for a missing file.
        return std::nullopt;
    }
}

} // namespace mirvale
