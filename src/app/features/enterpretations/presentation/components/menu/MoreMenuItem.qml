import QtQuick
import Mirvale

// One entry of the more menu: its icon (a glyph or an image), a gap of 7, then the label.
Item {
    id: item

    required property string title
    property string icon: ""
    property url image: ""
    property real imageWidth: 24
    readonly property lightTheme theme: AppServices.theme

    objectName: "moreMenuItem"
    implicitWidth: iconSlot.width + 7 + label.implicitWidth
    implicitHeight: 48

    Item {
        id: iconSlot

        anchors.verticalCenter: parent.verticalCenter
        width: item.icon.length > 0 ? 24 : item.imageWidth
        height: 24

        AppIcon {
            anchors.centerIn: parent
            visible: item.icon.length > 0
            name: item.icon
            size: 24
            color: item.theme.titleSmall.color
        }

        Image {
            objectName: "moreMenuItemImage"
            anchors.fill: parent
            visible: item.icon.length === 0
            source: item.image
            sourceSize.width: 2 * item.imageWidth
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
    }

    Text {
        id: label

        anchors.left: iconSlot.right
        anchors.leftMargin: 7
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: item.title
        font: item.theme.titleSmall.font
        color: item.theme.titleSmall.color
        elide: Text.ElideRight
    }
}
