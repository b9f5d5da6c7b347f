import QtQuick
import QtQuick.Controls
import Mirvale

// The ranges that match a search text: a header with their number, the range cards as the pages
// arrive, and the loading indicator until the last page has come back empty.
Item {
    id: screen

    required property string searchText
    readonly property var theme: AppServices.theme

    objectName: "searchScreen"

    SearchWatch {
        id: search

        query: screen.searchText
    }

    // The page's own scroll position; it goes with the page.
    Flickable {
        id: list

        objectName: "searchList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        onContentYChanged: search.scrolled(contentY, Math.max(0, contentHeight - height))

        Column {
            id: content

            x: 20
            y: 20
            width: list.width - 40

            Rectangle {
                objectName: "searchHeader"
                width: parent.width
                height: headerRow.implicitHeight + 20
                radius: 10
                color: screen.theme.primaryColor

                Text {
                    id: headerTitle

                    objectName: "searchHeaderTitle"
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppServices.t("Search_results")
                    color: "white"
                    font: screen.theme.bodyMedium.font
                    lineHeight: 1.2
                }

                Text {
                    objectName: "searchHeaderCount"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(search.count)
                    color: "white"
                    font: screen.theme.bodyMedium.font
                    lineHeight: 1.2
                }

                Item {
                    id: headerRow

                    implicitHeight: headerTitle.implicitHeight
                }
            }

            Item {
                width: 1
                height: 20
            }

            Repeater {
                objectName: "searchResults"
                model: search.results

                Column {
                    id: entry

                    required property var range
                    required property int index

                    width: content.width

                    Loader {
                        objectName: "searchResultCardSlot"
                        width: parent.width
                        // The shared range card once the program has it; until then a plain stand-in.
                        Component.onCompleted: {
                            const card = AppServices.componentUrl("RangeDetails")
                            if (card.toString().length > 0)
                                setSource(card, { "range": entry.range })
                            else
                                setSource(AppServices.componentUrl("SearchResultCard"), { "range": entry.range })
                        }
                    }

                    Item {
                        width: 1
                        height: 16
                    }
                }
            }

            DotsLoading {
                objectName: "searchLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !search.isEnd
            }
        }
    }
}
