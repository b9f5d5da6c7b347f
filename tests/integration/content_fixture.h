#pragma once

#include "core/container/container.h"
#include "core/services/database_service.h"
#include "core/utils/helpers.h"
#include "features/enterpretations/domain/repositories/chapter_repository.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/domain/repositories/verse_repository.h"
#include "support/coro_test.h"
#include "support/fixture_database.h"
#include "support/test_environment.h"

#include <memory>
#include <optional>
#include <vector>

namespace content_test {

using mirvale::Container;
using mirvale::Override;

// An SQL literal for fixture rows: NULL for an absent text.
inline QString lit(const std::optional<QString> &text)
{
    // The unquoted word NULL makes a real SQL null, which an empty text, written as two quotes,
    // does not.
    if (!text)
        return QStringLiteral("NULL");
    QString escaped = *text;
    // SQLite escapes a quote inside a literal by doubling it, so it's becomes 'it''s' and the
    // statement stays whole.
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// The row helpers pass strings only, so they can use the multi-argument form of QString::arg. That
// form replaces the markers in one pass, so a fixture text that itself contains %1 is left as it
// is.
inline QString n(qint64 value) { return QString::number(value); }
inline QString fixtureTime() { return QString::fromLatin1(FixtureDatabase::kTime); }

// A content file in a private documents folder, filled by the test, then read through the real
// DatabaseService and repositories of a container.
class ContentFixture
{
public:
    explicit ContentFixture(int userVersion = 1, bool withTables = true)
        : m_folder(m_env.home() + QStringLiteral("/docs"))
        , m_cacheFolder(m_env.home() + QStringLiteral("/cache-of-the-program"))
        , m_db(m_folder + QStringLiteral("/main.db"), withTables, userVersion)
    {
    }

    void exec(const QString &sql) { m_db.exec(sql); }

    void language(qint64 id, const QString &iso)
    {
        exec(QStringLiteral("INSERT INTO languages VALUES (%1, %2, %3, '%4', '%4')")
                 .arg(n(id), lit(iso.toUpper()), lit(iso), fixtureTime()));
    }
    // The start column is ten times the id, so chapter 2 starts at 20 and a mix-up with the id or
    // the verse count shows in a comparison. Only createdAt can be varied; the update time stays
    // at the fixture time.
    void chapter(qint64 id, const QString &name = QStringLiteral("سورة"), qint64 verses = 7,
                 const QString &createdAt = QLatin1String(FixtureDatabase::kTime))
    {
        exec(QStringLiteral("INSERT INTO suras VALUES (%1, %2, %3, %4, 'Meccan', %5, 1, %6, '%7')")
                 .arg(n(id), lit(name), lit(name + QStringLiteral("ُ")), n(verses), n(id * 10), lit(createdAt),
                      fixtureTime()));
    }
    void range(qint64 id, qint64 chapter, qint64 from, qint64 to)
    {
        exec(QStringLiteral("INSERT INTO ranges VALUES (%1, %2, %3, %4, '%5', '%5')")
                 .arg(n(id), n(chapter), n(from), n(to), fixtureTime()));
    }
    // Without a separate text, the displayed and the clean column hold the same string. Pass both
    // when a test must tell which of the two was read.
    void verse(qint64 id, qint64 chapter, qint64 index, qint64 rangeId, const QString &clean,
               std::optional<QString> text = std::nullopt)
    {
        exec(QStringLiteral("INSERT INTO ayas VALUES (%1, %2, %3, %4, %5, %6, '%7', '%7')")
                 .arg(n(id), n(index), lit(text.value_or(clean)), lit(clean), n(chapter), n(rangeId), fixtureTime()));
    }
    // Each text left out is stored as NULL. The id is independent of rangeId, so one range can
    // have a row in each of several languages.
    void commentary(qint64 id, qint64 languageId, qint64 rangeId, std::optional<QString> subject,
                    std::optional<QString> translation, std::optional<QString> meaning = std::nullopt,
                    std::optional<QString> explanation = std::nullopt)
    {
        exec(QStringLiteral("INSERT INTO language_range VALUES (%1, %2, %3, %4, %5, %6, %7, '%8', '%8')")
                 .arg(n(id), n(languageId), n(rangeId), lit(subject), lit(translation), lit(meaning), lit(explanation),
                      fixtureTime()));
    }
    void introduction(qint64 id, qint64 languageId, qint64 chapter, const QString &title)
    {
        exec(QStringLiteral("INSERT INTO introductions VALUES (%1, %2, %3, %4, '<p>正文</p>', '%5', '%5')")
                 .arg(n(id), n(languageId), n(chapter), lit(title), fixtureTime()));
    }

    // Closes the fixture's own handle and builds the container whose DatabaseService reads the file.
    Container &open(std::vector<Override> more = {})
    {
        m_db.close();
        std::vector<Override> overrides{mirvale::override(
            mirvale::databaseServiceProvider, [folder = m_folder, cache = m_cacheFolder](Container &c) {
                return std::make_shared<mirvale::DatabaseService>(c, folder, cache);
            })};
        overrides.insert(overrides.end(), more.begin(), more.end());
        m_container = std::make_unique<Container>(std::move(overrides));
        return *m_container;
    }

    [[nodiscard]] mirvale::RangeRepository &ranges() { return m_container->read(mirvale::rangeRepositoryProvider); }
    [[nodiscard]] mirvale::ChapterRepository &chapters()
    {
        return m_container->read(mirvale::chapterRepositoryProvider);
    }
    [[nodiscard]] mirvale::VerseRepository &verses() { return m_container->read(mirvale::verseRepositoryProvider); }
    [[nodiscard]] mirvale::DatabaseService &database() { return m_container->read(mirvale::databaseServiceProvider); }
    [[nodiscard]] QString path() const { return m_db.path(); }
    [[nodiscard]] QString cacheFolder() const { return m_cacheFolder; }

private:
    TestEnvironment m_env;
    QString m_folder;
    QString m_cacheFolder;
    FixtureDatabase m_db;
    std::unique_ptr<Container> m_container;
};

// The ranges a search must find, by the plain form of the query: every verse joined, the four
// columns tested on each joined row, grouped by range. The repository's query must agree with it.
inline QList<qint64> plainSearchIds(mirvale::DatabaseService &db, const QString &query)
{
    // The pattern does not escape LIKE wildcards, so a % or _ in the query matches more than
    // itself. Callers have to leave such queries out of a comparison.
    const QString pattern = QLatin1Char('%') + mirvale::Helpers::removeTashkeel(query) + QLatin1Char('%');
    // All four tests reuse the single binding ?1. The joins yield one row per pairing of verse and
    // Chinese commentary, and GROUP BY reduces them to one per range: three matching verses in
    // range 3 still give the id 3 once.
    const mirvale::SqlRows rows = await(
        db.query(QStringLiteral(
                     "SELECT \"ranges\".\"id\" AS id FROM \"ayas\" "
                     "INNER JOIN \"ranges\" ON \"ranges\".\"id\" = \"ayas\".\"range_id\" "
                     "INNER JOIN \"suras\" ON \"suras\".\"id\" = \"ranges\".\"sura_id\" "
                     "INNER JOIN \"languages\" ON \"languages\".\"id\" = \"language_range\".\"language_id\" "
                     "INNER JOIN \"language_range\" ON \"language_range\".\"range_id\" = \"ranges\".\"id\" "
                     "WHERE \"languages\".\"iso_code\" = 'zh' AND (\"ayas\".\"clean_text\" LIKE ?1 "
                     "OR \"language_range\".\"ayas_explaination\" LIKE ?1 OR \"language_range\".\"total_ayas_meaning\" "
                     "LIKE ?1 OR \"language_range\".\"ayas_translation\" LIKE ?1) "
                     "GROUP BY \"ranges\".\"id\" ORDER BY \"ranges\".\"id\""),
                 {pattern}));
    QList<qint64> ids;
    for (const mirvale::SqlRow &row : rows)
        ids << row.value(QStringLiteral("id")).toLongLong();
    return ids;
}

// The message of the exception a task raises, or an empty text when it completes.
template<class T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const std::exception &e) {
        // A placeholder stands in for an empty message, so an empty return value means that the
        // task completed. Exceptions not derived from std::exception pass through to the caller.
        return QString::fromUtf8(e.what()).isEmpty() ? QStringLiteral("(exception)") : QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace content_test
