import QtQuick
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// Makes the Text it sits in selectable with the mouse: a drag selects, a double-click takes a word,
// Ctrl+C copies (AppShortcuts, through TextSelection). A read-only TextEdit with the Text's own text
// and layout lies under the Text's glyphs and draws the selection alone; it is made the first time
// the pointer comes over the text, so a card costs nothing more to show. It never takes the focus:
// the page's keys keep working while text is selected.
Item {
    id: host

    required property Text text
    // On the amber subject buttons.
    property bool overPrimary: false
    // A click that selects nothing is passed on as `clicked` (the Text is a button's label).
    property bool passesClicks: false
    readonly property lightTheme theme: AppServices.theme
    readonly property alias edit: loader.item

    // Where, in the Text's coordinates.
    signal clicked(point at)

    anchors.fill: parent
    // Painted before the Text, so the selection is under its glyphs.
    z: -1

    HoverHandler {
        onHoveredChanged: if (hovered)
                              loader.active = true
    }

    Loader {
        id: loader

        active: false

        // qmllint disable unqualified
        sourceComponent: TextEdit {
            id: edit

            readonly property real fixedLineHeight: host.text.lineHeightMode === Text.FixedHeight ? host.text.lineHeight : 0

            function fixLineHeight() {
                TextSelection.fixLineHeight(edit.textDocument, edit.fixedLineHeight)
                align()
            }

            // A plain Text sets each line at the top of its fixed height, the document at the bottom:
            // the edit moves up by the difference.
            function align() {
                edit.y = edit.textFormat === TextEdit.PlainText && edit.fixedLineHeight > 0
                        ? edit.topPadding - edit.positionToRectangle(0).y : 0
            }

            objectName: "selectableText"
            // The text it lies under is read already.
            Accessible.ignored: true
            width: host.text.width
            height: host.text.height
            readOnly: true
            selectByMouse: true
            activeFocusOnPress: false
            persistentSelection: true
            textFormat: host.text.textFormat === Text.RichText ? TextEdit.RichText : TextEdit.PlainText
            text: host.text.text
            font: host.text.font
            wrapMode: host.text.wrapMode
            horizontalAlignment: host.text.horizontalAlignment
            leftPadding: host.text.leftPadding
            rightPadding: host.text.rightPadding
            topPadding: host.text.topPadding
            bottomPadding: host.text.bottomPadding
            color: "transparent"
            selectedTextColor: "transparent"
            selectionColor: host.overPrimary ? host.theme.reading.selectionOnPrimary : host.theme.reading.selection
            onTextChanged: fixLineHeight()
            onFixedLineHeightChanged: fixLineHeight()
            onContentHeightChanged: align()
            Component.onCompleted: fixLineHeight()
            onSelectedTextChanged: TextSelection.selectionChanged(edit)

            TapHandler {
                enabled: host.passesClicks
                onTapped: if (edit.selectedText === "")
                              host.clicked(Qt.point(point.position.x, point.position.y + edit.y))
            }
        }
        // qmllint enable unqualified
    }
}
