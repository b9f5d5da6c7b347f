import QtQuick
import QtQuick.Controls
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The ranges that match a search text: a header with their number, the range cards as the pages
// arrive, and the loading indicator until the last page has come back empty (or a line saying the
// search failed).
Item {
    id: screen

    required property string searchText
    readonly property alias watch: search
    // What a screen reader hears first on the page.
    readonly property string heading: qsTr("Search_results")
    readonly property lightTheme theme: AppServices.theme

    objectName: "searchScreen"

    SearchWatch {
        id: search

        query: screen.searchText
    }

    // The page's own scroll position; it goes with the page.
    ListView {
        id: list

        objectName: "searchList"
        anchors.fill: parent
        clip: true
        topMargin: 20
        bottomMargin: 20
        // Cards off screen are let go, so a long result list keeps only what is near the view.
        cacheBuffer: 800
        boundsBehavior: Flickable.StopAtBounds
        model: search.results

        function measured() { search.scrolled(contentY, originY, topMargin, bottomMargin, contentHeight, height) }
        onContentYChanged: measured()
        onContentHeightChanged: measured()
        onHeightChanged: measured()

        ScrollBar.vertical: ScrollBar {
            Accessible.name: qsTr("a11y_scroll_bar")
        }

        // qmllint disable unqualified
        header: Item {
            width: list.width
            height: headerBar.height + 20

            Rectangle {
                id: headerBar

                objectName: "searchHeader"
                x: 20
                width: parent.width - 40
                height: headerTitle.implicitHeight + 20
                radius: 10
                color: screen.theme.primaryColor

                Text {
                    id: headerTitle

                    objectName: "searchHeaderTitle"
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Search_results")
                    color: screen.theme.onPrimaryColor
                    font: screen.theme.bodyMedium.font
                    lineHeight: 1.2
                }

                Text {
                    objectName: "searchHeaderCount"
                    // Its name changes when the results come: a screen reader says how many.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("a11y_search_count").arg(search.count)
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(search.count)
                    color: screen.theme.onPrimaryColor
                    font: screen.theme.bodyMedium.font
                    lineHeight: 1.2
                }
            }
        }
        // qmllint enable unqualified

        delegate: Item {
            id: row

            required property rangeCard range

            objectName: "searchResultCardSlot"
            width: ListView.view.width
            height: card.implicitHeight + 16

            RangeDetails {
                id: card

                x: 20
                width: parent.width - 40
                range: row.range
            }
        }

        // qmllint disable unqualified
        footer: Item {
            width: list.width
            height: search.failed ? failure.implicitHeight : search.isEnd ? 0 : more.implicitHeight

            DotsLoading {
                id: more

                objectName: "searchLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !search.isEnd && !search.failed
            }

            // A read that failed says so in place of the loading indicator, with a way to try again.
            ErrorRetry {
                id: failure

                objectName: "searchFailed"
                width: parent.width
                visible: search.failed
                textKey: "Search_failed"
                onRetryClicked: search.retry()
            }
        }
        // qmllint enable unqualified
    }
}
