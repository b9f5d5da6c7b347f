/*
 * Reads ranges with their chapter and Chinese commentary from the database, and posts notes about
 * a range. A read is usually put together from three helpers: one builds SQL with ? marks, one
 * lists the bound values in the order of those marks, and one turns the rows into ranges or a
 * number. The three must change together, since nothing but position and column labels ties them.
 * Search takes its ids from the database service and then loads its page through the same join.
 * Notes go out through DioService, and a DioError comes back as a translated failure.
 */
#include "features/enterpretations/data/repositories/range_repository_imp.h"

#include "core/container/container.h"
#include "core/services/database_service.h"
#include "core/services/database_tables.h"
#include "core/services/dio_service.h"
#include "core/services/localization.h"
#include "features/enterpretations/data/entities/verse_entity.h"
#include "features/enterpretations/data/repositories/single_row.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

#include <algorithm>

namespace mirvale {

const Provider<RangeRepository> rangeRepositoryProvider{
    "rangeRepositoryProvider", [](Container &c) { return std::make_shared<RangeRepositoryImp>(c); }};

namespace {
using namespace tables;

constexpr const char *kCommentaryLanguage = "zh";

QString zh() { return QString::fromLatin1(kCommentaryLanguage); }

QString allRangeColumns()
{
    return QStringList{Ranges.labelledColumns(), Chapters.labelledColumns(), Languages.labelledColumns(),
                       RangeTranslations.labelledColumns()}
        .join(QStringLiteral(", "));
}

// ranges ⋈ suras ⋈ languages ⋈ language_range.
QString joinedRangeSql(const QString &select, const QString &where, const QString &tail)
{
    // The first call fills %1 to %9 and the second %10 to %13, so text inserted by the first must
    // not itself contain a percent sign and a digit. The tail brings its own leading space because
    // %13 follows %12 directly. The inner joins drop a range without a matching commentary and
    // repeat a range that has two.
    return QStringLiteral("SELECT %1 FROM %2 INNER JOIN %3 ON %4 = %5 INNER JOIN %6 ON %7 = %8 "
                          "INNER JOIN %9 ON %10 = %11 WHERE %12%13")
        .arg(select, Ranges.quotedName(), Chapters.quotedName(), Chapters.qualified("id"), Ranges.qualified("sura_id"),
             Languages.quotedName(), Languages.qualified("id"), RangeTranslations.qualified("language_id"),
             RangeTranslations.quotedName())
        .arg(RangeTranslations.qualified("range_id"), Ranges.qualified("id"), where, tail);
}

QString pageSql()
{
    // The page order must not depend on the query plan: the chapter screen appends pages in the
    // order received, so ranges come by id.
    return joinedRangeSql(
        allRangeColumns(),
        QStringLiteral("%1 = ? AND %2 = ?").arg(Languages.qualified("iso_code"), Ranges.qualified("sura_id")),
        QStringLiteral(" ORDER BY %1 LIMIT ? OFFSET ?").arg(Ranges.qualified("id")));
}

// A range may carry commentary rows in several languages; only the Chinese one is read.
QString singleSql()
{
    // Two Chinese rows for one range come back as two rows, which singleRange rejects instead of
    // picking one.
    return joinedRangeSql(
        allRangeColumns(),
        QStringLiteral("%1 = ? AND %2 = ?").arg(Languages.qualified("iso_code"), Ranges.qualified("id")), {});
}

QString chapterCountSql()
{
    // Uses the joins and condition of pageSql, so that the count agrees with the pages. The label
    // c0 is the name countOf reads.
    return joinedRangeSql(
        QStringLiteral("COUNT(*) AS \"c0\""),
        QStringLiteral("%1 = ? AND %2 = ?").arg(Languages.qualified("iso_code"), Ranges.qualified("sura_id")), {});
}

QString chapterRangesSql()
{
    // Without the joins, ranges that have no Chinese commentary are listed too.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
        .arg(Ranges.bareLabelledColumns(), Ranges.quotedName(), Ranges.qualified("sura_id"), Ranges.qualified("id"));
}

QString verseSql()
{
    // The verse number is matched against the index column within the chapter, not against the
    // row's id.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
        .arg(Verses.bareLabelledColumns(), Verses.quotedName(), Verses.qualified("sura_id"), Verses.qualified("index"));
}

// The matching ranges come from the search (ids in order); a page reads its ranges by id.
QString rangesByIdSql(qsizetype count)
{
    // One mark for each id: a count of 3 gives IN (?,?,?). The count must equal the number of ids
    // that zhAndIds binds.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    // IN promises no order, so the rows are sorted by id. The grouping keeps one row per range
    // even if several Chinese commentary rows match.
    return joinedRangeSql(
        allRangeColumns(),
        QStringLiteral("%1 = ? AND %2 IN (%3)")
            .arg(Languages.qualified("iso_code"), Ranges.qualified("id"), marks.join(QLatin1Char(','))),
        QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(Ranges.qualified("id")));
}

Range joinedRange(const SqlRow &row)
{
    // Each entity finds its own columns by its table's name, because the joined tables share
    // column names such as id.
    Range range = Range::fromEntity(RangeEntity::fromRow(row, QString::fromLatin1(Ranges.sqlName)));
    range.setChapter(Chapter::fromEntity(ChapterEntity::fromRow(row, QString::fromLatin1(Chapters.sqlName))));
    range.setTranslation(RangeTranslation::fromEntity(
        RangeTranslationEntity::fromRow(row, QString::fromLatin1(RangeTranslations.sqlName))));
    return range;
}

QList<Range> joinedRanges(const SqlRows &rows)
{
    QList<Range> ranges;
    ranges.reserve(rows.size());
    for (const SqlRow &row : rows)
        ranges.append(joinedRange(row));
    return ranges;
}

QList<Range> plainRanges(const SqlRows &rows)
{
    // These rows carry bare labels, so fromRow gets no table name. Chapter and translation stay
    // unassigned, and reading either from these ranges throws UnassignedFieldError.
    QList<Range> ranges;
    ranges.reserve(rows.size());
    for (const SqlRow &row : rows)
        ranges.append(Range::fromEntity(RangeEntity::fromRow(row)));
    return ranges;
}

Range singleRange(const SqlRows &rows) { return joinedRange(singleRow(rows, "a range")); }

qint64 rangeIdOfVerse(const SqlRows &rows) { return VerseEntity::fromRow(singleRow(rows, "a verse")).rangeId(); }

qint64 countOf(const SqlRows &rows)
{
    const SqlRow &row = singleRow(rows, "a count");
    bool ok = false;
    const qint64 count = row.value(QStringLiteral("c0")).toLongLong(&ok);
    // toLongLong returns 0 for a value it cannot convert, so without this check a bad value would
    // pass for an empty chapter.
    if (!ok)
        throw DatabaseError(QStringLiteral("a count is not an integer"));
    return count;
}

QVariantList pageValues(qint64 chapterNumber, qint64 limit, qint64 offset)
{
    // The order follows the marks in pageSql: language, chapter, LIMIT, OFFSET.
    return {zh(), chapterNumber, limit, offset};
}

QVariantList zhAnd(qint64 value) { return {zh(), value}; }

// Outside the coroutines: g++ 12 mishandles a braced list's temporaries in a coroutine frame.
QVariantList zhAndIds(const QList<qint64> &ids)
{
    // The language comes first because its mark stands before the id list in rangesByIdSql.
    QVariantList values{zh()};
    for (qint64 id : ids)
        values << id;
    return values;
}

QString jsonText(const QString &text)
{
    // QJsonDocument holds only an array or an object at its top level, so the text is wrapped in
    // an array to have Qt escape it. The brackets are then cut off: ab becomes ["ab"], six bytes,
    // and the middle four, "ab" with its quotes, remain.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QNetworkRequest noteRequest(const DioService &dio)
{
    QString base = dio.baseUrl();
    // Drops every trailing slash, so a base URL gives the same address with none, one or several.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QNetworkRequest request(QUrl(base + QLatin1String(DioService::kNotePath)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return request;
}

ServerFailure failureFor(Container &container, const DioError &error)
{
    return ServerFailure(container.read(localizationProvider).translate(RangeRepositoryImp::failureKey(error)), 0);
}

Either<ServerFailure, bool> sent() { return Either<ServerFailure, bool>::right(true); }
Either<ServerFailure, bool> failed(ServerFailure failure)
{
    return Either<ServerFailure, bool>::left(std::move(failure));
}
} // namespace

// All four values are filled in by a single arg call. Chained calls would search the text already
// inserted, and a note containing %4 would be altered. The number is turned into a string first
// because this form of arg takes only strings.
QByteArray RangeRepositoryImp::noteBody(const QString &email, const QString &name, const QString &note, qint64 rangeId)
{
    // QJsonObject would sort the members; the backend's documented order is kept by hand.
    return QStringLiteral("{\"range_id\":%1,\"user_name\":%2,\"user_email\":%3,\"note\":%4}")
        .arg(QString::number(rangeId), jsonText(name), jsonText(email), jsonText(note))
        .toUtf8();
}

QString RangeRepositoryImp::failureKey(const DioError &error)
{
    QString generic = QStringLiteral("Note_send_failed");
    // Without a response there is no body to inspect, as when the connection itself failed.
    if (!error.response())
        return generic;
    const QVariant &body = error.response()->body;
    // The body is a QVariant, and only one holding a QJsonValue is examined further.
    if (body.metaType() != QMetaType::fromType<QJsonValue>())
        return generic;
    const QJsonValue json = body.value<QJsonValue>();
    if (!json.isObject() || !json.toObject().value(QLatin1String("message")).isObject())
        return generic;
    const QJsonObject message = json.toObject().value(QLatin1String("message")).toObject();
    // This order decides which message wins when several fields were rejected: errors for both
    // note and user_email give Err_email, whatever their order in the response.
    static const std::pair<const char *, const char *> fields[] = {
        {"user_name", "Err_name"}, {"user_email", "Err_email"}, {"note", "Err_note"}};
    for (const auto &[field, key] : fields) {
        if (message.contains(QLatin1String(field)))
            return QLatin1String(key);
    }
    return generic;
}

QCoro::Task<QList<Range>> RangeRepositoryImp::get(qint64 chapterNumber, qint64 limit, qint64 offset)
{
    const SqlRows rows =
        co_await m_container.read(databaseServiceProvider).query(pageSql(), pageValues(chapterNumber, limit, offset));
    QList<Range> ranges = joinedRanges(rows);
    // An empty page, such as one past the last range, does not count as content shown.
    if (!ranges.isEmpty())
        m_container.read(databaseServiceProvider).contentShown();
    co_return ranges;
}

QCoro::Task<Range> RangeRepositoryImp::getSingle(qint64 rangeId)
{
    const SqlRows rows = co_await m_container.read(databaseServiceProvider).query(singleSql(), zhAnd(rangeId));
    co_return singleRange(rows);
}

QCoro::Task<qint64> RangeRepositoryImp::getCount(qint64 chapterNumber)
{
    const SqlRows rows =
        co_await m_container.read(databaseServiceProvider).query(chapterCountSql(), zhAnd(chapterNumber));
    co_return countOf(rows);
}

QCoro::Task<QList<Range>> RangeRepositoryImp::getChapterRanges(qint64 chapterNumber)
{
    const SqlRows rows =
        co_await m_container.read(databaseServiceProvider).query(chapterRangesSql(), boundValues(chapterNumber));
    co_return plainRanges(rows);
}

QCoro::Task<qint64> RangeRepositoryImp::getVerseRangeId(qint64 chapterNumber, qint64 verseNumber)
{
    const SqlRows rows =
        co_await m_container.read(databaseServiceProvider).query(verseSql(), boundValues(chapterNumber, verseNumber));
    co_return rangeIdOfVerse(rows);
}

QCoro::Task<QList<Range>> RangeRepositoryImp::search(qint64 limit, qint64 offset, QString query)
{
    // As SQL's LIMIT and OFFSET read them: a negative offset is none, a negative limit no limit.
    const SqlRows rows = co_await m_container.read(databaseServiceProvider)
                             .searchPage(std::move(query), limit, offset, [](const QList<qint64> &ids) {
                                 // Statement and values are built from the same id list, so marks
                                 // and bound values agree in number.
                                 return std::pair{rangesByIdSql(ids.size()), zhAndIds(ids)};
                             });
    co_return joinedRanges(rows);
}

QCoro::Task<qint64> RangeRepositoryImp::searchResultCount(QString query)
{
    // Counts the complete list of matching ids, with no limit or offset applied.
    const QList<qint64> ids = co_await m_container.read(databaseServiceProvider).searchRangeIds(std::move(query));
    co_return qint64(ids.size());
}

QCoro::Task<Either<ServerFailure, bool>> RangeRepositoryImp::report(QString email, QString name, QString note,
                                                                    qint64 rangeId)
{
    DioService &dio = m_container.read(dioServiceProvider);
    const QByteArray body = noteBody(email, name, note, rangeId);
    QNetworkReply *pending = dio.network().post(noteRequest(dio), body);
    // Holds the failure until after the try block; still being empty there means the note was
    // sent.
    std::optional<ServerFailure> failure;
    try {
        // Only the outcome matters: a normal return counts as sent and the response is not read.
        // Exceptions other than DioError pass on to the caller.
        co_await dio.request(pending);
    } catch (const DioError &error) {
        failure = failureFor(m_container, error);
    }
    co_return failure ? failed(std::move(*failure)) : sent();
}

} // namespace mirvale
