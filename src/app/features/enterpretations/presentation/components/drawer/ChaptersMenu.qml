import QtQuick
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The "Sura" header and one row per chapter; the chapter being read is marked in amber. Tab reaches
// the chapter being read; the arrows move from row to row.
Column {
    id: menu

    required property DrawerController controller
    readonly property lightTheme theme: AppServices.theme
    // The part of the menu in the drawer's view, in the menu's own coordinates.
    property real viewTop: 0
    property real viewHeight: height
    readonly property real rowHeight: 51
    readonly property real headerHeight: 48
    // The row Tab comes back to: the one the arrows last went to, else the chapter being read.
    property int keyRow: 0
    readonly property int tabRow: keyRow > 0 ? keyRow : controller.chapterNumber

    // A row took the keyboard's focus: the drawer keeps it in view.
    signal rowFocused(Item row)

    // Gives the keyboard's focus to chapter n's row, making it first if it was not yet near the view.
    function focusChapter(n: int) {
        const place = places.itemAt(n - 1)
        if (!place)
            return
        place.made = true
        const row = place.children[0].item
        if (row)
            row.forceActiveFocus(Qt.TabFocusReason)
    }

    Connections {
        target: menu.controller

        function onChapterNumberChanged() {
            menu.keyRow = 0
        }
    }

    objectName: "chaptersMenu"
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Sura")

    Rectangle {
        objectName: "chaptersHeader"
        width: menu.width
        height: menu.headerHeight
        color: menu.theme.shell.drawer

        Text {
            x: 8
            y: 24
            width: parent.width - 16
            text: qsTr("Sura")
            color: menu.theme.shell.drawerInk
            font: menu.theme.titleMedium.withWeight(700).font
        }
    }

    // Every chapter has its place from the start, so the list's height and scroll offsets are final;
    // a place makes its row when it first comes near the view, and keeps it.
    Repeater {
        id: places

        model: menu.controller.chapterCount

        // qmllint disable unqualified
        Item {
            id: place

            required property int index
            // From the row's number, not its y, which the column sets only after every place exists.
            readonly property real rowTop: menu.headerHeight + index * menu.rowHeight
            readonly property bool near: rowTop + menu.rowHeight > menu.viewTop - menu.rowHeight * 4
                                         && rowTop < menu.viewTop + menu.viewHeight + menu.rowHeight * 4
            property bool made: false

            objectName: "chapterPlace" + (index + 1)
            width: menu.width
            height: menu.rowHeight
            onNearChanged: if (near) made = true
            Component.onCompleted: made = near

            Loader {
                id: row

                width: place.width
                active: place.made
                sourceComponent: DrawerRow {
                    id: chapterRow

                    readonly property int chapterNumber: place.index + 1
                    readonly property bool current: chapterNumber === menu.controller.chapterNumber
                    readonly property string label: menu.controller.chapterRowPrefixes[chapterNumber - 1]
                    readonly property string arabicName: menu.controller.arabicName(chapterNumber)

                    objectName: "chapterRow" + chapterNumber
                    Accessible.name: label.replace(/ - $/, "")
                    Accessible.description: current ? qsTr("a11y_current_chapter") : ""
                    Accessible.selectable: true
                    Accessible.selected: current
                    // One height for every row, whatever a name's glyphs ask for, so that a chapter's
                    // offset in the list is known before its row is made.
                    height: menu.rowHeight
                    color: current ? menu.theme.primaryColor : menu.theme.shell.drawer

                    contentItem: Text {
                        objectName: "chapterRowText"
                        text: menu.controller.chapterRowHtmls[chapterRow.chapterNumber - 1]
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        verticalAlignment: Text.AlignVCenter
                        color: chapterRow.current ? menu.theme.reading.onPrimaryInk : menu.theme.shell.drawerInk
                        font: menu.theme.bodyMedium.withWeight(600).font
                        // The theme's line height, whatever the fallback fonts' own line spacing.
                        lineHeightMode: Text.FixedHeight
                        lineHeight: menu.theme.bodyMedium.lineHeightPixels
                    }

                    listRow: true
                    tabStop: chapterNumber === menu.tabRow
                    Keys.onUpPressed: menu.focusChapter(chapterNumber - 1)
                    Keys.onDownPressed: menu.focusChapter(chapterNumber + 1)
                    onActiveFocusChanged: if (activeFocus) {
                                              menu.keyRow = chapterNumber
                                              menu.rowFocused(chapterRow)
                                          }
                    onClicked: menu.controller.openChapter(chapterNumber)
                }
            }
        }
        // qmllint enable unqualified
    }
}
