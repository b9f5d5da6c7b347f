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
    // [{kind ("note"/"highlight"), chapterNumber, fromVerse, title, text, note, colour, quoteGone}], as
    // selected; quoteGone: a highlight whose quote the content no longer holds.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool quranOrder READ quranOrder WRITE setQuranOrder NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged FINAL)
public:
    explicit StudyShelf(Container &container);
    static StudyShelf *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] QVariantList rows() const { return m_rows; }
    [[nodiscard]] bool quranOrder() const { return m_query.quranOrder; }
    void setQuranOrder(bool quranOrder);
    [[nodiscard]] QString search() const { return m_query.search; }
    void setSearch(const QString &search);
    [[nodiscard]] bool loaded() const { return m_loaded; }

    // Reads the list again (what was typed in a note a moment ago included).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void open(int chapterNumber, int fromVerse);

private:
    QCoro::Task<> load();
    void select();

    Container &m_container;
    StudyList m_list;
    StudyStore::ListQuery m_query;
    QVariantList m_rows;
    bool m_loaded = false;
};

extern const Provider<StudyShelf> studyShelfProvider;

} // namespace mirvale
