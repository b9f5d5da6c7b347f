import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The title bar: leading control, centred title, search and the more menu. The whole bar moves the
// window when dragged and maximises or restores it on a double click.
Rectangle {
    id: bar

    property Component leading: null
    property Component title: null
    // The query of the results page below the bar; empty on other pages.
    property string pageQuery
    readonly property lightTheme theme: AppServices.theme
    readonly property screenConfig screenConfig: AppServices.screenConfig
    readonly property alias search: search
    readonly property real searchPadding: screenConfig.isTablet ? 8 : 1

    function focusSearchField() {
        if (searchSlot.item)
            (searchSlot.item as Item).forceActiveFocus()
    }

    objectName: "customAppBar"
    implicitHeight: screenConfig.appBarHeight
    color: theme.appBarColor

    AppBarSearch {
        id: search

        pageQuery: bar.pageQuery
    }

    WindowDragArea {}

    Item {
        id: leadingSlot

        anchors.left: parent.left
        height: parent.height
        width: leadingLoader.item ? 56 : 0

        Loader {
            id: leadingLoader

            objectName: "appBarLeading"
            anchors.centerIn: parent
            sourceComponent: search.searchMode ? null : bar.leading
        }
    }

    Row {
        id: actions

        anchors.right: parent.right
        height: parent.height

        Item {
            width: searchButton.width + 2 * bar.searchPadding
            height: parent.height

            ShellIconButton {
                id: searchButton

                objectName: "searchButton"
                anchors.centerIn: parent
                iconName: "search"
                onClicked: {
                    if (search.searchMode)
                        search.submit()
                    else
                        search.searchMode = true
                }
            }
        }

        Item {
            visible: !search.searchMode
            width: visible ? moreMenu.width + 16 : 0
            height: parent.height

            Loader {
                id: moreMenu

                objectName: "moreMenuSlot"
                anchors.centerIn: parent
                source: AppServices.componentUrl("MoreMenu", AppServices.componentUrl("OverflowMenuButton"))
            }
        }

        Item {
            visible: search.searchMode
            width: visible ? closeButton.width + 16 : 0
            height: parent.height

            ShellIconButton {
                id: closeButton

                objectName: "closeSearchButton"
                anchors.centerIn: parent
                iconName: "close"
                onClicked: search.searchMode = false
            }
        }
    }

    // The title area between the leading control and the actions; the title itself is centred on the
    // bar as long as it fits.
    Item {
        id: titleArea

        objectName: "appBarTitleArea"
        anchors.left: leadingSlot.right
        anchors.right: actions.left
        anchors.leftMargin: leadingLoader.item ? 0 : 16
        height: parent.height

        Loader {
            id: titleLoader

            objectName: "appBarTitle"
            active: !search.searchMode
            sourceComponent: bar.title
            anchors.verticalCenter: parent.verticalCenter
            // Centred on the whole bar, kept inside the title area, 16 from its leading edge.
            x: {
                const w = item ? item.implicitWidth + 16 : 0
                const centred = (bar.width - w) / 2 - titleArea.x
                return Math.max(0, Math.min(centred, titleArea.width - w)) + 16
            }
        }

        Loader {
            id: searchSlot

            objectName: "searchFieldSlot"
            active: search.searchMode
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 8
            anchors.rightMargin: 8

            // qmllint disable unqualified
            sourceComponent: TextField {
                objectName: "searchField"
                Accessible.name: qsTr("Search")
                Accessible.description: qsTr("enter_search_text")
                text: search.text
                maximumLength: search.maxLength
                onTextEdited: search.text = text
                onAccepted: search.submit()
                Component.onCompleted: forceActiveFocus()
                color: bar.theme.onPrimaryColor
                font: bar.theme.titleMedium.font
                placeholderText: qsTr("Search") + ".."
                placeholderTextColor: bar.theme.onPrimaryColor
                selectByMouse: true
                EnterKey.type: Qt.EnterKeyGo
                Material.accent: bar.theme.onPrimaryColor
                leftPadding: 0
                rightPadding: 0
                topPadding: 6
                bottomPadding: 6
                verticalAlignment: TextInput.AlignVCenter
                background: Item {
                    implicitHeight: 36

                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: bar.theme.onPrimaryColor
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
