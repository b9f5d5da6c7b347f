import QtQuick

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// Thin invisible grips along the frameless window's edges and corners. Pressing one hands the resize
// to the window manager, as the border of a framed window does; a maximised window has none.
Item {
    id: grips

    required property var windowManager
    // Thin enough to leave the lists' scroll bars at the right edge to the pointer.
    readonly property int thickness: 3
    readonly property int corner: 14

    objectName: "windowResizeGrips"
    visible: grips.windowManager && !grips.windowManager.maximized

    // qmllint disable unqualified
    component Grip: MouseArea {
        required property int edges

        // No hover: the window's buttons near the rim keep theirs; the cursor shows all the same.
        onPressed: grips.windowManager.startResizing(edges)
    }
    // qmllint enable unqualified

    Grip {
        objectName: "resizeGripLeft"
        edges: Qt.LeftEdge
        cursorShape: Qt.SizeHorCursor
        y: grips.corner
        width: grips.thickness
        height: grips.height - 2 * grips.corner
    }
    Grip {
        objectName: "resizeGripRight"
        edges: Qt.RightEdge
        cursorShape: Qt.SizeHorCursor
        x: grips.width - width
        y: grips.corner
        width: grips.thickness
        height: grips.height - 2 * grips.corner
    }
    Grip {
        objectName: "resizeGripTop"
        edges: Qt.TopEdge
        cursorShape: Qt.SizeVerCursor
        x: grips.corner
        width: grips.width - 2 * grips.corner
        height: grips.thickness
    }
    Grip {
        objectName: "resizeGripBottom"
        edges: Qt.BottomEdge
        cursorShape: Qt.SizeVerCursor
        x: grips.corner
        y: grips.height - height
        width: grips.width - 2 * grips.corner
        height: grips.thickness
    }
    Grip {
        objectName: "resizeGripTopLeft"
        edges: Qt.TopEdge | Qt.LeftEdge
        cursorShape: Qt.SizeFDiagCursor
        width: grips.corner
        height: grips.corner
    }
    Grip {
        objectName: "resizeGripTopRight"
        edges: Qt.TopEdge | Qt.RightEdge
        cursorShape: Qt.SizeBDiagCursor
        x: grips.width - width
        width: grips.corner
        height: grips.corner
    }
    Grip {
        objectName: "resizeGripBottomLeft"
        edges: Qt.BottomEdge | Qt.LeftEdge
        cursorShape: Qt.SizeBDiagCursor
        y: grips.height - height
        width: grips.corner
        height: grips.corner
    }
    Grip {
        objectName: "resizeGripBottomRight"
        edges: Qt.BottomEdge | Qt.RightEdge
        cursorShape: Qt.SizeFDiagCursor
        x: grips.width - width
        y: grips.height - height
        width: grips.corner
        height: grips.corner
    }
}
