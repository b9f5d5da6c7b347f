/*
 * Supplies a share facility that copies the text to the clipboard, finishes without suspending and
 * ignores the anchor rectangle.
 */
#include "core/platform/share_facility.h"

#include <QClipboard>
#include <QGuiApplication>

#include <stdexcept>

namespace mirvale {

const Provider<ShareFacility> shareFacilityProvider {
    "shareFacilityProvider", [](Container &) { return std::make_shared<ClipboardShareFacility>(); }};

namespace {
void copyToClipboard(const QString &text)
{
    // The clipboard needs a GUI application; with a plain QCoreApplication, or none, this is null
    // and the share fails with an exception.
    QClipboard *clipboard
        = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        throw std::runtime_error("no clipboard: the program runs without a GUI application");
    clipboard->setText(text);
}
} // namespace

QCoro::Task<> ClipboardShareFacility::share(QString text, QRectF)
{
    copyToClipboard(text);
    co_return;
}

} // namespace mirvale
