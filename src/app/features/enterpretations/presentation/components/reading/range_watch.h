#pragma once

#include "core/container/container_element.h"
#include "core/container/member_watch.h"
#include "core/container/container.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/enterpretations/presentation/providers/range_provider.h"

#include <QObject>
#include <QQmlEngine>

namespace mirvale {

// A range page's hold on its RangeProvider: the range as a card, its chapter's title button and the
// neighbour arrows. Changing rangeId watches the new range's holder and lets the old one go.
class RangeWatch : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rangeId READ rangeId WRITE setRangeId NOTIFY rangeIdChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasRange READ hasRange NOTIFY stateChanged FINAL)
    Q_PROPERTY(mirvale::RangeCard range READ range NOTIFY stateChanged FINAL)
    Q_PROPERTY(int chapterNumber READ chapterNumber NOTIFY stateChanged FINAL)
    Q_PROPERTY(int versesCount READ versesCount NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString chapterTitle READ chapterTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool showsArrows READ showsArrows NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasPrevRange READ hasPrevRange NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasNextRange READ hasNextRange NOTIFY stateChanged FINAL)
public:
    explicit RangeWatch(QObject *parent = nullptr);

    [[nodiscard]] int rangeId() const { return m_rangeId; }
    void setRangeId(int rangeId);
    [[nodiscard]] bool loading() const;
    [[nodiscard]] bool failed() const;
    // The range has been read; its neighbours may still be missing.
    [[nodiscard]] bool hasRange() const;
    // An empty card until the range is read.
    [[nodiscard]] RangeCard range() const { return m_card; }
    [[nodiscard]] int chapterNumber() const;
    [[nodiscard]] int versesCount() const;
    [[nodiscard]] QString chapterTitle() const;
    // The arrows show once the chapter's ranges have been read.
    [[nodiscard]] bool showsArrows() const;
    [[nodiscard]] bool hasPrevRange() const { return m_holder && m_holder->hasPrevRange(); }
    [[nodiscard]] bool hasNextRange() const { return m_holder && m_holder->hasNextRange(); }
    Q_INVOKABLE int prevRangeId() const { return m_holder ? int(m_holder->getPrevRangeId()) : 0; }
    Q_INVOKABLE int nextRangeId() const { return m_holder ? int(m_holder->getNextRangeId()) : 0; }
    [[nodiscard]] RangeProvider *holder() const { return m_holder.get(); }

    // The step after a frame: once the range is read, its chapter is the one being read.
    Q_INVOKABLE void syncChapterNumber();
    // The title button: the whole chapter above this page.
    Q_INVOKABLE void openChapter();
    // After a failure: reads again what is missing, the range or its neighbours.
    Q_INVOKABLE void retry();

signals:
    void rangeIdChanged();
    void stateChanged();
    void loadingChanged();

private:
    void containerReady() override;
    void watch();
    void onStateChanged();
    [[nodiscard]] const RangeState *state() const;

    int m_rangeId = 0;
    bool m_wasLoading = true;
    MemberWatch<RangeProvider> m_holder;
    RangeCard m_card;
};

} // namespace mirvale
