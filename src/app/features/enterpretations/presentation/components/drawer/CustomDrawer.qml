import QtQuick
import QtQuick.Controls
import Mirvale

// The navigation drawer: a top strip with the window buttons that also moves the window, then the
// parts and the chapters in one scrolling list that follows the chapter being read.
Rectangle {
    id: drawer

    property bool scrollPending: true

    objectName: "customDrawer"
    color: AppServices.theme.shell.drawer

    DrawerController {
        id: drawerController

        onChapterNumberChanged: drawer.scheduleScroll()
    }

    // The scroll waits for the frame after the change, when the list has its new layout.
    function scheduleScroll() {
        scrollPending = true
        if (Window.window)
            Window.window.update()
    }

    function scrollToCurrentChapter() {
        scrollPending = false
        scrollAnimation.stop()
        scrollAnimation.to = drawerController.scrollTarget(Math.max(0, list.contentHeight - list.height))
        scrollAnimation.start()
    }

    Connections {
        target: drawer.Window.window
        enabled: drawer.scrollPending

        function onFrameSwapped() {
            drawer.scrollToCurrentChapter()
        }
    }

    // Scrolls the list just enough for `row` to show whole.
    function reveal(row: Item) {
        const top = row.mapToItem(list.contentItem, 0, 0).y
        scrollAnimation.stop()
        list.contentY = drawerController.revealTarget(top, row.height, list.contentY, list.height)
    }

    Component.onCompleted: scheduleScroll()

    Rectangle {
        id: strip

        objectName: "drawerTopStrip"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: windowButtons.implicitHeight + 16
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppServices.theme.shell.stripGlow }
            GradientStop { position: 0.5; color: AppServices.theme.shell.stripGlowMiddle }
            GradientStop { position: 1.0; color: AppServices.theme.shell.stripGlowEnd }
        }

        WindowDragArea {}

        WindowButtons {
            id: windowButtons

            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Flickable {
        id: list

        objectName: "drawerList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: strip.bottom
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            Accessible.name: qsTr("a11y_scroll_bar")
        }

        Column {
            id: column

            width: list.width

            PartsAccordion {
                width: column.width
                controller: drawerController
                onRowFocused: row => drawer.reveal(row)
            }

            ChaptersMenu {
                id: chapters

                width: column.width
                controller: drawerController
                viewTop: list.contentY - chapters.y
                viewHeight: list.height
                onRowFocused: row => drawer.reveal(row)
            }
        }
    }

    NumberAnimation {
        id: scrollAnimation

        objectName: "drawerScrollAnimation"
        target: list
        property: "contentY"
        duration: 300
        easing.type: Easing.InOutQuad
    }
}
