#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/study/data/note.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QQmlEngine>
#include <QTimer>

namespace mirvale {

class Container;
class StudyAccess;

// The reader's notes as the cards use them: each range's note answered from memory at once, kept on
// disk a moment after the typing stops and at once when the editor is left, so that what was typed
// a second before the program was killed is there at the next start.
class NoteShelf : public HolderBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Notes)
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY stateChanged FINAL)
public:
    static constexpr int kSaveDelayMs = 300;
    static constexpr int kMaxLength = 10000;

    explicit NoteShelf(Container &container);
    // What is still waiting for its pause is written first.
    ~NoteShelf() override;
    static NoteShelf *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] int count() const { return int(m_notes.size()); }
    [[nodiscard]] const QList<Note> &notes() const { return m_notes; }
    // The note of the range chapter:from–to; empty for none.
    [[nodiscard]] QString textIn(qint64 chapter, qint64 from, qint64 to) const;
    // The range's note is now `text` (cut to kMaxLength; empty: no note).
    void edit(qint64 chapter, qint64 from, qint64 to, QString text);
    // Writes what waits for its pause now.
    void saveNow();
    // The editor was left: saveNow, and a write that still fails is told again.
    void leave();
    // Blocks until every note given so far is in the file.
    void flush();
    // Deletes the range's note at once; its toast offers "撤销", which puts it back as it was.
    void remove(qint64 chapter, qint64 from, qint64 to);
    // Puts a deleted note back, text and times, unless the place has a note again.
    void restore(const Note &note);
    // Opens the editor of the card showing the range: the key for the range in view.
    Q_INVOKABLE void openEditor(const mirvale::RangeCard &range);

signals:
    // The card whose range holds chapter:verse opens its editor.
    void editorRequested(qint64 chapter, qint64 verse);

private:
    void adopt(QList<Note> stored);
    QCoro::Task<> load();
    // Writes the notes; those that could not be written wait for the next change or leave, and the
    // reader is told once until a write succeeds again.
    QCoro::Task<> keep(QList<Note> notes);
    [[nodiscard]] QString translated(const char *key) const;

    Container &m_container;
    StudyAccess &m_access;
    QList<Note> m_notes;
    // Notes changed since they were last handed to the store, by place (chapter * 1000 + first verse).
    QHash<qint64, Note> m_unsaved;
    QTimer m_pause;
    bool m_failing = false;
    bool m_failingTold = false;
};

extern const Provider<NoteShelf> noteShelfProvider;

} // namespace mirvale
