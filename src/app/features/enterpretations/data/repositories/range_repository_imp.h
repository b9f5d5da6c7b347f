#pragma once

#include "features/enterpretations/domain/repositories/range_repository.h"

namespace mirvale {

class Container;
class DioError;

class RangeRepositoryImp final : public RangeRepository
{
public:
    explicit RangeRepositoryImp(Container &container)
        : m_container(container)
    {
    }

    QCoro::Task<QList<Range>> get(qint64 chapterNumber, qint64 limit, qint64 offset) override;
    QCoro::Task<Range> getSingle(qint64 rangeId) override;
    QCoro::Task<qint64> getCount(qint64 chapterNumber) override;
    QCoro::Task<QList<Range>> getChapterRanges(qint64 chapterNumber) override;
    QCoro::Task<qint64> getVerseRangeId(qint64 chapterNumber, qint64 verseNumber) override;
    QCoro::Task<Either<ServerFailure, bool>> report(QString email, QString name, QString note, qint64 rangeId) override;
    QCoro::Task<QList<Range>> search(qint64 limit, qint64 offset, QString query) override;
    QCoro::Task<qint64> searchResultCount(QString query) override;

    // The note's JSON body, members in the order the backend documents.
    [[nodiscard]] static QByteArray noteBody(const QString &email, const QString &name, const QString &note,
                                             qint64 rangeId);
    // The translation key for a failed post: the first field the backend rejected, else the
    // generic failure.
    [[nodiscard]] static QString failureKey(const DioError &error);

private:
    Container &m_container;
};

} // namespace mirvale
