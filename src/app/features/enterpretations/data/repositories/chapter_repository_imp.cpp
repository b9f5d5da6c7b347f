/*
 * Reads a chapter or its introduction from the database by chapter number. Each coroutine runs one
 * SELECT with the number bound to its single placeholder, requires exactly one row, and turns that
 * row into an entity and then into a model. A missing or repeated row therefore raises
 * DatabaseError out of the awaited task.
 */
#include "features/enterpretations/data/repositories/chapter_repository_imp.h"

#include "core/container/container.h"
#include "core/services/database_service.h"
#include "core/services/database_tables.h"
#include "features/enterpretations/data/repositories/single_row.h"

namespace mirvale {

const Provider<ChapterRepository> chapterRepositoryProvider {
    "chapterRepositoryProvider", [](Container &c) { return std::make_shared<ChapterRepositoryImp>(c); }};

namespace {
QString chapterSql()
{
    using namespace tables;
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
        .arg(Chapters.bareLabelledColumns(), Chapters.quotedName(), Chapters.qualified("id"));
}

// Filters by chapter alone, with no language condition, so a second introduction row for the same
// chapter makes the single-row read throw.
QString introductionSql()
{
    using namespace tables;
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
        .arg(ChapterIntroductions.bareLabelledColumns(), ChapterIntroductions.quotedName(),
             ChapterIntroductions.qualified("sura_id"));
}

Chapter toChapter(const SqlRows &rows)
{
    return Chapter::fromEntity(ChapterEntity::fromRow(singleRow(rows, "a chapter")));
}

ChapterIntroduction toIntroduction(const SqlRows &rows)
{
    return ChapterIntroduction::fromEntity(
        ChapterIntroductionEntity::fromRow(singleRow(rows, "a chapter introduction")));
}
} // namespace

QCoro::Task<Chapter> ChapterRepositoryImp::getSingle(qint64 chapterNumber)
{
    const SqlRows rows
        = co_await m_container.read(databaseServiceProvider).query(chapterSql(), boundValues(chapterNumber));
    co_return toChapter(rows);
}

QCoro::Task<ChapterIntroduction> ChapterRepositoryImp::getIntroduction(qint64 chapterNumber)
{
    const SqlRows rows
        = co_await m_container.read(databaseServiceProvider).query(introductionSql(), boundValues(chapterNumber));
    co_return toIntroduction(rows);
}

} // namespace mirvale
