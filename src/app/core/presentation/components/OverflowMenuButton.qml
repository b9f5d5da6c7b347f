import QtQuick
import Mirvale

// The title bar's overflow button; the menu behind it belongs to MoreMenu.
ShellIconButton {
    objectName: "moreMenuButton"
    iconName: "more_vert"
}
