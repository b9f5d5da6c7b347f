import QtQuick
import Mirvale

// The root navigator: the master page with sheets and dialogs opened above it.
Item {
    id: navigator

    required property Component home

    objectName: "rootNavigator"

    function pushRoute(route) {
        sheetComponent.createObject(sheets, {
            "routeId": route.id,
            "pageUrl": route.pageUrl,
            "pageProperties": route.pageProperties,
            "barrierDismissible": route.barrierDismissible,
            "barrierColor": route.barrierColor,
            "returnFocus": navigator.Window.activeFocusItem
        })
    }

    function popRoute(route) {
        for (let i = sheets.children.length - 1; i >= 0; --i) {
            const sheet = sheets.children[i]
            if (sheet.routeId === route.id) {
                sheet.visible = false
                // The focus goes back where it was before the sheet opened.
                if (sheet.returnFocus)
                    sheet.returnFocus.forceActiveFocus()
                sheet.destroy()
                return
            }
        }
    }

    Connections {
        target: AppServices.navigation

        function onPushRequested(to, route) {
            if (to === navigator)
                navigator.pushRoute(route)
        }
        function onPopRequested(to, route) {
            if (to === navigator)
                navigator.popRoute(route)
        }
    }

    Component.onCompleted: AppServices.attachRootNavigator(navigator)

    Loader {
        objectName: "rootHome"
        anchors.fill: parent
        sourceComponent: navigator.home
    }

    Item {
        id: sheets

        anchors.fill: parent
    }

    Component {
        id: sheetComponent

        SheetHost {}
    }

    // One sheet: a modal barrier and the sheet's own component, which places itself in the window.
    component SheetHost: Item {
        id: host

        required property int routeId
        required property url pageUrl
        required property var pageProperties
        required property bool barrierDismissible
        required property color barrierColor
        // What had the focus when the sheet opened.
        property Item returnFocus: null

        objectName: "sheet"
        anchors.fill: parent

        // The focus stays within the topmost sheet while it is open: Tab past its last control (or
        // Shift+Tab past its first) goes round to the other end.
        property Item lastInside: null

        Connections {
            target: host.Window.window
            enabled: host.visible && host.parent && host.parent.children[host.parent.children.length - 1] === host

            function onActiveFocusItemChanged() {
                const now = host.Window.activeFocusItem
                if (!now || FocusChain.holds(host, now))
                    host.lastInside = now
                else
                    FocusChain.returnInside(host, host.lastInside, now)
            }
        }

        Rectangle {
            id: barrier

            objectName: "sheetBarrier"
            anchors.fill: parent
            color: host.barrierColor
            opacity: 0
            Component.onCompleted: opacity = 1

            Behavior on opacity {
                NumberAnimation { duration: 200 }
            }

            // The barrier is what the sheet leaves uncovered: a click there closes the sheet.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onClicked: mouse => {
                    const sheet = content.item
                    const p = sheet ? mapToItem(sheet, mouse.x, mouse.y) : null
                    if (host.barrierDismissible && !(sheet && sheet.childAt(p.x, p.y)))
                        AppServices.popBottomSheet()
                }
                onWheel: wheel => wheel.accepted = true
            }
        }

        Loader {
            id: content

            objectName: "sheetContent"
            anchors.fill: parent
            focus: true
            Component.onCompleted: setSource(host.pageUrl, host.pageProperties)
            onLoaded: {
                ScreenReaderAnnouncer.sayOpened(item)
                // A sheet that places the focus itself keeps its choice; another gets it on its first control.
                if (!FocusChain.holds(host, Window.activeFocusItem))
                    FocusChain.moveWithin(host, null, true)
            }
        }
    }
}
