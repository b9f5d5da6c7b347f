import QtQuick
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The thirty parts (juz) in one expandable panel, collapsed when created. Choosing a part collapses
// the panel and opens the range in which the part begins.
Rectangle {
    id: accordion

    required property DrawerController controller
    property bool expanded: false
    // The part Tab comes back to: the one the arrows last went to.
    property int keyPart: 1
    readonly property lightTheme theme: AppServices.theme

    // A row took the keyboard's focus: the drawer keeps it in view.
    signal rowFocused(Item row)

    objectName: "partsAccordion"
    color: accordion.theme.shell.drawer
    implicitHeight: header.height + body.height
    clip: true

    DrawerRow {
        id: header

        objectName: "partsHeader"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Quran_juzs")
        Accessible.description: qsTr(accordion.expanded ? "a11y_expanded" : "a11y_collapsed")
        width: accordion.width
        height: 53
        topPadding: 0
        bottomPadding: 0
        leftPadding: 8
        rightPadding: 8

        // The title is anchored to the chevron by id, so this content is made at once, not deferred.
        contentItem: Item { // qmllint disable deferred-property-id
            Text {
                anchors.left: parent.left
                anchors.right: expandIcon.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Quran_juzs")
                color: accordion.theme.shell.drawerInk
                font: accordion.theme.titleMedium.withWeight(500).font
                elide: Text.ElideRight
            }

            // The expand chevron, drawn from two bars: shapes inside the scrolling list are not
            // kept inside its clip by the OpenGL renderer.
            Item {
                id: expandIcon

                objectName: "partsExpandIcon"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                rotation: accordion.expanded ? 180 : 0

                Behavior on rotation {
                    NumberAnimation { duration: 200 }
                }

                Rectangle {
                    x: 4.75
                    y: 11.3
                    width: 8.5
                    height: 2
                    radius: 1
                    color: accordion.theme.shell.drawerInk
                    antialiasing: true
                    rotation: 45
                }
                Rectangle {
                    x: 10.75
                    y: 11.3
                    width: 8.5
                    height: 2
                    radius: 1
                    color: accordion.theme.shell.drawerInk
                    antialiasing: true
                    rotation: -45
                }
            }
        }

        onActiveFocusChanged: if (activeFocus) accordion.rowFocused(header)
        onClicked: accordion.expanded = !accordion.expanded
    }

    // Elevation 1: a faint shadow under the panel.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: accordion.theme.shell.drawerShadow
    }

    Item {
        id: body

        objectName: "partsBody"
        anchors.top: header.bottom
        width: accordion.width
        height: accordion.expanded ? parts.implicitHeight : 0
        clip: true
        visible: height > 0

        Behavior on height {
            NumberAnimation {
                duration: 200
                easing.type: Easing.InOutQuad
            }
        }

        // Made only while the panel is open (or closing): most readers never open it.
        Loader {
            id: parts

            width: parent.width
            active: accordion.expanded || body.height > 0
            // qmllint disable unqualified
            sourceComponent: Column {
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Quran_juzs")

                Repeater {
                    id: partRows

                    model: accordion.controller.partCount

                    DrawerRow {
                        id: partRow

                        required property int index
                        readonly property int part: index + 1

                        objectName: "partRow" + part
                        Accessible.name: accordion.controller.partTitle(part)
                        width: parts.width
                        // Tab reaches the first part; the arrows move from part to part.
                        listRow: true
                        tabStop: part === accordion.keyPart
                        Keys.onUpPressed: partRows.itemAt(index - 1)?.forceActiveFocus(Qt.TabFocusReason)
                        Keys.onDownPressed: partRows.itemAt(index + 1)?.forceActiveFocus(Qt.TabFocusReason)
                        onActiveFocusChanged: if (activeFocus) {
                                                  accordion.keyPart = part
                                                  accordion.rowFocused(partRow)
                                              }

                        contentItem: Text {
                            objectName: "partRowText"
                            text: accordion.controller.partTitles[partRow.part - 1]
                            horizontalAlignment: Text.AlignHCenter
                            color: accordion.theme.shell.drawerInk
                            font: accordion.theme.bodyMedium.withWeight(600).font
                        }

                        onClicked: {
                            accordion.expanded = false
                            accordion.controller.openPart(part)
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
