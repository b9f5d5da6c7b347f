/*
 * Reads a range's verses from the database and builds the address of a verse's recitation. The
 * query also joins and selects the chapter's columns, but only the verse columns are turned into
 * models. Rows are mapped one by one with no single-row check, so an empty result gives an empty
 * list.
 */
#include "features/enterpretations/data/repositories/verse_repository_imp.h"

#include "core/container/container.h"
#include "core/services/database_service.h"
#include "core/services/database_tables.h"
#include "core/utils/build_settings.h"
#include "features/enterpretations/data/repositories/single_row.h"

namespace mirvale {

const Provider<VerseRepository> verseRepositoryProvider{
    "verseRepositoryProvider", [](Container &c) { return std::make_shared<VerseRepositoryImp>(c); }};

namespace {
QString versesSql()
{
    using namespace tables;
    // Explicit order: callers take the first element as the range's first verse.
    return QStringLiteral("SELECT %1, %2 FROM %3 INNER JOIN %4 ON %5 = %6 WHERE %7 = ? ORDER BY %8")
        .arg(Verses.labelledColumns(), Chapters.labelledColumns(), Verses.quotedName(), Chapters.quotedName(),
             Chapters.qualified("id"), Verses.qualified("sura_id"), Verses.qualified("range_id"),
             Verses.qualified("id"));
}

QList<Verse> toVerses(const SqlRows &rows)
{
    const QString prefix = QString::fromLatin1(tables::Verses.sqlName);
    QList<Verse> verses;
    verses.reserve(rows.size());
    for (const SqlRow &row : rows)
        verses.append(Verse::fromEntity(VerseEntity::fromRow(row, prefix)));
    return verses;
}

// Pads but does not cut: 7 becomes 007, 114 stays as it is, and 1000 would keep its four digits.
QString padded(qint64 number) { return QString::number(number).rightJustified(3, QLatin1Char('0')); }
} // namespace

QCoro::Task<QList<Verse>> VerseRepositoryImp::get(qint64 rangeId)
{
    const SqlRows rows = co_await m_container.read(databaseServiceProvider).query(versesSql(), boundValues(rangeId));
    co_return toVerses(rows);
}

QString VerseRepositoryImp::getPlaybackUrl(qint64 chapterNumber, qint64 verseNumber) const
{
    QString base = BuildSettings::recitationUrl();
    // Exactly one slash then separates base and file name: chapter 2, verse 255 ends in
    // /002255.mp3.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + padded(chapterNumber) + padded(verseNumber) + QStringLiteral(".mp3");
}

} // namespace mirvale
