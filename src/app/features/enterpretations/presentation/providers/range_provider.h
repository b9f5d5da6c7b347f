#pragma once

#include "core/container/provider.h"
#include "core/container/state_holder.h"
#include "features/enterpretations/presentation/states/range_state.h"

#include <QCoro/QCoroTask>

namespace mirvale {

class Container;

// Reads one range, then every range of its chapter to find its neighbours. Neighbours are looked
// up within the range's own chapter only.
class RangeProvider : public StateHolder<RangeState>
{
    Q_OBJECT
public:
    // Starts load() at once, without waiting for it.
    RangeProvider(Container &container, qint64 rangeId);

    [[nodiscard]] qint64 rangeId() const { return m_rangeId; }

    // Reads the range (unless it has been read) and then its neighbours. A failed read is logged and
    // ends in `failed`; calling load again tries once more.
    QCoro::Task<> load();

    // Until the chapter's ranges are read, or for a range missing from them, a range has no
    // neighbours and the ids are 0.
    [[nodiscard]] bool hasPrevRange() const;
    [[nodiscard]] bool hasNextRange() const;
    [[nodiscard]] qint64 getPrevRangeId() const;
    [[nodiscard]] qint64 getNextRangeId() const;

    // Position of the first range with this id, or -1.
    [[nodiscard]] static qsizetype indexOf(const QList<Range> &ranges, qint64 rangeId);

private:
    // The range where it is not read yet, then its chapter's ranges; stops where the holder is
    // discarded.
    QCoro::Task<> readRanges(bool readRange);

    [[nodiscard]] qsizetype position() const;

    Container &m_container;
    qint64 m_rangeId;
};

extern const FamilyProvider<RangeProvider, qint64> rangeProvider;

} // namespace mirvale
