import QtQuick
import QtQuick.Controls
import Mirvale

// Close, maximise or restore, minimise: the window's own buttons.
Rectangle {
    id: buttons

    objectName: "windowButtons"
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    color: Qt.rgba(1, 1, 1, 0.1)
    radius: 12

    WindowButtonsState {
        id: windowState
    }

    Row {
        id: row

        WindowButton {
            objectName: "closeButton"
            iconName: "close"
            tooltip: AppServices.t("window_close")
            danger: true
            onClicked: windowState.close()
        }
        WindowButton {
            objectName: "maximizeButton"
            iconName: windowState.middleIcon
            tooltip: AppServices.t(windowState.middleTooltipKey)
            onClicked: windowState.toggleMaximized()
        }
        WindowButton {
            objectName: "minimizeButton"
            iconName: "remove"
            tooltip: AppServices.t("window_minimize")
            onClicked: windowState.minimize()
        }
    }

    component WindowButton: ShellIconButton {
        id: windowButton

        property string tooltip
        property bool danger: false

        label: tooltip

        iconSize: 16
        iconColor: "white"
        hoverColor: danger ? Qt.rgba(1, 0, 0, 0.2) : Qt.rgba(1, 1, 1, 0.1)
        ToolTip.text: tooltip
        ToolTip.delay: 500
        ToolTip.visible: hovered && tooltip.length > 0
    }
}
