#pragma once

#include "core/container/container.h"
#include "features/enterpretations/data/models/verse.h"
#include "features/enterpretations/presentation/providers/verses_provider.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace mirvale {

class AudioPlayerProvider;

// What a verses panel shows for one range: the invocation line rule, the verse paragraph with the
// recited verse highlighted, and the play/stop button's state.
class VersesPanelModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(qint64 rangeId READ rangeId WRITE setRangeId NOTIFY rangeIdChanged FINAL)
    Q_PROPERTY(double fontPixelSize READ fontPixelSize WRITE setFontPixelSize NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsInvocation READ showsInvocation NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString paragraph READ paragraph NOTIFY contentChanged FINAL)
    Q_PROPERTY(int verseCount READ verseCount NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool playing READ playing NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString invocation READ invocation CONSTANT FINAL)
public:
    explicit VersesPanelModel(QObject *parent = nullptr);
    ~VersesPanelModel() override;

    // "بِسْمِ اللَّهِ الرَّحْمَنِ الرَّحِيمِ"
    [[nodiscard]] static QString invocation();
    // Shown above a range that starts a chapter other than 1 and 9.
    [[nodiscard]] static bool showsInvocationFor(const QList<Verse> &verses);
    // One right-to-left paragraph: each verse, then its number in Arabic-Indic digits; the verse
    // whose order is highlightedOrder on the yellow highlight.
    [[nodiscard]] static QString paragraphFor(const QList<Verse> &verses, qint64 highlightedOrder, double fontPixelSize);

    [[nodiscard]] qint64 rangeId() const { return m_rangeId; }
    void setRangeId(qint64 rangeId);
    [[nodiscard]] double fontPixelSize() const { return m_fontPixelSize; }
    void setFontPixelSize(double size);
    [[nodiscard]] bool showsInvocation() const;
    [[nodiscard]] QString paragraph() const;
    [[nodiscard]] int verseCount() const;
    [[nodiscard]] bool playing() const;

    // Pause when this range is playing, else play it.
    Q_INVOKABLE void toggle();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void rangeIdChanged();
    void contentChanged();

private:
    void watch();
    [[nodiscard]] const QList<Verse> &verses() const;

    qint64 m_rangeId = 0;
    double m_fontPixelSize = 20;
    bool m_complete = false;
    Container *m_container = nullptr;
    WatchHandle<VersesProvider> m_verses;
    QPointer<AudioPlayerProvider> m_audio;
    QMetaObject::Connection m_versesConnection;
};

} // namespace mirvale
