/*
 * Holds the more menu's table of entries, translates it for QML and carries out the chosen entry.
 * choose() turns an index into an action and hands it to run(), except for settings, which waits
 * in m_pending until menuClosed() takes it up. run() starts a coroutine through fireAndForget for
 * the action. These coroutines take the container and their own copies of the arguments, not this
 * object, so they need nothing from the menu once started. A web page or mail program that does
 * not open is reported by a toast.
 */
#include "features/enterpretations/presentation/components/menu/more_menu_actions.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/platform/url_opener.h"
#include "core/services/context_service.h"
#include "core/services/asset_bundle.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "core/utils/helpers.h"
#include "features/enterpretations/presentation/components/reading/reading_actions.h"
#include "features/enterpretations/presentation/components/menu/web_addresses.h"
#include "features/settings/presentation/screens/settings_bottom_sheet.h"
#include "features/study/presentation/providers/study_provider.h"

#include <QDebug>

namespace mirvale {

namespace {

const char *const kShareTextKey = "share_text";
const char *const kAboutSheet = "AboutSheet";
const char *const kBookmarksSheet = "BookmarksSheet";
const char *const kStudySheet = "StudySheet";
const char *const kLinkFailedKey = "Link_open_failed";
const char *const kMailFailedKey = "Mail_open_failed";

// Kept out of the coroutine bodies (g++ 12 mishandles literals inside them).
void tellNotOpened(Container &container, const char *key, const QString &after = {})
{
    const QString text = container.read(localizationProvider).translate(QString::fromLatin1(key));
    container.read(contextServiceProvider).showToast(text + after);
}

// The address is taken by value so that the coroutine owns it; a reference to the caller's
// temporary would dangle after the first suspension.
QCoro::Task<> openAddress(Container *container, QString address)
{
    bool opened = false;
    try {
        // Only UrlOpenerError is caught, so another kind of exception leaves the task.
        opened = co_await Helpers::openUrl(*container, std::move(address));
    } catch (const UrlOpenerError &) {
        // No browser could be started: said below like a declined address.
    }
    if (!opened)
        tellNotOpened(*container, kLinkFailedKey);
}

QCoro::Task<> shareApp(Container *container, QSizeF size, QString text)
{
    co_await ReadingActions::shareAndConfirm(container, size, std::move(text));
}

QCoro::Task<> sendEmail(Container *container)
{
    // For a mailto URL, path() is the address without the scheme, so the toast still tells the
    // user where to write.
    if (!co_await Helpers::sendEmail(*container))
        tellNotOpened(*container, kMailFailedKey, Helpers::contactMailUrl().path());
}

QCoro::Task<> showSheet(Container *container, QUrl url)
{
    co_await container->read(navigationServiceProvider).showSheet(std::move(url));
}

QCoro::Task<> openSettings(Container *container) { co_await SettingsBottomSheet::show(*container); }

QString what(const char *text) { return QString::fromUtf8(text); }

} // namespace

MoreMenuActions::MoreMenuActions(QObject *parent)
    : ContainerElement(parent)
{
}

MoreMenuActions::MoreMenuActions(Container *container, QObject *parent)
    : ContainerElement(parent)
{
    setContainer(container);
}

// Titles read before the container came are bare keys; the signal makes QML read entryMaps()
// again, now translated.
void MoreMenuActions::containerReady() { emit entriesChanged(); }

const QList<MoreMenuActions::Entry> &MoreMenuActions::entries()
{
    // Built on the first call and shared afterwards. The order is both what the menu shows and
    // what choose() indexes, so a row and its action move together. A row has either an icon or an
    // image, and imageWidth is 0 for the icon rows.
    static const QList<Entry> list{
        {"Homepage", "home", nullptr, 0, Action::homepage},
        {"settings", "settings", nullptr, 0, Action::settings},
        {"about_app", "info", nullptr, 0, Action::about},
        {"about_tessaro", nullptr, "assets/images/tessaro.png", 24, Action::ownerAbout},
        {"tessaro_website", nullptr, "assets/images/tessaro.png", 24, Action::ownerWebsite},
        {"download", "download", nullptr, 0, Action::download},
        {"share_app", "share", nullptr, 0, Action::shareApp},
        {"developer", nullptr, "assets/svg/kelvory_icon_black.svg", 25, Action::developer},
        {"Contact_us", "mail", nullptr, 0, Action::contact},
        {"bookmarks", "bookmark_border", nullptr, 0, Action::bookmarks},
        {"study_notes", "edit_note", nullptr, 0, Action::studyNotes},
    };
    return list;
}

QString MoreMenuActions::addressOf(Action action)
{
    // There is no default branch, so a compiler that warns about switches can point out an action
    // added to the enum but not handled here.
    switch (action) {
    case Action::homepage:
    case Action::download: return WebAddresses::productSite();
    case Action::ownerAbout: return WebAddresses::ownerAboutPage();
    case Action::ownerWebsite: return WebAddresses::ownerArabicHome();
    case Action::developer: return WebAddresses::developerSite();
    case Action::settings:
    case Action::about:
    case Action::shareApp:
    case Action::contact:
    case Action::bookmarks:
    case Action::studyNotes: break;
    }
    return {};
}

QString MoreMenuActions::shareAppText(const QString &translatedShareText)
{
    // The full stop is added here, so a translation that already ends in one would show two.
    return translatedShareText + QStringLiteral(".\r\n") + WebAddresses::productSite();
}

QVariantList MoreMenuActions::entryMaps() const
{
    QVariantList maps;
    for (const Entry &entry : entries()) {
        const QString key = QString::fromLatin1(entry.titleKey);
        const QString title = container() ? container()->read(localizationProvider).translate(key) : key;
        // An asset path is a plain file path, so fromLocalFile is needed to make a file URL of it;
        // an entry without an image gets an empty URL.
        const QUrl image =
            entry.image ? QUrl::fromLocalFile(AssetBundle::path(QString::fromLatin1(entry.image))) : QUrl();
        maps << QVariantMap{{QStringLiteral("title"), title},
                            {QStringLiteral("icon"), entry.icon ? QString::fromLatin1(entry.icon) : QString()},
                            {QStringLiteral("image"), image},
                            {QStringLiteral("imageWidth"), entry.imageWidth}};
    }
    return maps;
}

void MoreMenuActions::setWindowSize(QSizeF size)
{
    // The size is kept for the share action, which passes it on. An equal size is dropped so that
    // bindings are not woken for nothing.
    if (size == m_windowSize)
        return;
    m_windowSize = size;
    emit windowSizeChanged();
}

void MoreMenuActions::choose(int index)
{
    // The index comes from QML, and QList::at() requires a valid one, so a wrong index is logged
    // and ignored.
    if (index < 0 || index >= entries().size()) {
        qCWarning(lcNavigation) << "MoreMenuActions: no menu entry" << index;
        return;
    }
    const Action action = entries().at(index).action;
    if (action == Action::settings) {
        // The sheet must not open while the menu's list is still closing.
        m_pending = action;
        // waitingForClose() reads m_pending, so the signal has to follow the assignment.
        emit waitingForCloseChanged();
        return;
    }
    run(action);
}

void MoreMenuActions::menuClosed()
{
    if (!m_pending)
        return;
    // Copied and cleared before run(), so a second menuClosed() finds nothing pending and the
    // sheet is not opened twice.
    const Action action = *m_pending;
    m_pending.reset();
    emit waitingForCloseChanged();
    run(action);
}

void MoreMenuActions::menuOpening()
{
    if (container())
        container()->read(studyShelfProvider).prefetch();
}

void MoreMenuActions::run(Action action)
{
    // openSettingsSheet() and openSheet() use the container without testing it and rely on this
    // check.
    if (!container())
        return;
    switch (action) {
    case Action::settings: openSettingsSheet(); return;
    case Action::about: openSheet(kAboutSheet, "Opening the about sheet"); return;
    case Action::bookmarks: openSheet(kBookmarksSheet, "Opening the bookmarks"); return;
    case Action::studyNotes: openSheet(kStudySheet, "Opening the study list"); return;
    case Action::shareApp: {
        const QString text =
            shareAppText(container()->read(localizationProvider).translate(QString::fromLatin1(kShareTextKey)));
        fireAndForget(shareApp(container(), m_windowSize, text), what("Sharing the product's address"));
        return;
    }
    case Action::contact: fireAndForget(sendEmail(container()), what("Writing to the maintainers")); return;
    // These differ only in their address. An action added to this group needs its case in
    // addressOf() too, or an empty address would be opened.
    case Action::homepage:
    case Action::ownerAbout:
    case Action::ownerWebsite:
    case Action::download:
    case Action::developer:
        fireAndForget(openAddress(container(), addressOf(action)), what("Opening a web page"));
        return;
    }
}

void MoreMenuActions::openSettingsSheet()
{
    fireAndForget(openSettings(container()), what("Opening the settings sheet"));
}

void MoreMenuActions::openSheet(const char *typeName, const char *description)
{
    // The component URL is resolved before the task starts, so the coroutine owns a QUrl and does
    // not depend on typeName.
    const QUrl url = container()->read(navigationServiceProvider).router().componentUrl(QString::fromLatin1(typeName));
    fireAndForget(showSheet(container(), url), what(description));
}

} // namespace mirvale
