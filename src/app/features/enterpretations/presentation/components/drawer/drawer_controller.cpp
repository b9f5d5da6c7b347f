/*
 * Supplies the navigation drawer's row texts and scroll positions, and turns a chosen chapter or
 * part into a navigation that replaces the page stack. Row texts come from the static drawer
 * tables and pass through the script or localization provider; without a container the table's own
 * text or key is returned. containerReady ties the providers' signals to this object's, so that
 * bound properties are read again. A chapter goes straight to its route, while a part is first
 * resolved to the id of the range it starts in.
 */
#include "features/enterpretations/presentation/components/drawer/drawer_controller.h"
#include "route_names.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/data/drawer_tables.h"
#include "features/enterpretations/presentation/providers/chapter_number_provider.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QDebug>

#include <exception>

namespace mirvale {

namespace {

void logFailedLookup(int part, const char *what)
{
    // noquote leaves out the quotation marks that QDebug otherwise puts round a QString.
    qCWarning(lcNavigation).noquote()
        << QStringLiteral("The start of part %1 was not found: %2").arg(part).arg(QString::fromUtf8(what));
}

// Takes the container and not the controller, so nothing here touches the drawer once the lookup
// has suspended.
QCoro::Task<> openPartTask(Container *container, int part)
{
    const std::optional<qint64> rangeId =
        co_await DrawerController::partRangeId(&container->read(rangeRepositoryProvider), part);
    if (!rangeId)
        co_return;
    co_await container->read(navigationServiceProvider).pushNamedAndRemoveAll(routes::range, *rangeId);
}

QCoro::Task<> openChapterTask(Container *container, int chapterNumber)
{
    co_await container->read(navigationServiceProvider).pushNamedAndRemoveAll(routes::chapter, chapterNumber);
}

} // namespace

DrawerController::DrawerController(QObject *parent)
    : ContainerElement(parent)
{
}

void DrawerController::containerReady()
{
    // Held in a QPointer: chapterNumber() falls back to the initial chapter both before this point
    // and after the notifier is destroyed.
    m_chapterNumber = &container()->read(chapterNumberProvider);
    connect(m_chapterNumber, &ChapterNumberNotifier::valueChanged, this, &DrawerController::chapterNumberChanged);
    connect(&container()->read(scriptProvider), &ScriptNotifier::stateChanged, this, &DrawerController::textsChanged);
    // Bindings evaluated before the container came hold the fallback chapter and unconverted
    // texts; the two signals make them read again.
    emit chapterNumberChanged();
    emit textsChanged();
}

int DrawerController::chapterNumber() const
{
    return m_chapterNumber ? m_chapterNumber->value() : ChapterNumberNotifier::kInitialChapter;
}
int DrawerController::chapterCount() { return DrawerTables::kChapterCount; }
int DrawerController::partCount() { return DrawerTables::kPartCount; }

qreal DrawerController::scrollTarget(qreal maxScrollExtent) const
{
    return DrawerTables::scrollOffset(chapterNumber(), maxScrollExtent);
}

qreal DrawerController::revealTarget(qreal top, qreal height, qreal contentY, qreal viewHeight)
{
    // A row above the view, or one too tall to fit, is aligned by its top: top 50 with contentY
    // 100 gives 50.
    if (top < contentY || height > viewHeight)
        return top;
    // The row ends below the view, so the two bottom edges are made to meet. With top 480, height
    // 40, contentY 100 and viewHeight 400, the row's end at 520 passes 500, and the result is 120.
    if (top + height > contentY + viewHeight)
        return top + height - viewHeight;
    return contentY;
}

QString DrawerController::chapterRowHtml(int chapterNumber) const
{
    Container *c = container();
    const QString html = DrawerTables::chapterRowHtml(chapterNumber);
    return c ? c->read(scriptProvider).html(html) : html;
}
QString DrawerController::chapterRowPrefix(int chapterNumber) const
{
    Container *c = container();
    const QString prefix = DrawerTables::chapterRowPrefix(chapterNumber);
    return c ? c->read(scriptProvider).text(prefix) : prefix;
}

QStringList DrawerController::chapterRowHtmls() const
{
    QStringList rows;
    for (int n = 1; n <= DrawerTables::kChapterCount; ++n)
        rows.append(chapterRowHtml(n));
    return rows;
}

QStringList DrawerController::chapterRowPrefixes() const
{
    QStringList rows;
    for (int n = 1; n <= DrawerTables::kChapterCount; ++n)
        rows.append(chapterRowPrefix(n));
    return rows;
}

QStringList DrawerController::partTitles() const
{
    QStringList rows;
    for (int p = 1; p <= DrawerTables::kPartCount; ++p)
        rows.append(partTitle(p));
    return rows;
}
QString DrawerController::arabicName(int chapterNumber) const
{
    return DrawerTables::chapterName(chapterNumber).arabic;
}

QString DrawerController::partTitle(int part) const
{
    const QString key = DrawerTables::partTitleKey(part);
    Container *c = container();
    return c ? c->read(localizationProvider).translate(key) : key;
}

void DrawerController::openChapter(int chapterNumber)
{
    if (!container())
        return;
    fireAndForget(openChapterTask(container(), chapterNumber), QStringLiteral("Opening a chapter from the drawer"));
}

void DrawerController::openPart(int part)
{
    if (!container())
        return;
    fireAndForget(openPartTask(container(), part), QStringLiteral("Opening a part from the drawer"));
}

// Holds the repository by raw pointer across the await, so it must outlive the task. A
// std::exception from either step is logged and becomes an empty result.
QCoro::Task<std::optional<qint64>> DrawerController::partRangeId(RangeRepository *repository, int part)
{
    // The table lookup has its own try with an early return, so the repository is not asked for
    // the placeholder 0, 0 when partStart throws.
    DrawerTables::PartStart start{0, 0};
    try {
        start = DrawerTables::partStart(part);
    } catch (const std::exception &e) {
        logFailedLookup(part, e.what());
        co_return std::nullopt;
    }
    // Declared outside the try so that it is still empty after a throw, and the one co_return
    // serves both outcomes.
    std::optional<qint64> rangeId;
    try {
        rangeId = co_await repository->getVerseRangeId(start.chapter, start.verse);
    } catch (const std::exception &e) {
        // Nothing is shown: the page stack stays as it was.
        logFailedLookup(part, e.what());
    }
    co_return rangeId;
}

} // namespace mirvale
