/*
 * Reads the verses of one range a single time, when the holder for that range id is built, and
 * publishes them as state. The constructor does not wait for the read, so views first see loading
 * and get the verses in a later state.
 */
#include "features/enterpretations/presentation/providers/verses_provider.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "features/enterpretations/domain/repositories/verse_repository.h"

namespace mirvale {

const FamilyProvider<VersesProvider, qint64> versesProvider{
    "versesProvider", [](Container &c, const qint64 &rangeId) { return std::make_unique<VersesProvider>(c, rangeId); }};

VersesProvider::VersesProvider(Container &container, qint64 rangeId)
    : m_container(container)
    , m_rangeId(rangeId)
{
    fireAndForget(load(), QString::fromLatin1("Reading the verses of a range"));
}

QCoro::Task<> VersesProvider::load()
{
    // The holder may be destroyed while the read is suspended; the test after the await then
    // leaves without touching its state.
    auto self = guard();
    setState(state().copyWith({.loading = true}));
    QList<Verse> verses = co_await m_container.read(verseRepositoryProvider).get(m_rangeId);
    if (!self)
        co_return;
    setState(state().copyWith({.verses = std::move(verses), .loading = false}));
}

} // namespace mirvale
