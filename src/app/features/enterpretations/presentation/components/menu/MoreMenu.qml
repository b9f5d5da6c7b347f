import QtQuick
import QtQuick.Controls
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The title bar's overflow button and its pop-up list, built anew at each opening.
ShellIconButton {
    id: button

    objectName: "moreMenuButton"
    iconName: "more_vert"
    splashRadius: 23

    MoreMenuActions {
        id: actions

        windowSize: AppServices.windowSize
    }

    onClicked: {
        actions.menuOpening()
        const menu = menuComponent.createObject(button)
        menu.open()
    }

    // qmllint disable unqualified
    Component {
        id: menuComponent

        Menu {
            id: menu

            objectName: "moreMenu"
            // A pop-up is no Item: its title is what its menu announces itself as.
            title: qsTr("a11y_menu")
            x: button.width - width
            y: button.height
            width: 230
            topPadding: 8
            bottomPadding: 8

            background: Item {
                implicitWidth: 230

                // A soft shadow under the list.
                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 2
                    anchors.leftMargin: -1
                    anchors.rightMargin: -1
                    anchors.bottomMargin: -3
                    radius: 6
                    color: AppServices.theme.shell.menuShadow
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: AppServices.theme.shell.menu
                }
            }

            // Runs what waited for the list to go (the settings sheet), then drops the list.
            onClosed: {
                actions.menuClosed()
                menu.destroy()
            }

            Instantiator {
                model: actions.entries
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)

                delegate: MenuItem {
                    id: entry

                    required property var modelData
                    required property int index

                    objectName: "moreMenuEntry" + (index + 1)
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData.title
                    height: 48
                    leftPadding: 16
                    rightPadding: 16
                    contentItem: MoreMenuItem {
                        title: entry.modelData.title
                        icon: entry.modelData.icon
                        image: entry.modelData.image
                        imageWidth: entry.modelData.imageWidth
                    }
                    onTriggered: actions.choose(index)
                }
            }
        }
    }
    // qmllint enable unqualified
}
