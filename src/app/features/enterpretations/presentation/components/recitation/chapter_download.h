#pragma once

#include "core/container/holder_base.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>
#include <QUrl>

namespace mirvale {

class Container;

// "Download this chapter's recitation": fetches every verse file of the chapter into the recitation
// cache, one after another. Verses already kept count at once, so a download that was cancelled or cut
// off goes on where it stopped. A verse missing on the server (or no audio) is passed over and counted;
// a network failure or a full disk stops the download, and a cancel ends the verse on its way at once.
class ChapterDownload : public HolderBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int chapterNumber READ chapterNumber WRITE setChapterNumber NOTIFY chapterNumberChanged FINAL)
    Q_PROPERTY(int versesCount READ versesCount WRITE setVersesCount NOTIFY versesCountChanged FINAL)
    Q_PROPERTY(int done READ done NOTIFY progressChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool finished READ finished NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY progressChanged FINAL)
    Q_PROPERTY(int missing READ missing NOTIFY progressChanged FINAL)
    Q_PROPERTY(QString labelKey READ labelKey NOTIFY progressChanged FINAL)
public:
    explicit ChapterDownload(QObject *parent = nullptr);

    [[nodiscard]] int chapterNumber() const { return m_chapterNumber; }
    void setChapterNumber(int chapterNumber);
    [[nodiscard]] int versesCount() const { return m_versesCount; }
    void setVersesCount(int count);
    [[nodiscard]] int done() const { return m_done; }
    [[nodiscard]] double progress() const { return m_versesCount > 0 ? double(m_done) / m_versesCount : 0; }
    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] bool finished() const { return m_versesCount > 0 && m_done == m_versesCount; }
    [[nodiscard]] bool failed() const { return m_failed; }
    // Verses of the last run that the server has no playable file for.
    [[nodiscard]] int missing() const { return m_missing; }
    // The key of the button's text: download, downloaded, or downloaded with verses missing (%1).
    [[nodiscard]] QString labelKey() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void cancel();
    // For tests and callers outside QML: runs to the end, a cancel or a failure.
    QCoro::Task<> run(Container &container);

signals:
    void chapterNumberChanged();
    void versesCountChanged();
    void progressChanged();

private:
    int m_chapterNumber = 0;
    int m_versesCount = 0;
    int m_done = 0;
    int m_missing = 0;
    bool m_running = false;
    bool m_failed = false;
    bool m_cancelled = false;
    Container *m_container = nullptr; // while a run goes on
    QUrl m_fetching;                  // the verse on its way
};

} // namespace mirvale
