import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The note form about one range, shown as a modal dialog on the root navigator.
Item {
    id: form

    required property int rangeId
    readonly property lightTheme theme: AppServices.theme
    // While the range's draft is put back into the fields, their changes are not a new draft.
    property bool restoring: false

    function sendNote() {
        if (!model.loading)
            model.send(emailField.text, nameField.text, noteField.text)
    }
    function keepDraft() {
        if (!restoring)
            model.keepDraft(nameField.text, emailField.text, noteField.text)
    }
    function restoreDraft() {
        const name = model.draftName
        const email = model.draftEmail
        const note = model.draftNote
        restoring = true
        nameField.input.text = name
        emailField.input.text = email
        noteField.input.text = note
        noteField.input.cursorPosition = note.length
        restoring = false
    }
    // Ctrl+Enter sends from anywhere in the form, the note's own lines included.
    function sendsOn(event: KeyEvent): bool {
        return (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ControlModifier)
    }

    objectName: "rangeReporter"
    // The form takes the keys: Esc closes it, Tab goes to the first field.
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: AppServices.popBottomSheet()
    Keys.onTabPressed: nameField.input.forceActiveFocus()
    Keys.onBacktabPressed: noteField.input.forceActiveFocus()
    Keys.onPressed: event => {
        if (sendsOn(event)) {
            sendNote()
            event.accepted = true
        }
    }

    RangeReporterWatch {
        id: model

        // A 64-bit integer, a type qmllint 6.4 does not know.
        rangeId: form.rangeId // qmllint disable type
        onDraftChanged: form.restoreDraft()
        onNoteSent: {
            AppServices.popBottomSheet()
            AppServices.showToast(qsTr("Note_sent"))
        }
    }

    Rectangle {
        id: dialog

        objectName: "rangeReporterDialog"
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Add_note")
        anchors.centerIn: parent
        width: Math.min(560, form.width - 80)
        height: Math.min(content.implicitHeight + 32, form.height - 48)
        radius: 10
        color: form.theme.reading.sheet

        Flickable {
            objectName: "rangeReporterContent"
            anchors.fill: parent
            anchors.margins: 16
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: content

                width: parent.width
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true

                    Column {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            width: parent.width
                            text: qsTr("Add_note")
                            font.family: form.theme.headlineMedium.family
                            font.pixelSize: form.theme.headlineMedium.size
                            font.weight: Font.Bold
                            color: form.theme.form.ink
                        }
                        // Which range the note is about.
                        Text {
                            objectName: "reporterRangeTitle"
                            width: parent.width
                            visible: text.length > 0
                            text: model.rangeTitle
                            elide: Text.ElideRight
                            font.family: form.theme.bodyMedium.family
                            font.pixelSize: form.theme.bodyMedium.size
                            color: form.theme.bodyMedium.color
                        }
                    }
                    ToolButton {
                        id: topClose

                        objectName: "reporterCloseButton"
                        Accessible.name: qsTr("Close")
                        // Tab goes round the form: fields, send, close, this close, the fields again.
                        KeyNavigation.tab: nameField.input
                        KeyNavigation.backtab: bottomClose
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        implicitWidth: 46
                        implicitHeight: 46
                        onClicked: AppServices.popBottomSheet()
                        contentItem: AppIcon { name: "close"; size: 23; color: form.theme.form.ink }
                    }
                }

                Item { implicitHeight: 15 }

                Rectangle {
                    objectName: "reporterErrorBox"
                    visible: model.hasError
                    Layout.fillWidth: true
                    implicitHeight: errorText.implicitHeight + 16
                    radius: 5
                    color: form.theme.form.errorBox

                    Text {
                        id: errorText

                        objectName: "reporterErrorText"
                        anchors.fill: parent
                        anchors.margins: 8
                        text: model.error
                        wrapMode: Text.Wrap
                        color: form.theme.form.accentInk
                        font.family: form.theme.bodyMedium.family
                        font.pixelSize: form.theme.bodyMedium.size
                    }
                }

                Item { implicitHeight: 15 }

                NoteField {
                    id: nameField

                    objectName: "reporterName"
                    label: qsTr("Name")
                    next: emailField.input
                    previous: topClose
                }
                Item { implicitHeight: 15 }
                NoteField {
                    id: emailField

                    objectName: "reporterEmail"
                    label: qsTr("Email")
                    next: noteField.input
                    previous: nameField.input
                }
                Item { implicitHeight: 15 }
                NoteField {
                    id: noteField

                    objectName: "reporterNote"
                    label: qsTr("Note")
                    multiLine: true
                    next: save
                    previous: emailField.input
                }

                Item { implicitHeight: 60 }
                Rectangle { Layout.fillWidth: true; implicitHeight: 2; color: form.theme.form.divider }
                Item { implicitHeight: 5 }

                Item {
                    Layout.fillWidth: true
                    implicitHeight: 37

                    DotsLoading {
                        objectName: "reporterLoading"
                        anchors.centerIn: parent
                        visible: model.loading
                    }

                    // Anchored rather than laid out: a row layout hidden while sending did not always
                    // lay its buttons out again when shown.
                    Item {
                        id: buttons

                        objectName: "reporterButtons"
                        anchors.fill: parent
                        visible: !model.loading
                        opacity: 0

                        SequentialAnimation {
                            running: true
                            PauseAnimation { duration: 500 }
                            NumberAnimation { target: buttons; property: "opacity"; from: 0; to: 1; duration: 300 }
                        }

                        Button {
                            id: bottomClose

                            objectName: "reporterClose"
                            KeyNavigation.tab: topClose
                            KeyNavigation.backtab: save
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            anchors.left: parent.left
                            anchors.leftMargin: 30
                            anchors.verticalCenter: parent.verticalCenter
                            flat: true
                            implicitHeight: 37
                            text: model.upperCaseText("Close")
                            Material.foreground: form.theme.primaryColor
                            onClicked: AppServices.popBottomSheet()
                        }
                        Button {
                            id: save

                            objectName: "reporterSave"
                            KeyNavigation.tab: bottomClose
                            KeyNavigation.backtab: noteField.input
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            anchors.right: parent.right
                            anchors.rightMargin: 30
                            anchors.verticalCenter: parent.verticalCenter
                            implicitHeight: 37
                            highlighted: true
                            text: model.upperCaseText("Save")
                            // A plain filled shape: the style's own raised background draws its shadow
                            // with a shader effect, and the software renderer then draws no button at all.
                            background: Rectangle {
                                implicitWidth: 64
                                implicitHeight: 37
                                radius: 4
                                color: save.down ? Qt.darker(form.theme.primaryColor, 1.15)
                                                 : save.hovered ? Qt.lighter(form.theme.primaryColor, 1.08)
                                                                : form.theme.primaryColor
                            }
                            onClicked: form.sendNote()
                        }
                    }
                }
            }
        }
    }

    // A field with its label above an underline: 1 thick grey, 2 thick blue while focused. It fades in
    // while sliding down from half its height above its place.
    // qmllint disable unqualified
    component NoteField: ColumnLayout {
        id: field

        property string label
        property bool multiLine: false
        // Tab and Shift+Tab go on to these (in the note too, instead of typing a tab): the next
        // field's input or one of the form's buttons.
        property Item next: null
        property Item previous: null
        readonly property Item input: multiLine ? area : line
        readonly property string text: multiLine ? area.text : line.text
        readonly property bool focused: multiLine ? area.activeFocus : line.activeFocus

        Layout.fillWidth: true
        spacing: 0
        opacity: 0
        onTextChanged: form.keepDraft()
        // No binding on y: an animation does not remove one, and the field would jump back up
        // whenever its height changed (a new line of note, an error box above).
        transform: Translate { id: slide }

        ParallelAnimation {
            running: true
            NumberAnimation { target: field; property: "opacity"; from: 0; to: 1; duration: 300 }
            NumberAnimation { target: slide; property: "y"; from: -field.height / 2; to: 0; duration: 300 }
        }

        Text {
            objectName: field.objectName + "Label"
            text: field.label
            color: field.focused ? form.theme.form.fieldFocus : form.theme.input.labelColor
            font.family: form.theme.bodyMedium.family
            font.pixelSize: form.theme.bodyMedium.size
        }
        TextInput {
            id: line

            objectName: field.objectName + "Input"
            Accessible.name: field.label
            visible: !field.multiLine
            Layout.fillWidth: true
            topPadding: 20
            bottomPadding: 20
            color: form.theme.form.ink
            clip: true
            font.family: form.theme.bodyMedium.family
            font.pixelSize: form.theme.bodyMedium.size
            selectByMouse: true
            Keys.onPressed: event => {
                if (form.sendsOn(event)) {
                    form.sendNote()
                    event.accepted = true
                }
            }
            KeyNavigation.tab: field.next
            KeyNavigation.backtab: field.previous
        }
        // The note scrolls inside itself, so the dialog keeps its size and its buttons whatever is pasted.
        ScrollView {
            id: areaView

            readonly property real lineHeight: area.font.pixelSize * 1.4

            objectName: field.objectName + "Scroll"
            // The style's bars, with names for screen readers.
            ScrollBar.vertical: ScrollBar {
                parent: areaView
                x: areaView.mirrored ? 0 : areaView.width - width
                y: areaView.topPadding
                height: areaView.availableHeight
                active: areaView.ScrollBar.horizontal.active
                Accessible.name: qsTr("a11y_scroll_bar")
            }
            ScrollBar.horizontal: ScrollBar {
                parent: areaView
                x: areaView.leftPadding
                y: areaView.height - height
                width: areaView.availableWidth
                active: areaView.ScrollBar.vertical.active
                Accessible.name: qsTr("a11y_scroll_bar")
            }
            visible: field.multiLine
            Layout.fillWidth: true
            Layout.preferredHeight: 3 * lineHeight + 40
            contentWidth: availableWidth
            clip: true

            TextArea {
                id: area

                objectName: field.objectName + "Input"
                Accessible.name: field.label
                topPadding: 20
                bottomPadding: 20
                leftPadding: 0
                rightPadding: 0
                background: null
                wrapMode: TextEdit.Wrap
                color: form.theme.form.ink
                font.family: form.theme.bodyMedium.family
                font.pixelSize: form.theme.bodyMedium.size
                selectByMouse: true
                // The text edit takes Tab and Enter as text before any navigation: catch them first.
                Keys.priority: Keys.BeforeItem
                Keys.onPressed: event => {
                    if (form.sendsOn(event)) {
                        form.sendNote()
                        event.accepted = true
                    }
                }
                Keys.onTabPressed: event => {
                    if (field.next)
                        field.next.forceActiveFocus(Qt.TabFocusReason)
                }
                KeyNavigation.backtab: field.previous
                // The plain text, in the edit's own positions; the overflow is taken out where it
                // was typed or pasted.
                onTextChanged: {
                    const cut = model.cut(getText(0, length), cursorPosition)
                    if (cut.text.length < length)
                        remove(cut.cursor, cut.cursor + length - cut.text.length)
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: field.focused ? 2 : 1
            color: field.focused ? form.theme.form.fieldFocus : form.theme.input.labelColor
        }
        Text {
            objectName: field.objectName + "Count"
            visible: field.multiLine
            Layout.fillWidth: true
            Layout.topMargin: 4
            horizontalAlignment: Text.AlignRight
            text: model.noteCount(area.length)
            color: form.theme.bodySmall.color
            font.family: form.theme.bodySmall.family
            font.pixelSize: form.theme.bodySmall.size
        }
    }
    // qmllint enable unqualified
}
