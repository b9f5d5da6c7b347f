/*
 * Carries out the reading views' actions through services read from the container. The invokable
 * methods find the container from the QML engine and pass it to static versions, which can also be
 * called without an instance. Sharing and link opening are coroutines started with fireAndForget,
 * so their callers return without waiting for the result. Without a container the invokable
 * methods do nothing, and those with a result return false.
 */
#include "features/enterpretations/presentation/components/reading/reading_actions.h"
#include "route_names.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "core/utils/build_settings.h"
#include "core/utils/helpers.h"
#include "features/enterpretations/presentation/models/range_card.h"

#include <QDebug>
#include <QUrl>

namespace mirvale {

namespace {
QString shareWhat() { return QStringLiteral("Sharing a range"); }
QString openLinkWhat() { return QStringLiteral("Opening a link of a commentary text"); }
QString shareKey() { return QStringLiteral("share_text"); }
QString linkCopiedKey() { return QString::fromLatin1(ReadingActions::kLinkCopiedKey); }

// Takes the address by value: the coroutine's frame then owns the text while it is suspended,
// after openLink() has returned. The container is a plain pointer and has to outlive the task.
QCoro::Task<> openAddress(Container *container, QString address)
{
    co_await Helpers::openUrl(*container, std::move(address));
}

} // namespace

ReadingActions::ReadingActions(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

// The QML engine takes ownership of the singleton returned here.
ReadingActions *ReadingActions::create(QQmlEngine *qmlEngine, QJSEngine *) { return new ReadingActions(qmlEngine); }

Container *ReadingActions::container() const { return Container::of(m_engine); }

QString ReadingActions::shareTextFor(Container &container, qint64 rangeId)
{
    return RangeCard::shareText(container.read(localizationProvider).translate(shareKey()),
                                BuildSettings::productSite(), rangeId);
}

QCoro::Task<> ReadingActions::shareRange(Container *container, qint64 rangeId, QSizeF windowSize)
{
    // The text is composed before the first suspension, so the wait inside concerns the sharing
    // alone.
    co_await shareAndConfirm(container, windowSize, shareTextFor(*container, rangeId));
}

QCoro::Task<> ReadingActions::shareAndConfirm(Container *container, QSizeF windowSize, QString text)
{
    co_await Helpers::shareText(*container, windowSize, std::move(text));
    // Translated and shown after the awaited share has finished, so the toast does not run ahead
    // of it.
    container->read(contextServiceProvider).showToast(container->read(localizationProvider).translate(linkCopiedKey()));
}

void ReadingActions::share(qint64 rangeId, QSizeF windowSize)
{
    if (Container *c = container())
        fireAndForget(shareRange(c, rangeId, windowSize), shareWhat());
}

// The one place that opens the note form.
bool ReadingActions::openNoteForm(Container &container, qint64 rangeId)
{
    NavigationService &navigation = container.read(navigationServiceProvider);
    const QUrl form = navigation.router().componentUrl(QString::fromLatin1(kNoteFormType));
    // An empty address means that the router has no component of that type; false tells the caller
    // that no sheet was opened.
    if (form.isEmpty())
        return false;
    navigation.openSheet(form, {{QStringLiteral("rangeId"), rangeId}});
    return true;
}

bool ReadingActions::openNoteForm(qint64 rangeId)
{
    Container *c = container();
    return c && openNoteForm(*c, rangeId);
}

void ReadingActions::openRange(qint64 rangeId)
{
    if (Container *c = container())
        c->read(navigationServiceProvider).open(routes::range, rangeId);
}

// Strict parsing turns malformed links away, and a relative link fails for want of a scheme. A
// mailto address keeps its target in the path and has no host, so it is tested by path, the web
// schemes by host.
bool ReadingActions::opensExternally(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// True means that the link was handed on, not that it opened. The text is trimmed again for
// opening because opensExternally() judged the trimmed form.
bool ReadingActions::openLink(Container &container, const QString &link)
{
    if (!opensExternally(link)) {
        qCDebug(lcReading).noquote() << QStringLiteral("A commentary link that opens nothing: ") + link;
        return false;
    }
    // Whether the browser took it is the opener's affair; nothing is shown either way.
    fireAndForget(openAddress(&container, link.trimmed()), openLinkWhat());
    return true;
}

bool ReadingActions::openLink(const QString &link)
{
    Container *c = container();
    return c && openLink(*c, link);
}

} // namespace mirvale
