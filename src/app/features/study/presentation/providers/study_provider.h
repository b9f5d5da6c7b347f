#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"
#include "features/study/data/study_list.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>
#include <QVariantList>

namespace mirvale {

class Container;

// The study list ("我的笔记"): every note and highlight, newest first or in the Quran's order,
// searched in the search's normalised form; a row opens its range. Read from the study file when
// the list opens, then ordered and searched in memory.
class StudyShelf : public HolderBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Study)
    QML_SINGLETON
    // [{kind ("note"/"highlight"), id (a highlight's, 0 for a note), chapterNumber, fromVerse, title, text, note,
    // colour, quoteGone}], as selected; quoteGone: a highlight whose quote the content no longer holds.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool quranOrder READ quranOrder WRITE setQuranOrder NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged FINAL)
    // How many rows are selected, without handing them all over.
    Q_PROPERTY(int count READ count NOTIFY stateChanged FINAL)
    // The chapter filter (0: every chapter) and the colour filter (-1: every colour; a colour shows
    // highlights only), with what each offers: [{value, text}].
    Q_PROPERTY(int chapter READ chapter WRITE setChapter NOTIFY stateChanged FINAL)
    Q_PROPERTY(int colour READ colour WRITE setColour NOTIFY stateChanged FINAL)
    Q_PROPERTY(QVariantList chapterChoices READ chapterChoices NOTIFY chapterChoicesChanged FINAL)
    Q_PROPERTY(QVariantList colourChoices READ colourChoices CONSTANT FINAL)
    // Where in the choices the filters stand.
    Q_PROPERTY(int chapterIndex READ chapterIndex NOTIFY stateChanged FINAL)
    Q_PROPERTY(int colourIndex READ colourIndex NOTIFY stateChanged FINAL)
public:
    explicit StudyShelf(Container &container);
    static StudyShelf *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] QVariantList rows() const { return m_rows; }
    [[nodiscard]] bool quranOrder() const { return m_query.quranOrder; }
    void setQuranOrder(bool quranOrder);
    [[nodiscard]] QString search() const { return m_query.search; }
    void setSearch(const QString &search);
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] int count() const { return int(m_rows.size()); }
    [[nodiscard]] int chapter() const { return int(m_query.chapter.value_or(0)); }
    void setChapter(int chapter);
    [[nodiscard]] int colour() const { return m_query.colour.value_or(-1); }
    void setColour(int colour);
    [[nodiscard]] QVariantList chapterChoices() const { return m_chapterChoices; }
    [[nodiscard]] QVariantList colourChoices() const;
    [[nodiscard]] int chapterIndex() const;
    [[nodiscard]] int colourIndex() const { return colour() + 1; }

    // Reads the list again (what was typed in a note a moment ago included); a list already held is
    // shown meanwhile.
    Q_INVOKABLE void refresh();
    // Reads the list ahead of its opening, unless one is held or being read.
    void prefetch();
    // Opens the range holding the verse; with a highlight's id, its card brings that highlight into view.
    Q_INVOKABLE void open(int chapterNumber, int fromVerse, qint64 highlightId = 0);

signals:
    void chapterChoicesChanged();

private:
    QCoro::Task<> load();
    void updateChapterChoices();
    int m_reads = 0; // reads asked for, the last one's answer is the one kept
    int m_readsDone = 0;
    void select();

    Container &m_container;
    StudyList m_list;
    StudyStore::ListQuery m_query;
    QVariantList m_rows;
    QVariantList m_chapterChoices;
    bool m_loaded = false;
};

extern const Provider<StudyShelf> studyShelfProvider;

} // namespace mirvale
