import QtQuick
import QtQuick.Controls
import Mirvale

// Close, maximise or restore, minimise: the window's own buttons.
Rectangle {
    id: buttons

    objectName: "windowButtons"
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    color: AppServices.theme.shell.windowButtons
    radius: 12

    WindowButtonsState {
        id: windowState
    }

    Row {
        id: row

        WindowButton {
            objectName: "closeButton"
            iconName: "close"
            tooltip: qsTr("window_close")
            danger: true
            onClicked: windowState.close()
        }
        WindowButton {
            objectName: "maximizeButton"
            iconName: windowState.middleIcon
            tooltip: qsTr(windowState.middleTooltipKey)
            onClicked: windowState.toggleMaximized()
        }
        WindowButton {
            objectName: "minimizeButton"
            iconName: "remove"
            tooltip: qsTr("window_minimize")
            onClicked: windowState.minimize()
        }
    }

    component WindowButton: ShellIconButton {
        id: windowButton

        property string tooltip
        property bool danger: false

        label: tooltip

        iconSize: 16
        iconColor: AppServices.theme.shell.drawerInk
        hoverColor: danger ? AppServices.theme.shell.closeHover : AppServices.theme.shell.barHover
        ToolTip.text: tooltip
        ToolTip.delay: 500
        ToolTip.visible: hovered && tooltip.length > 0
    }
}
