#pragma once

#include "core/container/provider.h"

#include <QHash>
#include <QString>

namespace mirvale {

// What the reader has typed into the note form of each range and not sent yet, for as long as the
// program runs: closing the form (Esc, a click beside it) must not cost a long note.
class NoteDrafts
{
public:
    struct Draft
    {
        QString name;
        QString email;
        QString note;

        [[nodiscard]] bool isEmpty() const { return name.isEmpty() && email.isEmpty() && note.isEmpty(); }
        friend bool operator==(const Draft &, const Draft &) = default;
    };

    [[nodiscard]] Draft draft(qint64 rangeId) const { return m_drafts.value(rangeId); }
    // An empty draft is forgotten.
    void keep(qint64 rangeId, const Draft &draft);
    // The note has been sent.
    void discard(qint64 rangeId) { m_drafts.remove(rangeId); }

private:
    QHash<qint64, Draft> m_drafts;
};

extern const Provider<NoteDrafts> noteDraftsProvider;

} // namespace mirvale
