import QtQuick
import Mirvale

// The shortcuts that act wherever the reader is: text size, the shortcuts sheet, Esc for the
// sheet or dialog on top, and Ctrl+C for text selected in a card (a focused field copies its own).
// The pages keep their own (search, back, scrolling, neighbours).
Item {
    id: shortcuts

    readonly property bool sheetOpen: (AppServices.navigation ? AppServices.navigation.rootDepth : 1) > 1

    objectName: "appShortcuts"

    Shortcut {
        sequences: KeyboardShortcuts.sequences("bigger")
        onActivated: FontSize.step(1)
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("smaller")
        onActivated: FontSize.step(-1)
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("resetSize")
        onActivated: FontSize.selectIndex(-1)
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("help")
        enabled: !shortcuts.sheetOpen
        onActivated: AppServices.showSheet(AppServices.componentUrl("ShortcutsSheet"))
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("copy")
        enabled: TextSelection.active
        onActivated: TextSelection.copy()
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("highlight")
        enabled: TextSelection.active
        onActivated: TextSelection.askToMark()
    }
    Shortcut {
        sequences: KeyboardShortcuts.sequences("escape")
        enabled: shortcuts.sheetOpen
        onActivated: AppServices.popBottomSheet()
    }
}
