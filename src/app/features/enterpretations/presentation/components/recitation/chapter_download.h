#pragma once

#include "core/container/holder_base.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>

namespace mirvale {

class Container;

// "Download this chapter's recitation": fetches every verse file of the chapter into the recitation
// cache, one after another. Verses already kept count at once, so a download that was cancelled or cut
// off goes on where it stopped. A verse missing on the server is passed over; a network failure stops
// the download.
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
    bool m_running = false;
    bool m_failed = false;
    bool m_cancelled = false;
};

} // namespace mirvale
