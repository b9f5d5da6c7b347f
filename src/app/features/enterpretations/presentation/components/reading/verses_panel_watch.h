#pragma once

#include "core/container/container_element.h"
#include "core/container/member_watch.h"
#include "core/container/container.h"
#include "features/enterpretations/data/models/verse.h"
#include "features/enterpretations/presentation/components/reading/verse_layout.h"
#include "features/enterpretations/presentation/providers/verses_provider.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace mirvale {

class AudioPlayerProvider;

// The recited verse's background, and its text colour (invalid: the paragraph's own).
struct VerseHighlightColors
{
    QColor background = QColor(255, 255, 0);
    QColor ink;
};

// What a verses panel shows for one range: the invocation line rule, the verse paragraph with the
// recited verse highlighted, and the play/stop button's state. A panel opened by going to a verse
// briefly spotlights that verse with the same highlight, fading as `spotlightStrength` falls to 0.
class VersesPanelWatch : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 rangeId READ rangeId WRITE setRangeId NOTIFY rangeIdChanged FINAL)
    Q_PROPERTY(double fontPixelSize READ fontPixelSize WRITE setFontPixelSize NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsInvocation READ showsInvocation NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString paragraph READ paragraph NOTIFY contentChanged FINAL)
    Q_PROPERTY(int verseCount READ verseCount NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool playing READ playing NOTIFY contentChanged FINAL)
    // The range is about to be recited: its first verse's file is on its way, nothing plays yet.
    Q_PROPERTY(bool waiting READ waiting NOTIFY contentChanged FINAL)
    // How long a click on a verse waits to be sure it is no double-click (which selects a word).
    Q_PROPERTY(int doubleClickMs READ doubleClickMs CONSTANT FINAL)
    // The verse of this range being recited (0: none).
    Q_PROPERTY(int recitedVerse READ recitedVerse NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString invocation READ invocation CONSTANT FINAL)
    Q_PROPERTY(int spotlightVerse READ spotlightVerse WRITE setSpotlightVerse NOTIFY spotlightChanged FINAL)
    Q_PROPERTY(double spotlightStrength READ spotlightStrength WRITE setSpotlightStrength NOTIFY spotlightChanged FINAL)
    // The spotlit verse waits for the range's verses to be read.
    Q_PROPERTY(bool spotlightPending READ spotlightPending NOTIFY spotlightChanged FINAL)
    // A search result's query, marked wherever it occurs in the verses (SearchHighlight).
    Q_PROPERTY(QString matchQuery READ matchQuery WRITE setMatchQuery NOTIFY contentChanged FINAL)
    // The theme's highlight, and the text colour on it (invalid: the paragraph's own).
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY contentChanged FINAL)
    Q_PROPERTY(QColor highlightInk READ highlightInk WRITE setHighlightInk NOTIFY contentChanged FINAL)
public:
    // A verse shown on the highlight at a strength from 1 (the full highlight) down to 0 (none).
    struct Spotlight
    {
        qint64 order = 0;
        double strength = 0;
    };

    explicit VersesPanelWatch(QObject *parent = nullptr);

    // "بِسْمِ اللَّهِ الرَّحْمَنِ الرَّحِيمِ"
    [[nodiscard]] static QString invocation();
    // Shown above a range that starts a chapter other than 1 and 9.
    [[nodiscard]] static bool showsInvocationFor(const QList<Verse> &verses);
    // One right-to-left paragraph: each verse, then its number in Arabic-Indic digits, bound to the
    // verse's last word so that it never starts a line; the verse whose order is highlightedOrder on
    // the highlight with its number, the spotlit one on the same colour at the spotlight's strength.
    // Sizes are whole pixels: the rich-text engine ignores a fractional pixel size.
    [[nodiscard]] static QString paragraphFor(const QList<Verse> &verses, qint64 highlightedOrder, double fontPixelSize,
                                              Spotlight spotlight, const VerseHighlightColors &colors = {},
                                              const QString &matchQuery = {});
    [[nodiscard]] static QString paragraphFor(const QList<Verse> &verses, qint64 highlightedOrder, double fontPixelSize)
    {
        return paragraphFor(verses, highlightedOrder, fontPixelSize, Spotlight{});
    }

    [[nodiscard]] qint64 rangeId() const { return m_rangeId; }
    void setRangeId(qint64 rangeId);
    [[nodiscard]] double fontPixelSize() const { return m_fontPixelSize; }
    void setFontPixelSize(double size);
    [[nodiscard]] bool showsInvocation() const;
    [[nodiscard]] QString paragraph() const;
    [[nodiscard]] int verseCount() const;
    [[nodiscard]] bool playing() const;
    [[nodiscard]] int spotlightVerse() const { return m_spotlightVerse; }
    void setSpotlightVerse(int order);
    [[nodiscard]] double spotlightStrength() const { return m_spotlightStrength; }
    void setSpotlightStrength(double strength);
    [[nodiscard]] bool spotlightPending() const { return m_spotlightPending; }
    [[nodiscard]] QString matchQuery() const { return m_matchQuery; }
    void setMatchQuery(const QString &query);
    [[nodiscard]] QColor highlightColor() const { return m_highlight.background; }
    void setHighlightColor(const QColor &color);
    [[nodiscard]] QColor highlightInk() const { return m_highlight.ink; }
    void setHighlightInk(const QColor &color);

    [[nodiscard]] bool waiting() const;
    [[nodiscard]] int recitedVerse() const;
    [[nodiscard]] static int doubleClickMs();

    // Pause when this range is playing, else play it.
    Q_INVOKABLE void toggle();
    // Recites the range from the verse whose order is given.
    Q_INVOKABLE void playFrom(int order);
    // The verse at a point of the paragraph laid out at width in font, as an order; 0 for none.
    Q_INVOKABLE int verseAt(qreal x, qreal y, qreal width, const QFont &font);
    // The box of the verse with that order in the paragraph laid out the same way.
    Q_INVOKABLE QRectF verseBounds(int order, qreal width, const QFont &font);
    // The verse `step` verses on from order (back when negative), kept within the range; the first
    // verse for no verse.
    [[nodiscard]] Q_INVOKABLE int neighbourVerse(int order, int step) const;

signals:
    void rangeIdChanged();
    void contentChanged();
    void spotlightChanged();
    // The spotlit verse is on screen at full strength; the view fades it from here.
    void spotlightStarted();

private:
    void containerReady() override;
    void watch();
    void versesChanged();
    // Starts a pending spotlight once the verses it names are there.
    void startSpotlight();
    [[nodiscard]] const QList<Verse> &verses() const;
    void layOut(qreal width, const QFont &font);

    qint64 m_rangeId = 0;
    double m_fontPixelSize = 20;
    QString m_matchQuery;
    MemberWatch<VersesProvider> m_verses;
    QPointer<AudioPlayerProvider> m_audio;
    int m_spotlightVerse = 0;
    double m_spotlightStrength = 0;
    bool m_spotlightPending = false;
    VerseHighlightColors m_highlight;
    VerseLayout m_layout;
};

} // namespace mirvale
