import QtQuick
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
    readonly property alias page: pageLoader.item
    readonly property alias appBar: appBar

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
            text: AppServices.t("Quran_tafsir")
            color: "white"
            font: AppServices.theme.titleLarge.withSize(20).withWeight(700).font
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
}
