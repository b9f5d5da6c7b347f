import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The text-size sheet: a 600-wide panel at the bottom, draggable between half and nine tenths of the
// height, opening at three quarters, with the five-step slider, its legend and a live preview.
Item {
    id: sheet

    readonly property lightTheme theme: AppServices.theme
    readonly property real multiplier: FontSize.multiplier
    readonly property string settingsIcon: "M19.14 12.94c.04-.3.06-.61.06-.94 0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61l-1.92-3.32c-.12-.22-.37-.29-.59-.22l-2.39.96c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24-.24-.41-.48-.41h-3.84c-.24 0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96c-.22-.08-.47 0-.59.22L2.74 8.87c-.12.21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94s.02.64.07.94l-2.03 1.58c-.18.14-.23.41-.12.61l1.92 3.32c.12.22.37.29.59.22l2.39-.96c.5.38 1.03.7 1.62.94l.36 2.54c.05.24.24.41.48.41h3.84c.24 0 .44-.17.47-.41l.36-2.54c.59-.24 1.13-.56 1.62-.94l2.39.96c.22.08.47 0 .59-.22l1.92-3.32c.12-.22.07-.47-.12-.61l-2.01-1.58zM12 15.6c-1.98 0-3.6-1.62-3.6-3.6s1.62-3.6 3.6-3.6 3.6 1.62 3.6 3.6-1.62 3.6-3.6 3.6z"
    readonly property string textSizeIcon: "M9 4v3h5v12h3V7h5V4H9zm-6 8h3v7h3v-7h3V9H3v3z"
    readonly property string previewIcon: "M12 4.5C7 4.5 2.73 7.61 1 12c1.73 4.39 6 7.5 11 7.5s9.27-3.11 11-7.5c-1.73-4.39-6-7.5-11-7.5zM12 17c-2.76 0-5-2.24-5-5s2.24-5 5-5 5 2.24 5 5-2.24 5-5 5zm0-8c-1.66 0-3 1.34-3 3s1.34 3 3 3 3-1.34 3-3-1.34-3-3-3z"

    objectName: "settingsBottomSheet"
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("settings")
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: AppServices.popBottomSheet()

    // Moves the panel and its content together by `delta` pixels of scrolling (positive: down).
    function scrollBy(delta) {
        const to = PanelScroll.scroll(panel.fraction, content.contentY, delta, sheet.height,
                                      content.contentHeight - content.height, 0.5, 0.9)
        // A map, whose keys qmllint 6.4 takes for missing properties.
        panel.fraction = to.fraction // qmllint disable type
        content.contentY = to.contentY
    }

    Rectangle {
        id: panel

        property real fraction: 0.75

        objectName: "settingsPanel"
        width: Math.min(600, sheet.width)
        height: sheet.height * fraction
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        radius: 10
        color: sheet.theme.reading.sheet

        // Square the bottom corners: only the top ones are rounded.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 10
            color: sheet.theme.reading.sheet
        }

        Rectangle {
            id: header

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: headerColumn.implicitHeight + 16
            radius: 10
            color: sheet.theme.form.accent

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 10
                color: sheet.theme.form.accent
            }

            // Dragging the header resizes the panel between half and nine tenths of the height.
            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                property real startFraction: 0.75
                onActiveChanged: if (active) startFraction = panel.fraction
                onTranslationChanged: panel.fraction = Math.max(0.5, Math.min(0.9,
                                          startFraction - translation.y / sheet.height))
            }

            ColumnLayout {
                id: headerColumn

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 8
                spacing: 6

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 40
                    implicitHeight: 4
                    radius: 2
                    color: sheet.theme.form.grip
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    AppIcon { outline: sheet.settingsIcon; color: sheet.theme.form.onAccent; size: 23 }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("settings")
                        color: sheet.theme.form.onAccent
                        font.family: sheet.theme.headlineSmall.family
                        font.pixelSize: sheet.theme.headlineSmall.size
                        font.weight: Font.Bold
                    }
                    ToolButton {
                        objectName: "settingsClose"
                        Accessible.name: qsTr("Close")
                        implicitWidth: 40
                        implicitHeight: 40
                        onClicked: AppServices.popBottomSheet()
                        contentItem: AppIcon { name: "close"; color: sheet.theme.form.onAccent; size: 23 }
                    }
                }
            }
        }

        // Under the content, so the slider and the labels keep their own presses: wheel and drag
        // that reach it move the panel and the content together.
        Item {
            objectName: "settingsScrollArea"
            anchors.fill: content

            WheelHandler {
                target: null
                onWheel: event => {
                    const pixels = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 120 * 48
                    sheet.scrollBy(-pixels)
                }
            }
            DragHandler {
                property real lastY: 0

                target: null
                xAxis.enabled: false
                // The slider keeps its own drags.
                grabPermissions: PointerHandler.TakeOverForbidden
                onActiveChanged: lastY = 0
                onTranslationChanged: {
                    sheet.scrollBy(lastY - translation.y)
                    lastY = translation.y
                }
            }
        }

        // Scrolling is done here rather than by the Flickable, so that it resizes the panel first.
        Flickable {
            id: content

            objectName: "settingsContent"
            interactive: false
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            contentHeight: card.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: card

                width: parent.width
                spacing: 14

                RowLayout {
                    spacing: 8
                    AppIcon { outline: sheet.textSizeIcon; color: sheet.theme.form.accentInk; size: 23 }
                    Text {
                        text: qsTr("font_size")
                        color: sheet.theme.form.accentInk
                        font.family: sheet.theme.titleLarge.family
                        font.pixelSize: sheet.theme.titleLarge.size
                        font.weight: Font.Bold
                    }
                }

                Slider {
                    id: slider

                    objectName: "fontSizeSlider"
                    Accessible.name: qsTr("font_size")
                    Layout.fillWidth: true
                    from: 0
                    to: 4
                    stepSize: 1
                    snapMode: Slider.SnapAlways
                    value: FontSize.sliderPosition
                    Material.accent: sheet.theme.form.accent
                    onMoved: FontSize.selectIndex(Math.round(value))

                    // Active track maroon, inactive track light grey at half strength, no tick marks.
                    background: Item {
                        x: slider.leftPadding
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        implicitWidth: 200
                        implicitHeight: 4
                        width: slider.availableWidth
                        height: 4

                        Rectangle {
                            objectName: "fontSizeSliderInactiveTrack"
                            anchors.fill: parent
                            radius: 2
                            color: sheet.theme.form.track
                        }
                        Rectangle {
                            objectName: "fontSizeSliderActiveTrack"
                            width: slider.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: sheet.theme.form.accent
                        }
                    }
                    // A light thumb of radius 9, lifted a little off the card by a soft shadow.
                    handle: Item {
                        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        implicitWidth: 18
                        implicitHeight: 18

                        Rectangle {
                            x: 0
                            y: 1
                            width: 18
                            height: 18
                            radius: 9
                            color: sheet.theme.form.thumbShadow
                        }
                        Rectangle {
                            objectName: "fontSizeSliderThumb"
                            width: 18
                            height: 18
                            radius: 9
                            color: sheet.theme.form.thumb
                        }
                    }

                    ToolTip {
                        parent: slider.handle
                        visible: slider.pressed
                        text: FontSize.labels[Math.round(slider.value)]
                    }
                }

                RowLayout {
                    objectName: "fontSizeLegend"
                    Layout.fillWidth: true
                    spacing: 4

                    Repeater {
                        model: FontSize.labels

                        // qmllint disable unqualified
                        Rectangle {
                            required property int index
                            required property string modelData
                            readonly property bool highlighted: FontSize.highlightedIndex === index

                            objectName: "legend" + index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: legendText.implicitHeight + 8
                            radius: 4
                            color: highlighted ? sheet.theme.form.accent : sheet.theme.form.chip
                            border.width: highlighted ? 2 : 1
                            border.color: highlighted ? sheet.theme.form.accent : sheet.theme.form.chipBorder

                            // A label chooses its size, as moving the slider there does.
                            TapHandler {
                                onTapped: FontSize.selectIndex(parent.index)
                            }
                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                            }

                            Text {
                                id: legendText

                                anchors.centerIn: parent
                                text: parent.modelData
                                color: parent.highlighted ? sheet.theme.form.onAccent : sheet.theme.bodySmall.color
                                font.family: "tahoma"
                                font.pixelSize: sheet.theme.bodySmall.size
                                font.weight: parent.highlighted ? Font.Bold : Font.Medium
                            }
                        }
                        // qmllint enable unqualified
                    }
                }

                ChoiceRow {
                    objectName: "arabicSize"
                    Layout.fillWidth: true
                    title: qsTr("arabic_size")
                    labels: Array(ArabicSize.stepCount).fill("ع")
                    accessibleNames: labels.map((label, index) => qsTr("arabic_size") + " " + (index + 1))
                    chosenIndex: ArabicSize.step
                    labelFamily: "hafs"
                    labelGrowth: 3
                    onPicked: index => ArabicSize.select(index)
                }

                ChoiceRow {
                    objectName: "themeMode"
                    Layout.fillWidth: true
                    title: qsTr("theme")
                    labels: [qsTr("theme_light"), qsTr("theme_dark"), qsTr("theme_system"),
                             qsTr("theme_high_contrast")]
                    chosenIndex: ThemeSetting.mode
                    onPicked: index => ThemeSetting.select(index)
                }

                ChoiceRow {
                    objectName: "chineseScript"
                    Layout.fillWidth: true
                    title: qsTr("chinese_script")
                    // Each label is written in its own script, whatever the one chosen.
                    labels: ScriptSetting.labels
                    chosenIndex: ScriptSetting.choice
                    onPicked: index => ScriptSetting.select(index)
                }

                ChoiceRow {
                    objectName: "recitationCacheLimit"
                    Layout.fillWidth: true
                    title: qsTr("recitation_cache_limit")
                    labels: RecitationSettings.cacheLimitLabels
                    chosenIndex: RecitationSettings.cacheLimitIndex
                    onPicked: index => RecitationSettings.cacheLimitIndex = index
                }

                RowLayout {
                    spacing: 8
                    AppIcon { outline: sheet.previewIcon; color: sheet.theme.form.accentInk; size: 23 }
                    Text {
                        text: qsTr("preview")
                        color: sheet.theme.form.accentInk
                        font.family: sheet.theme.headlineLarge.family
                        font.pixelSize: sheet.theme.headlineLarge.size
                        font.weight: Font.Bold
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: previewColumn.implicitHeight + 24
                    color: sheet.theme.reading.sheet
                    border.color: sheet.theme.form.divider
                    radius: 6

                    ColumnLayout {
                        id: previewColumn

                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8

                        Text {
                            objectName: "previewArabic"
                            Layout.fillWidth: true
                            text: FontSize.invocation
                            horizontalAlignment: Text.AlignRight
                            color: sheet.theme.form.accentInk
                            font.family: "hafs"
                            font.pixelSize: sheet.theme.headlineLarge.size * sheet.multiplier
                                            * ArabicSize.factor
                            lineHeight: 1.8
                        }
                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.theme.form.divider }
                        Text {
                            objectName: "previewChinese"
                            Layout.fillWidth: true
                            text: "奉至仁至慈的真主之名"
                            horizontalAlignment: Text.AlignLeft
                            color: sheet.theme.form.accentInk
                            font.family: sheet.theme.headlineLarge.family
                            font.pixelSize: sheet.theme.headlineSmall.size * sheet.multiplier
                            lineHeight: 1.8
                        }
                    }
                }
            }
        }
    }
}
