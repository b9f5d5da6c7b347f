#pragma once

#include "core/container/container_element.h"
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace mirvale {

class Container;

// The go-to-verse input's logic: the hint, reading a verse number out of what was typed, and opening
// the range that holds that verse of the chapter.
class GoToVerse : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int chapterNumber READ chapterNumber WRITE setChapterNumber NOTIFY chapterChanged FINAL)
    Q_PROPERTY(int versesCount READ versesCount WRITE setVersesCount NOTIFY chapterChanged FINAL)
    Q_PROPERTY(QString hint READ hint NOTIFY chapterChanged FINAL)
public:
    static constexpr const char *kHintKey = "Goto_aya";

    explicit GoToVerse(QObject *parent = nullptr);

    [[nodiscard]] int chapterNumber() const { return m_chapterNumber; }
    void setChapterNumber(int chapterNumber);
    [[nodiscard]] int versesCount() const { return m_versesCount; }
    void setVersesCount(int versesCount);
    [[nodiscard]] QString hint() const;

    // "<translation> (1-<versesCount>)".
    [[nodiscard]] static QString hintFor(const QString &translation, qint64 versesCount);
    // The first number in the text, Arabic-Indic and full-width digits (what a Chinese input method
    // types) read as ASCII ones; none when the text holds no digit or its first number does not fit
    // 64 bits.
    [[nodiscard]] static std::optional<qint64> verseNumberIn(const QString &text);

    // The "/range" argument for a verse: the range to open and the verse to spotlight in it.
    [[nodiscard]] static QVariantMap rangeArgument(qint64 rangeId, qint64 verse);

    // Enter or the button. A verse the chapter lacks opens nothing and says nothing.
    Q_INVOKABLE void goToRange(const QString &text);
    // The range id opened, or none.
    QCoro::Task<std::optional<qint64>> run(QString text);

signals:
    void chapterChanged();
    // After every goToRange: the range opened, or 0 when nothing was opened.
    void finished(int rangeId);

private:
    void containerReady() override;
    int m_chapterNumber = 0;
    int m_versesCount = 0;
};

} // namespace mirvale
