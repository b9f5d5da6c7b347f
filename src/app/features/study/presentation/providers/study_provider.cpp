/*
 * Holds one study list in memory and shows the part of it that m_query selects. The setters change
 * m_query and run select, which rebuilds the rows without reading the store. refresh and prefetch
 * start load, which replaces the list when its answer brings something new, then updates the
 * chapter choices and the rows in that order.
 */
#include "features/study/presentation/providers/study_provider.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/container/qml_singleton.h"
#include "features/bookmarks/presentation/providers/bookmarks_provider.h"
#include "features/study/data/study_access.h"
#include "features/study/presentation/providers/highlights_provider.h"
#include "features/study/presentation/providers/notes_provider.h"
#include "features/study/presentation/providers/study_filter_choices.h"
#include "core/services/localization.h"

#include <QDebug>

#include <algorithm>

namespace mirvale {

const Provider<StudyShelf> studyShelfProvider{"studyShelf",
                                              [](Container &c) { return std::make_shared<StudyShelf>(c); }};

StudyShelf::StudyShelf(Container &container)
    : m_container(container)
{
}

StudyShelf *StudyShelf::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, studyShelfProvider);
}

void StudyShelf::setQuranOrder(bool quranOrder)
{
    if (quranOrder == m_query.quranOrder)
        return;
    m_query.quranOrder = quranOrder;
    select();
}

void StudyShelf::setSearch(const QString &search)
{
    if (search == m_query.search)
        return;
    m_query.search = search;
    select();
}

void StudyShelf::setChapter(int chapter)
{
    // Zero and below mean no filter, which chapter() reports as 0 again.
    const std::optional<qint64> wanted = chapter > 0 ? std::optional<qint64>(chapter) : std::nullopt;
    if (wanted == m_query.chapter)
        return;
    m_query.chapter = wanted;
    // Goes before select, whose stateChanged makes views read chapterIndex again, and that looks
    // the chapter up in these choices.
    updateChapterChoices();
    select();
}

void StudyShelf::setColour(int colour)
{
    // Colour 0 is a real colour, so only negative values clear this filter, unlike the chapter's.
    const std::optional<int> wanted = colour >= 0 ? std::optional<int>(colour) : std::nullopt;
    if (wanted == m_query.colour)
        return;
    m_query.colour = wanted;
    select();
}

void StudyShelf::updateChapterChoices()
{
    QVariantList now = StudyFilterChoices::chapters(m_list, chapter(), m_container.read(localizationProvider));
    if (now == m_chapterChoices)
        return;
    m_chapterChoices = std::move(now);
    emit chapterChoicesChanged();
}

int StudyShelf::chapterIndex() const
{
    // With the values 0, 2, 18 and chapter 18 this gives 2; a chapter not among the choices falls
    // back to the first row.
    for (qsizetype i = 0; i < m_chapterChoices.size(); ++i)
        if (m_chapterChoices.at(i).toMap().value(QStringLiteral("value")).toInt() == chapter())
            return int(i);
    return 0;
}

QVariantList StudyShelf::colourChoices() const
{
    return StudyFilterChoices::colours(m_container.read(localizationProvider));
}

void StudyShelf::refresh()
{
    // A note typed a moment ago goes to the file ahead of the reading.
    m_container.read(noteShelfProvider).saveNow();
    fireAndForget(load(), QStringLiteral("Reading the study list"));
}

void StudyShelf::prefetch()
{
    // More reads asked for than answered means one is still on its way.
    if (m_loaded || m_reads > m_readsDone)
        return;
    fireAndForget(load(), QStringLiteral("Reading the study list ahead"));
}

QCoro::Task<> StudyShelf::load()
{
    const HolderGuard guard = this->guard();
    const int serial = ++m_reads;
    QCoro::Task<StudyList> read =
        m_container.read(studyAccessProvider).run<StudyList>([](StudyStore &store) { return StudyList::read(store); });
    StudyList list;
    try {
        list = co_await std::move(read);
    } catch (const std::exception &e) {
        qCWarning(lcStudy, "study list not read: %s", e.what());
    }
    if (!guard)
        co_return;
    // Counted before the returns below, since a dropped answer is an answer too; otherwise
    // prefetch would go on taking that read as running.
    m_readsDone = std::max(m_readsDone, serial);
    // Reads answer in the order asked; one that shows nothing new leaves the rows as they are.
    if (serial != m_reads && m_loaded)
        co_return;
    // m_loaded is tested as well because a first answer without entries equals the initial empty
    // list, yet must still mark the list as loaded and tell the views.
    if (m_loaded && list.entries() == m_list.entries())
        co_return;
    m_list = std::move(list);
    // Set before select, whose signal also announces this property.
    m_loaded = true;
    updateChapterChoices();
    select();
}

void StudyShelf::select()
{
    m_rows.clear();
    // The selection gives positions in entries(), and the rows keep its order.
    for (qsizetype i : m_list.select(m_query)) {
        const StudyList::Entry &e = m_list.entries().at(i);
        const bool note = e.kind == StudyList::Entry::Kind::Note;
        m_rows << QVariantMap{
            {QStringLiteral("kind"), note ? QStringLiteral("note") : QStringLiteral("highlight")},
            {QStringLiteral("id"), e.id},
            {QStringLiteral("chapterNumber"), e.chapterNumber},
            {QStringLiteral("fromVerse"), e.fromVerse},
            {QStringLiteral("title"), BookmarkShelf::titleOf({e.chapterNumber, e.fromVerse, e.toVerse, {}, {}})},
            {QStringLiteral("text"), e.text},
            {QStringLiteral("note"), e.note},
            {QStringLiteral("colour"), e.colour},
            {QStringLiteral("quoteGone"), e.quoteGone}};
    }
    // Sent even when the rows come out the same, because the setters rely on it to announce their
    // own properties.
    emit stateChanged();
}

void StudyShelf::open(int chapterNumber, int fromVerse, qint64 highlightId)
{
    // A note's row carries id 0 and so asks for no highlight to be revealed.
    if (highlightId > 0)
        m_container.read(highlightShelfProvider).reveal(highlightId);
    // A note or highlight is found again like a bookmark: by the range that holds its first verse now.
    m_container.read(bookmarkShelfProvider).open(chapterNumber, fromVerse);
}

} // namespace mirvale
