#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>

namespace mirvale {

class Container;

// Where the reader was: a chapter and the verses of the range in view (0 when only the chapter is
// known). Stored by numbers, not by range id, so that it survives a content update.
struct ReadingPosition
{
    qint64 chapterNumber = 0;
    qint64 fromVerse = 0;
    qint64 toVerse = 0;

    bool operator==(const ReadingPosition &) const = default;
};

// The remembered reading place and the "continue reading" offer made at the start. The offer is made
// once, on the start page, for a place that still exists (its range, else its chapter, else none);
// it ends when dismissed, taken, or when the reader goes to another page. While it stands, the start
// page does not overwrite the remembered place.
class ResumeReading : public HolderBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Resume)
    QML_SINGLETON
    Q_PROPERTY(bool offered READ offered NOTIFY stateChanged FINAL)
    Q_PROPERTY(int chapterNumber READ chapterNumber NOTIFY stateChanged FINAL)
    Q_PROPERTY(int rangeId READ rangeId NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY stateChanged FINAL)
public:
    static constexpr const char *kChapterKey = "resume_chapter";
    static constexpr const char *kFromVerseKey = "resume_from_verse";
    static constexpr const char *kToVerseKey = "resume_to_verse";

    explicit ResumeReading(Container &container);
    // QML reads the container's one instance: `Resume.…`.
    static ResumeReading *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] bool offered() const { return m_offered; }
    [[nodiscard]] int chapterNumber() const { return int(m_offer.chapterNumber); }
    [[nodiscard]] int rangeId() const { return int(m_rangeId); }
    [[nodiscard]] ReadingPosition offer() const { return m_offer; }
    [[nodiscard]] QString text() const;
    [[nodiscard]] ReadingPosition stored() const;

    // The place now in view; ignored while the offer stands.
    Q_INVOKABLE void record(int chapterNumber, int fromVerse, int toVerse);
    QCoro::Task<> save(ReadingPosition position);
    Q_INVOKABLE void dismiss();
    // Goes to the offered place.
    Q_INVOKABLE void resume();
    // Checks the stored place against the content and makes the offer; done once at creation.
    QCoro::Task<> prepare();

private:
    void setOffer(ReadingPosition offer, qint64 rangeId);

    Container &m_container;
    int m_homeRouteId = 0;
    bool m_offered = false;
    bool m_ended = false;
    ReadingPosition m_offer;
    qint64 m_rangeId = 0;
    ReadingPosition m_last;
};

extern const Provider<ResumeReading> resumeReadingProvider;

} // namespace mirvale
