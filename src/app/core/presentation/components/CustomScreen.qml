import QtQuick
import QtQuick.Controls
import Mirvale

// A page of the content navigator: the title bar on top, the route's page below it. The back arrow
// shows when the navigator has a page below this one.
Rectangle {
    id: screen

    required property int routeId
    required property string routeName
    required property url pageUrl
    required property var pageProperties
    required property bool canPop
    // A full-screen dialog (the search results) closes with Esc.
    property bool dialog: false
    readonly property alias page: pageLoader.item
    readonly property alias appBar: appBar
    // The page on top takes the keyboard, unless a sheet or dialog is open over it.
    readonly property bool keyboardActive: visible && (AppServices.navigation ? AppServices.navigation.rootDepth : 1) < 2

    objectName: "customScreen"
    color: AppServices.theme.backgroundColor

    CustomAppBar {
        id: appBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        leading: screen.canPop ? backArrow : null
        title: titleText
        pageQuery: screen.pageProperties.searchText ?? ""
    }

    // The page's heading for screen readers; it draws nothing. After every navigation the focus lands
    // here, so a reader starts at the top of the new page.
    Item {
        id: heading

        objectName: "pageHeading"
        width: 1
        height: 1
        Accessible.role: Accessible.Heading
        Accessible.name: screen.page && screen.page.heading ? screen.page.heading : qsTr("Quran_tafsir") // qmllint disable type
        Accessible.focusable: true
    }
    // Once the page is in place: a page that replaces the whole stack is activated before it shows.
    StackView.onActivated: headingFocus.start()

    Timer {
        id: headingFocus

        interval: 0
        // Not while a sheet or dialog has the keyboard.
        onTriggered: if (screen.keyboardActive)
                         heading.forceActiveFocus()
    }

    Shortcut {
        sequences: KeyboardShortcuts.sequences("search")
        enabled: screen.keyboardActive
        onActivated: {
            if (appBar.search.searchMode)
                appBar.focusSearchField()
            else
                appBar.search.searchMode = true
        }
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("escape")
        enabled: screen.keyboardActive && (appBar.search.searchMode || (screen.dialog && screen.canPop))
        onActivated: {
            if (appBar.search.searchMode)
                appBar.search.searchMode = false
            else
                AppServices.pop()
        }
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("back")
        enabled: screen.keyboardActive && screen.canPop
        onActivated: AppServices.pop()
    }

    Loader {
        id: pageLoader

        objectName: "routePage"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        Component.onCompleted: setSource(screen.pageUrl, screen.pageProperties)
    }

    Component {
        id: backArrow

        ShellIconButton {
            objectName: "backButton"
            iconName: "arrow_back"
            onClicked: AppServices.pop()
        }
    }

    Component {
        id: titleText

        Text {
            objectName: "appBarTitleText"
            text: qsTr("Quran_tafsir")
            color: AppServices.theme.onPrimaryColor
            font: AppServices.theme.titleLarge.withSize(20).withWeight(700).font
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
}
