#pragma once

#include "core/container/container_element.h"
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <optional>

namespace mirvale {

class ChapterNumberNotifier;
class Container;
class RangeRepository;

// What the navigation drawer does: it follows the chapter being read, and its two lists replace the
// content navigator's pages with a chapter or with the range in which a part begins.
class DrawerController : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int chapterNumber READ chapterNumber NOTIFY chapterNumberChanged FINAL)
    Q_PROPERTY(int chapterCount READ chapterCount CONSTANT FINAL)
    Q_PROPERTY(int partCount READ partCount CONSTANT FINAL)
    // The rows' texts in the reader's script, by chapter (part) number − 1.
    Q_PROPERTY(QStringList chapterRowHtmls READ chapterRowHtmls NOTIFY textsChanged FINAL)
    Q_PROPERTY(QStringList chapterRowPrefixes READ chapterRowPrefixes NOTIFY textsChanged FINAL)
    Q_PROPERTY(QStringList partTitles READ partTitles NOTIFY textsChanged FINAL)
public:
    explicit DrawerController(QObject *parent = nullptr);

    [[nodiscard]] int chapterNumber() const;
    [[nodiscard]] static int chapterCount();
    [[nodiscard]] static int partCount();

    // Where the list scrolls for the current chapter, stopped at the list's end.
    Q_INVOKABLE qreal scrollTarget(qreal maxScrollExtent) const;
    // Where the list scrolls so that a row from `top` to `top + height` shows whole, moving as
    // little as it can: the keyboard's row stays in view.
    Q_INVOKABLE static qreal revealTarget(qreal top, qreal height, qreal contentY, qreal viewHeight);
    Q_INVOKABLE QString chapterRowHtml(int chapterNumber) const;
    Q_INVOKABLE QString chapterRowPrefix(int chapterNumber) const;
    Q_INVOKABLE QString arabicName(int chapterNumber) const;
    // The translated row title of part p.
    Q_INVOKABLE QString partTitle(int part) const;
    [[nodiscard]] QStringList chapterRowHtmls() const;
    [[nodiscard]] QStringList chapterRowPrefixes() const;
    [[nodiscard]] QStringList partTitles() const;

    // Chapter n as the only page.
    Q_INVOKABLE void openChapter(int chapterNumber);
    // Looks up the range holding the part's first verse and makes it the only page; a failed
    // lookup changes nothing.
    Q_INVOKABLE void openPart(int part);

    // The range in which part p begins, or nothing when the lookup fails.
    static QCoro::Task<std::optional<qint64>> partRangeId(RangeRepository *repository, int part);

signals:
    void chapterNumberChanged();
    void textsChanged();

private:
    void containerReady() override;

    QPointer<ChapterNumberNotifier> m_chapterNumber;
};

} // namespace mirvale
