#pragma once

#include "core/container/provider.h"
#include "core/container/state_holder.h"
#include "features/enterpretations/presentation/states/range_reporter_state.h"

#include <QCoro/QCoroTask>

namespace mirvale {

class Container;

// Sends one note about a range; one holder per open note form.
class RangeReporterProvider : public StateHolder<RangeReporterState>
{
    Q_OBJECT
public:
    // Room for any real note; a pasted book is cut to this before it is sent.
    static constexpr int kNoteMaxLength = 2000;

    RangeReporterProvider(Container &container, qint64 rangeId);
    [[nodiscard]] qint64 rangeId() const { return m_rangeId; }

    // Sends the texts as typed, the note cut to kNoteMaxLength.
    QCoro::Task<> send(QString email, QString name, QString note);

private:
    Container &m_container;
    qint64 m_rangeId;
};

extern const FamilyProvider<RangeReporterProvider, qint64> rangeReporterProvider;

} // namespace mirvale
