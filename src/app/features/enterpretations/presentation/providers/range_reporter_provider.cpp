/*
 * Sends a note through the range repository and mirrors the request in the state: loading while it
 * runs, then either sent or the failure's message. Nothing is sent until send() is called, and a
 * server failure comes back as the left side of the result.
 */
#include "features/enterpretations/presentation/providers/range_reporter_provider.h"

#include "core/container/container.h"
#include "core/utils/text_limit.h"
#include "features/enterpretations/domain/repositories/range_repository.h"

namespace mirvale {

const FamilyProvider<RangeReporterProvider, qint64> rangeReporterProvider{
    "rangeReporterProvider",
    [](Container &c, const qint64 &rangeId) { return std::make_unique<RangeReporterProvider>(c, rangeId); }};

RangeReporterProvider::RangeReporterProvider(Container &container, qint64 rangeId)
    : m_container(container)
    , m_rangeId(rangeId)
{
}

QCoro::Task<> RangeReporterProvider::send(QString email, QString name, QString note)
{
    auto self = guard();
    setState(state().copyWith({.loading = true, .sent = false}));
    // The cut copy and the by-value parameters live in the coroutine's frame, so the texts stay
    // valid until the repository has answered.
    const QString capped = TextLimit::capped(note, kNoteMaxLength);
    const Either<ServerFailure, bool> outcome =
        co_await m_container.read(rangeRepositoryProvider).report(email, name, capped, m_rangeId);
    if (!self)
        co_return; // the form was closed meanwhile: the outcome is dropped
    if (outcome.isLeft())
        setState(state().copyWith({.loading = false, .sent = false, .error = outcome.leftValue().message()}));
    else
        setState(state().copyWith({.loading = false, .sent = true}));
}

} // namespace mirvale
