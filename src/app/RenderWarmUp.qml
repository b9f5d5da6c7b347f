import QtQuick
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// Drawn once during the start-up wait, under the page background, so never seen: the kinds of item
// the first page is made of. With a GPU renderer that compiles their pipelines and fills the glyph
// caches, work the first real frame would otherwise do while the reader waits.
Item {
    id: warmUp

    // The reading text's likely glyphs, and the few of the controls: a GPU renderer keeps every
    // glyph drawn, so the controls' families draw only the few.
    property string text
    property string sample
    // The frame's families for the controls and for the reading text.
    property list<string> families
    readonly property lightTheme theme: AppServices.theme

    width: 400
    height: 300

    Column {
        spacing: 4

        Repeater {
            model: warmUp.families.concat(["hafs", "dubai"])

            // qmllint disable unqualified
            Text {
                required property string modelData
                required property int index

                width: 400
                // The reading family (the second) draws the likely glyphs, the others the few.
                text: index === 1 ? warmUp.text : warmUp.sample
                wrapMode: Text.Wrap
                font: warmUp.theme.bodyLarge.withFamily(modelData).font
            }
            // qmllint enable unqualified
        }

        // The cards' subject lines (a few words each) and the screen's title.
        Text {
            width: 400
            text: warmUp.sample
            wrapMode: Text.Wrap
            font: warmUp.theme.bodyLarge.withFamily(warmUp.families.length > 1 ? warmUp.families[1] : "").withWeight(500).font
        }

        Text {
            text: "<b>第一章</b> <span style=\"font-family:'dubai'\">الفاتحة</span>"
            textFormat: Text.RichText
            font: warmUp.theme.titleLarge.withFamily(warmUp.families.length > 0 ? warmUp.families[0] : "").withSize(20).withWeight(700).font
        }

        Row {
            spacing: 4

            AppIcon { name: "search" }
            AppIcon { name: "play_arrow"; size: 28 }

            Rectangle {
                width: 40
                height: 24
                radius: 12
                border.width: 1
                border.color: AppServices.theme.primaryColor
                antialiasing: true
            }

            Rectangle {
                width: 40
                height: 24
                gradient: Gradient {
                    GradientStop { position: 0; color: AppServices.theme.shell.stripGlow }
                    GradientStop { position: 1; color: AppServices.theme.shell.stripGlowEnd }
                }
            }
        }
    }
}
