#pragma once

#include "core/container/container_element.h"
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QUrl>
#include <QVariantList>

#include <optional>

namespace mirvale {

class Container;

// The entries of the title bar's more menu and what each does. The menu only shows them.
class MoreMenuActions : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    // One map per entry, in order: title (translated), icon (glyph name or empty), image (asset URL
    // or empty), imageWidth.
    Q_PROPERTY(QVariantList entries READ entryMaps NOTIFY entriesChanged FINAL)
    Q_PROPERTY(QSizeF windowSize READ windowSize WRITE setWindowSize NOTIFY windowSizeChanged FINAL)
    Q_PROPERTY(bool waitingForClose READ waitingForClose NOTIFY waitingForCloseChanged FINAL)
public:
    enum class Action {
        homepage,
        settings,
        about,
        ownerAbout,
        ownerWebsite,
        download,
        shareApp,
        developer,
        contact,
        bookmarks,
        studyNotes
    };
    Q_ENUM(Action)

    struct Entry
    {
        const char *titleKey;
        const char *icon;  // a glyph of the menu's icon set, or null
        const char *image; // an asset under the data folder, or null
        qreal imageWidth;
        Action action;
    };

    explicit MoreMenuActions(QObject *parent = nullptr);
    // For tests: a container given directly instead of the QML engine's.
    explicit MoreMenuActions(Container *container, QObject *parent = nullptr);

    // The ten entries in menu order.
    [[nodiscard]] static const QList<Entry> &entries();
    // The address an entry opens in the browser, or an empty text for entries that open none.
    [[nodiscard]] static QString addressOf(Action action);
    // "share_text" translated, a full stop, CR LF, the product web site.
    [[nodiscard]] static QString shareAppText(const QString &translatedShareText);

    [[nodiscard]] QVariantList entryMaps() const;
    [[nodiscard]] QSizeF windowSize() const { return m_windowSize; }
    void setWindowSize(QSizeF size);
    // An entry was chosen whose action must wait until the menu has closed.
    [[nodiscard]] bool waitingForClose() const { return m_pending.has_value(); }

    // Runs entry `index` (0-based); the settings sheet waits for menuClosed().
    Q_INVOKABLE void choose(int index);
    // The menu's list has gone: runs an action that waited for it.
    Q_INVOKABLE void menuClosed();
    // The menu is opening: what its entries show is read ahead meanwhile.
    Q_INVOKABLE void menuOpening();

signals:
    void entriesChanged();
    void windowSizeChanged();
    void waitingForCloseChanged();

private:
    void containerReady() override;
    void run(Action action);
    // Through SettingsBottomSheet::show, as its own sheet (transparent barrier), when the program has it.
    void openSettingsSheet();
    // A sheet of the module's, by its type name.
    void openSheet(const char *typeName, const char *description);

    QSizeF m_windowSize;
    std::optional<Action> m_pending;
};

} // namespace mirvale
