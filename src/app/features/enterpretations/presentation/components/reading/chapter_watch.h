#pragma once

#include "core/container/container_element.h"
#include "core/container/member_watch.h"
#include "core/container/container.h"
#include "features/enterpretations/presentation/components/reading/range_list_model.h"
#include "features/enterpretations/presentation/providers/chapter_provider.h"

#include <QObject>
#include <QQmlEngine>
#include <QTimer>

namespace mirvale {

// A chapter screen's hold on its ChapterProvider: the state as properties, the ranges as list rows,
// and the screen's rules (first page after the first frame, the scroll trigger, the chapter arrows,
// the range the reader is on and the place kept). The holder lives as long as this element watches it.
class ChapterWatch : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int chapterNumber READ chapterNumber WRITE setChapterNumber NOTIFY chapterNumberChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool rangesLoading READ rangesLoading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isEnd READ isEnd NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasChapter READ hasChapter NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool chapterFailed READ chapterFailed NOTIFY stateChanged FINAL)
    Q_PROPERTY(qreal placeholderHeight READ placeholderHeight CONSTANT FINAL)
    Q_PROPERTY(int offset READ offset NOTIFY stateChanged FINAL)
    Q_PROPERTY(int versesCount READ versesCount NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString introductionTitle READ introductionTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString introductionContent READ introductionContent NOTIFY stateChanged FINAL)
    Q_PROPERTY(mirvale::RangeListModel *ranges READ ranges CONSTANT FINAL)
    Q_PROPERTY(bool hasPreviousChapter READ hasPreviousChapter NOTIFY chapterNumberChanged FINAL)
    Q_PROPERTY(bool hasNextChapter READ hasNextChapter NOTIFY chapterNumberChanged FINAL)
public:
    static constexpr int kFirstChapter = 1;
    static constexpr int kLastChapter = 114;
    // The place a range not yet read takes in the list: about a card of a few verses.
    static constexpr qreal kPlaceholderHeight = 900;

    explicit ChapterWatch(QObject *parent = nullptr);

    [[nodiscard]] int chapterNumber() const { return m_chapterNumber; }
    void setChapterNumber(int chapterNumber);
    [[nodiscard]] bool loading() const;
    [[nodiscard]] bool rangesLoading() const;
    [[nodiscard]] bool isEnd() const;
    [[nodiscard]] bool failed() const;
    [[nodiscard]] bool hasChapter() const;
    // The chapter, its introduction or its count could not be read.
    [[nodiscard]] bool chapterFailed() const { return !loading() && !hasChapter(); }
    [[nodiscard]] static qreal placeholderHeight() { return kPlaceholderHeight; }
    [[nodiscard]] int offset() const;
    [[nodiscard]] int versesCount() const;
    [[nodiscard]] QString introductionTitle() const;
    [[nodiscard]] QString introductionContent() const;
    // A stored text in the reader's script.
    [[nodiscard]] QString shown(const QString &text, bool html = false) const;
    [[nodiscard]] RangeListModel *ranges() { return &m_ranges; }
    [[nodiscard]] bool hasPreviousChapter() const { return m_chapterNumber > kFirstChapter; }
    [[nodiscard]] bool hasNextChapter() const { return m_chapterNumber < kLastChapter; }
    [[nodiscard]] ChapterProvider *holder() const { return m_holder.get(); }

    // Once the screen's first frame is drawn: this chapter becomes the one being read, and its
    // first page is asked for, whether or not the chapter itself has been read.
    Q_INVOKABLE void firstFrameDrawn();
    // On every change of the scroll position (and of the content's extent), as ScrollPaging measures
    // them. Nothing is asked for before the first frame.
    void scrolledTo(qreal position, qreal maxExtent);
    // The list's measures as they change: see ScrollPaging::extentOf.
    Q_INVOKABLE void scrolled(qreal contentY, qreal originY, qreal topMargin, qreal bottomMargin, qreal contentHeight,
                              qreal height);
    // A row came into view (or near it): pages are read one after the other until that row has
    // been read; the last row also asks for the empty page that ends the list. Nothing is asked
    // for before the first frame or after a failure.
    Q_INVOKABLE void rowShown(int row);
    // After a failure: the chapter read again if it failed, and the page that failed; the pages
    // still wanted follow.
    Q_INVOKABLE void retry();
    // The card (a RangeCard) of a row that has been read; null for a placeholder or no row (-1).
    [[nodiscard]] Q_INVOKABLE QVariant rangeAt(int row) const;
    // The list's measures as ListGeometry takes them.
    [[nodiscard]] Q_INVOKABLE qreal readingLine(qreal contentY, qreal height) const;
    [[nodiscard]] Q_INVOKABLE qreal startY(qreal originY, qreal topMargin) const;
    [[nodiscard]] Q_INVOKABLE bool wasAtStart(qreal contentY, qreal topMargin, qreal previousHeight) const;
    [[nodiscard]] Q_INVOKABLE qreal playLine(qreal contentY, qreal height) const;
    // The row a key acts on: the card on its line or, while the introduction is there, the first
    // card below it in view; -1 where there is none.
    [[nodiscard]] Q_INVOKABLE int rowToActOn(int rowOnLine, qreal line, qreal introductionEnd, qreal viewBottom) const;
    // The list moved (or was made): once it has stood still for a moment, placeDue asks the list
    // for its place.
    Q_INVOKABLE void viewMoved();
    // The place to come back to: the range on the reading line; over the introduction, the chapter
    // alone.
    Q_INVOKABLE void keepPlace(int rowOnLine, qreal readingLine, qreal introductionEnd);
    // The arrows under the last range; a disabled arrow does nothing.
    Q_INVOKABLE void goToPreviousChapter();
    Q_INVOKABLE void goToNextChapter();

signals:
    void chapterNumberChanged();
    void stateChanged();
    // Only when loading or the chapter's presence flips: the screen builds its list on them, and page
    // requests made while the list is built must not re-run that.
    void loadingChanged();
    // The list has stood still since it last moved: it answers with keepPlace.
    void placeDue();

private:
    void containerReady() override;
    void watch();
    void onStateChanged();
    // Asks for the next page when a wanted row has not been read yet; runs after the current
    // state change has been handled.
    void schedulePaging();
    void pageOnward();
    [[nodiscard]] const ChapterState *state() const;

    int m_chapterNumber = 0;
    bool m_firstFrameDrawn = false;
    bool m_wasLoading = true;
    bool m_hadChapter = false;
    bool m_shownMarked = false; // the start-up time stamp of the first card
    bool m_pagingScheduled = false;
    int m_wantedRow = -1;
    MemberWatch<ChapterProvider> m_holder;
    RangeListModel m_ranges;
    QTimer m_placeTimer;
};

} // namespace mirvale
