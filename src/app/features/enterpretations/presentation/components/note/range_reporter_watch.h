#pragma once

#include "core/container/container_element.h"
#include "core/container/member_watch.h"
#include "core/container/container.h"
#include "features/enterpretations/data/models/range.h"
#include "features/enterpretations/presentation/components/note/note_cut.h"
#include "features/enterpretations/presentation/providers/note_drafts_provider.h"
#include "features/enterpretations/presentation/providers/range_reporter_provider.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace mirvale {

// The note form's view of its holder. Watches rangeReporterProvider(rangeId) for the life of the form,
// so every opening starts with no error; what was typed and not sent comes back from the range's draft.
// `noteSent` fires once when a note has arrived.
class RangeReporterWatch : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 rangeId READ rangeId WRITE setRangeId NOTIFY rangeIdChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool sent READ sent NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged FINAL)
    Q_PROPERTY(int noteMaxLength READ noteMaxLength CONSTANT FINAL)
    // The range the note is about, as "2- SURATUL BAƘARA (2:8-20)"; empty until it has been read,
    // and when it cannot be.
    Q_PROPERTY(QString rangeTitle READ rangeTitle NOTIFY rangeTitleChanged FINAL)
    // The range's unsent texts, as they were when its form last closed.
    Q_PROPERTY(QString draftName READ draftName NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString draftEmail READ draftEmail NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString draftNote READ draftNote NOTIFY draftChanged FINAL)
public:
    explicit RangeReporterWatch(QObject *parent = nullptr);

    [[nodiscard]] qint64 rangeId() const { return m_rangeId; }
    void setRangeId(qint64 rangeId);
    [[nodiscard]] bool loading() const;
    [[nodiscard]] bool sent() const;
    [[nodiscard]] QString error() const;
    [[nodiscard]] bool hasError() const;
    [[nodiscard]] static int noteMaxLength() { return RangeReporterProvider::kNoteMaxLength; }
    [[nodiscard]] QString rangeTitle() const { return m_rangeTitle; }
    // The chapter's title as the range page's title button shows it, and the verse span.
    [[nodiscard]] static QString titleOf(const Range &range);

    [[nodiscard]] QString draftName() const { return m_draft.name; }
    [[nodiscard]] QString draftEmail() const { return m_draft.email; }
    [[nodiscard]] QString draftNote() const { return m_draft.note; }

    Q_INVOKABLE void send(const QString &email, const QString &name, const QString &note);
    // Keeps the texts as typed so far as the range's draft, until the note is sent.
    Q_INVOKABLE void keepDraft(const QString &name, const QString &email, const QString &note);
    // On every change of the note's text (its plain text and cursor): the text without what goes past
    // noteMaxLength, taken from what was typed or pasted last, and the cursor there.
    [[nodiscard]] Q_INVOKABLE mirvale::NoteCut cut(const QString &text, int cursor) const;
    // "123/2000": the note's length against the limit.
    Q_INVOKABLE QString noteCount(int length) const;
    // "CLOSE" / "SAVE": the translations in upper case.
    Q_INVOKABLE QString upperCaseText(const QString &key) const;

signals:
    void rangeIdChanged();
    void rangeTitleChanged();
    void stateChanged();
    void draftChanged();
    // The note has arrived: close the form, then show the toast.
    void noteSent();

private:
    void containerReady() override;
    void watch();
    void setRangeTitle(const QString &title);
    static QCoro::Task<> loadTitle(QPointer<RangeReporterWatch> self, Container *container, qint64 rangeId);

    qint64 m_rangeId = 0;
    QString m_rangeTitle;
    bool m_wasSent = false;
    NoteDrafts::Draft m_draft;
    MemberWatch<RangeReporterProvider> m_holder;
};

} // namespace mirvale
