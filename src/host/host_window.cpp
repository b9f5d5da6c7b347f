#include "host_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QScreen>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <cstdio>
#include <limits>

#if defined(Q_OS_WIN)
#include "win32/theme_event_filter.h"
#include "win32/win32_host.h"
#else
#include <QIcon>
#endif

Q_LOGGING_CATEGORY(lcHost, "mirvale.host", QtWarningMsg)

namespace mirvale::host {

namespace {

void printError(const QString &line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); }

// A GPU renderer draws text with coloured subpixel edges unless told otherwise. On a screen that
// reports no subpixel layout (as the platform's own text rendering reads it) those edges are only
// colour fringes, and on a renderer without a GPU they triple the cost of every text pixel of every
// frame. Read once, when the process's first window is made; a choice of the user's stays.
void chooseTextAntialiasing(const QScreen *screen)
{
    static constexpr char kVariable[] = "QSG_DISTANCEFIELD_ANTIALIASING";
    if (!qEnvironmentVariableIsEmpty(kVariable) || !screen || !screen->handle())
        return;
    if (screen->handle()->subpixelAntialiasingTypeHint() == QPlatformScreen::Subpixel_None) {
        qputenv(kVariable, "gray");
        qCDebug(lcHost, "text drawn with grey antialiasing: the screen has no subpixel layout");
    }
}

} // namespace

bool HostView::event(QEvent *event)
{
    const bool handled = QQuickView::event(event);
    if (event->type() == QEvent::Close && event->isAccepted())
        emit closed();
    return handled;
}

QScreen *nearestScreen(QPoint point)
{
    QScreen *nearest = nullptr;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const qint64 dx = point.x() < area.left() ? area.left() - point.x()
            : point.x() > area.right()            ? point.x() - area.right()
                                                  : 0;
        const qint64 dy = point.y() < area.top() ? area.top() - point.y()
            : point.y() > area.bottom()          ? point.y() - area.bottom()
                                                 : 0;
        const qint64 distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    return nearest ? nearest : QGuiApplication::primaryScreen();
}

WindowRect placeWindow(QWindow &window, WindowRect units)
{
    QScreen *screen = nearestScreen(QPoint(units.x, units.y));
    // Qt derives a screen's device pixel ratio from its logical DPI (and QT_SCALE_FACTOR).
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const double dpi = kBaseDpi * ratio;
    const WindowRect physical = scaleToDpi(units, dpi);
    if (screen)
        window.setScreen(screen);
    // Qt keeps window geometry in whole device-independent pixels, which cannot hold every physical
    // rectangle (12 physical pixels are 9.6 at 125 %). The nearest one also marks the position as
    // chosen; the exact rectangle goes to the native window once it exists.
    window.setGeometry(QRect(qRound(physical.x / ratio), qRound(physical.y / ratio), qRound(physical.width / ratio),
                             qRound(physical.height / ratio)));
    window.create();
    if (QPlatformWindow *native = window.handle())
        native->setGeometry(QRect(physical.x, physical.y, physical.width, physical.height));
    qCDebug(lcHost, "window placed at %d,%d size %dx%d (%g DPI)", physical.x, physical.y, physical.width,
            physical.height, dpi);
    return physical;
}

HostWindow::HostWindow(EngineProject project, QObject *parent)
    : QObject(parent)
    , m_project(std::move(project))
{
}

HostWindow::~HostWindow() { close(); }

bool HostWindow::open(const QString &title, WindowRect units)
{
    close();
    m_error.clear();
    chooseTextAntialiasing(nearestScreen(QPoint(units.x, units.y)));
    m_view = std::make_unique<HostView>();
    m_view->setTitle(title);
    // The application's content always covers the whole window.
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    // A window the engine has not drawn into yet would show as an empty frame. It stays fully
    // transparent until the first frame: a hidden window gets no frames at all.
    m_view->setOpacity(0.0);
#if defined(Q_OS_WIN)
    m_themeFilter = std::make_unique<win32::ThemeEventFilter>();
    QCoreApplication::instance()->installNativeEventFilter(m_themeFilter.get());
    m_themeFilter->setCreating(true);
#else
    m_view->setIcon(QIcon(QStringLiteral(":/mirvale/host/mirvale.png")));
#endif
    placeWindow(*m_view, units);
#if defined(Q_OS_WIN)
    m_themeFilter->setCreating(false);
    const auto handle = reinterpret_cast<HWND>(m_view->winId());
    m_themeFilter->setWindow(handle);
    win32::applyWindowIcon(handle);
    win32::applyTitleBarTheme(handle);
#endif
    connect(m_view.get(), &HostView::closed, this, &HostWindow::onClosed);
    return onOpened();
}

bool HostWindow::onOpened()
{
    const auto fail = [this](const QString &reason) {
        m_error = QStringLiteral("Mirvale cannot open its main window: %1.").arg(reason);
        printError(m_error);
        return false;
    };
    if (!QFileInfo(m_project.dataFolder).isDir())
        return fail(
            QStringLiteral("the data folder \"%1\" is missing").arg(QDir::toNativeSeparators(m_project.dataFolder)));
    if (!m_library.load(m_project.applicationLibrary))
        return fail(m_library.errorString());

    // Argument strings stay alive in the project; no array at all when there are none.
    std::vector<const char *> arguments;
    arguments.reserve(m_project.entryArguments.size());
    for (const std::string &argument : m_project.entryArguments)
        arguments.push_back(argument.c_str());
    const QByteArray dataFolder = m_project.dataFolder.toUtf8();
    m_app = m_library.start()(m_view.get(), dataFolder.constData(), static_cast<int>(arguments.size()),
                              arguments.empty() ? nullptr : arguments.data());
    if (!m_app) {
        const auto errors = m_view->errors();
        for (const QQmlError &error : errors)
            printError(error.toString());
        return fail(QStringLiteral("the application's interface could not be loaded"));
    }
    connect(m_view->engine(), &QQmlEngine::quit, m_view.get(), &QWindow::close);

    connect(
        m_view.get(), &QQuickWindow::frameSwapped, this,
        [this] {
            qCDebug(lcHost, "first frame presented");
            reveal();
        },
        static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::SingleShotConnection));
    // The engine draws only into a window that is on screen: show it, still transparent.
    if (!m_view->isVisible())
        m_view->show();
    qCDebug(lcHost, "window shown, transparent until the first frame");
    m_view->requestUpdate();
    return true;
}

bool HostWindow::reveal()
{
    const bool wasRevealed = m_revealed;
    if (!m_view)
        return wasRevealed;
    m_view->setOpacity(1.0);
    if (!m_view->isVisible())
        m_view->show();
    m_revealed = true;
    qCDebug(lcHost, "window revealed");
    emit revealed();
    return wasRevealed;
}

void HostWindow::activate()
{
    if (!m_view)
        return;
    if (m_view->windowStates() & Qt::WindowMinimized)
        m_view->showNormal();
    m_view->raise();
    m_view->requestActivate();
    qCDebug(lcHost, "window brought to the front");
}

void HostWindow::onClosed()
{
    qCDebug(lcHost, "window closed");
    emit closed();
    if (m_exitOnClose) {
        // The entry point releases the view once the loop has ended: the application may still have
        // steps waiting on the loop, and they must never resume on a released view.
        QCoreApplication::exit(0);
        return;
    }
    // Not from inside the view's own event handler.
    QMetaObject::invokeMethod(this, &HostWindow::close, Qt::QueuedConnection);
}

void HostWindow::close()
{
#if defined(Q_OS_WIN)
    if (m_themeFilter) {
        QCoreApplication::instance()->removeNativeEventFilter(m_themeFilter.get());
        m_themeFilter.reset();
    }
#endif
    if (m_app) {
        m_library.stop()(m_app);
        m_app = nullptr;
    }
    m_view.reset();
    m_revealed = false;
}

} // namespace mirvale::host
