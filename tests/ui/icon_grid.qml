import QtQuick
import Mirvale

// Every icon of the program in a cell of its own, dark on white, for the scale test to read back.
Rectangle {
    id: grid

    readonly property int cell: 40
    readonly property var outlines: probe.outlines
    readonly property var names: Object.keys(outlines)

    width: 8 * cell
    height: Math.ceil(names.length / 8) * cell
    color: "white"

    AppIcon {
        id: probe

        visible: false
    }

    Repeater {
        model: grid.names

        AppIcon {
            required property string modelData
            required property int index

            objectName: "icon_" + modelData
            x: (index % 8) * grid.cell + 8
            y: Math.floor(index / 8) * grid.cell + 8
            name: modelData
            size: 24
            color: "black"
        }
    }
}
