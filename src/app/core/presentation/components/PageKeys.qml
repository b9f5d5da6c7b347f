import QtQuick
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The keyboard of a reading page: arrows, Page Up/Down, Home/End scroll `flickable`; Ctrl+Right/Left
// ask for the next/previous item, Ctrl+G for the go-to-verse input and Ctrl+D for a bookmark on the
// range in view, Ctrl+N for its note. Active only while `active`.
Item {
    id: keys

    property Flickable flickable: null
    property bool active: true
    readonly property bool live: active && flickable !== null

    signal nextRequested()
    signal previousRequested()
    signal goToRequested()
    signal bookmarkRequested()
    signal noteRequested()

    function scroll(action) {
        const f = keys.flickable
        f.cancelFlick()
        f.contentY = PageScroll.target(action, f.contentY, f.originY, f.contentHeight, f.height, f.topMargin,
                                       f.bottomMargin)
    }

    Repeater {
        model: ["lineUp", "lineDown", "pageUp", "pageDown", "top", "bottom"]

        // qmllint disable unqualified
        Item {
            id: scrollKey

            required property string modelData

            Shortcut {
                sequences: KeyboardShortcuts.sequences(scrollKey.modelData)
                enabled: keys.live
                onActivated: keys.scroll(scrollKey.modelData)
            }
        }
        // qmllint enable unqualified
    }

    Shortcut {
        sequences: KeyboardShortcuts.sequences("next")
        enabled: keys.live
        onActivated: keys.nextRequested()
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("previous")
        enabled: keys.live
        onActivated: keys.previousRequested()
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("goto")
        enabled: keys.live
        onActivated: keys.goToRequested()
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("bookmark")
        enabled: keys.live
        onActivated: keys.bookmarkRequested()
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("note")
        enabled: keys.live
        onActivated: keys.noteRequested()
    }
}
