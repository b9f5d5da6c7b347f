import QtQuick
import QtQuick.Controls
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// Toasts over the whole window: one at a time, faded in and out, never catching the pointer but on
// the toast's action, when it has one.
Item {
    id: toasts

    required property ToastController controller
    readonly property textStyle textStyle: AppServices.theme.bodyLarge

    objectName: "toastLayer"

    Repeater {
        // A new serial re-creates the delegate, so a new toast replaces the old one at once.
        model: toasts.controller && toasts.controller.serial > 0 ? [toasts.controller.serial] : []

        // qmllint disable unqualified
        delegate: Rectangle {
            id: toast

            property bool appeared: false
            readonly property string text: label.text

            objectName: "toast"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 120
            width: label.width + 16 + (action.visible ? action.width + 8 : 0)
            height: Math.max(label.height, action.visible ? action.height : 0) + 8
            radius: 10
            color: AppServices.theme.shell.toast
            opacity: appeared && toasts.controller.shown ? 1 : 0
            visible: opacity > 0

            Behavior on opacity {
                NumberAnimation {
                    duration: toasts.controller.fadeMilliseconds
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.42, 0, 1, 1, 1, 1]
                }
            }

            Component.onCompleted: appeared = true

            Text {
                id: label

                x: 8
                y: 4
                width: Math.min(implicitWidth, toasts.width - 40 - 16)
                text: toasts.controller.text
                color: AppServices.theme.shell.toastInk
                font: toasts.textStyle.font
                lineHeightMode: Text.FixedHeight
                lineHeight: toasts.textStyle.lineHeightPixels
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            AbstractButton {
                id: action

                objectName: "toastAction"
                x: label.x + label.width + 8
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                enabled: toast.opacity > 0
                padding: 4
                text: toasts.controller.actionText
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: toasts.controller.act()

                contentItem: Text {
                    text: action.text
                    color: AppServices.theme.shell.toastInk
                    font.family: toasts.textStyle.font.family
                    font.pixelSize: toasts.textStyle.font.pixelSize
                    font.bold: true
                    font.underline: true
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
        // qmllint enable unqualified
    }
}
