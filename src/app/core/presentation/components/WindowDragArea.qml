import QtQuick
import Mirvale

// Where the frameless window is held: a drag moves the window, a double click maximises or restores
// it. Fills its parent, under the parent's other children, which keep their own clicks.
Item {
    anchors.fill: parent
    z: -1

    DragHandler {
        target: null
        onActiveChanged: if (active) AppServices.windowManager.startDragging()
    }
    TapHandler {
        onDoubleTapped: AppServices.windowManager.toggleMaximize()
    }
}
