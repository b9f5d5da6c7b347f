import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate): the lines that use one say so.

// The study list: every note and highlight, newest first or in the Quran's order, filtered by chapter
// and colour, with a search; a row opens its range.
Item {
    id: host

    readonly property lightTheme theme: AppServices.theme

    objectName: "studySheet"
    focus: true
    Component.onCompleted: {
        Study.refresh()
        forceActiveFocus()
    }

    Rectangle {
        id: panel

        objectName: "studyPanel"
        anchors.centerIn: parent
        width: Math.min(600, host.width - 40)
        height: Math.min(content.implicitHeight + list.contentHeight + 32, host.height - 40)
        radius: 10
        color: host.theme.reading.sheet

        ColumnLayout {
            id: content

            anchors.fill: parent
            anchors.margins: 16
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Text {
                    Layout.fillWidth: true
                    text: qsTr("study_notes")
                    color: host.theme.reading.sheetInk
                    font: host.theme.headlineSmall.withWeight(700).font
                }
                Switch {
                    objectName: "studyQuranOrder"
                    text: qsTr("Study_quran_order")
                    checked: Study.quranOrder
                    onToggled: Study.quranOrder = checked
                }
                ShellIconButton {
                    objectName: "studyClose"
                    iconName: "close"
                    iconColor: host.theme.reading.sheetInk
                    hoverColor: host.theme.reading.hover
                    rippleColor: host.theme.reading.ripple
                    onClicked: AppServices.popBottomSheet()
                }
            }

            TextField {
                objectName: "studySearch"
                Layout.fillWidth: true
                placeholderText: qsTr("Study_search")
                color: host.theme.reading.sheetInk
                font: host.theme.bodyMedium.font
                Accessible.name: qsTr("Study_search")
                onTextEdited: Study.search = text
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                ComboBox {
                    id: chapterFilter

                    objectName: "studyChapterFilter"
                    Layout.fillWidth: true
                    model: Study.chapterChoices
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: Study.chapterIndex
                    font: host.theme.bodyMedium.font
                    Accessible.name: qsTr("Study_chapter_filter")
                    onActivated: Study.chapter = currentValue
                }
                ComboBox {
                    id: colourFilter

                    objectName: "studyColourFilter"
                    Layout.fillWidth: true
                    model: Study.colourChoices
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: Study.colourIndex
                    font: host.theme.bodyMedium.font
                    Accessible.name: qsTr("Study_colour_filter")
                    onActivated: Study.colour = currentValue
                }
            }

            Text {
                objectName: "studyEmpty"
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                visible: Study.loaded && Study.count === 0
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Study_empty")
                color: host.theme.reading.sheetInk
                font: host.theme.bodyMedium.font
            }

            ListView {
                id: list

                objectName: "studyList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 6
                boundsBehavior: Flickable.StopAtBounds
                reuseItems: true
                model: Study.rows

                ScrollBar.vertical: ScrollBar {}

                // qmllint disable unqualified
                delegate: AbstractButton {
                    id: row

                    required property var modelData
                    // A highlight's own note, under its quote.
                    readonly property bool hasNote: row.modelData.kind === "highlight" && (row.modelData.note ?? "") !== ""

                    objectName: "studyRow"
                    width: ListView.view.width
                    implicitHeight: texts.implicitHeight + 16
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: row.modelData.title + " " + row.modelData.text + (row.hasNote ? " " + row.modelData.note : "")
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: {
                        const chapter = row.modelData.chapterNumber
                        const verse = row.modelData.fromVerse
                        const highlight = row.modelData.id
                        AppServices.popBottomSheet()
                        Study.open(chapter, verse, highlight)
                    }

                    background: Rectangle {
                        radius: 6
                        color: row.hovered ? host.theme.reading.hover : "transparent"
                    }

                    contentItem: Item {}

                    Column {
                        id: texts

                        x: 8
                        y: 8
                        width: row.width - 16
                        spacing: 2

                        Text {
                            objectName: "studyRowTitle"
                            width: parent.width
                            text: row.modelData.title
                            color: host.theme.primaryColor
                            font: host.theme.bodyMedium.withWeight(700).font
                        }
                        Text {
                            objectName: "studyRowText"
                            width: parent.width
                            text: row.modelData.text
                            color: host.theme.reading.sheetInk
                            font: host.theme.bodyMedium.font
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "studyRowNote"
                            width: parent.width
                            visible: row.hasNote
                            text: row.hasNote ? row.modelData.note : ""
                            textFormat: Text.PlainText
                            color: host.theme.reading.sheetInk
                            font: host.theme.bodyMedium.font
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "studyRowChanged"
                            width: parent.width
                            visible: row.modelData.quoteGone === true
                            text: qsTr("Study_quote_changed")
                            color: host.theme.reading.sheetInk
                            font: host.theme.bodyMedium.font
                        }
                    }

                    // A highlight's colour beside its title.
                    Rectangle {
                        objectName: "studyRowColour"
                        visible: row.modelData.kind === "highlight"
                        x: row.width - width - 8
                        y: 10
                        width: 14
                        height: 14
                        radius: 7
                        color: host.theme.reading.studyHighlights[Math.max(0, row.modelData.colour)]
                        border.color: host.theme.reading.sheetInk
                        border.width: 1
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
