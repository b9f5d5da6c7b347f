import QtQuick
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: the lines that make one say so.

// A range's verses for a screen reader, one accessible text each, in order; nothing is drawn.
Item {
    id: list

    required property int rangeId

    objectName: "verseReadingList"
    // Takes no room where it stands.
    width: 0
    height: 0

    VerseReadings {
        id: readings

        // A 64-bit integer, a type qmllint 6.4 does not know.
        rangeId: list.rangeId // qmllint disable type
    }

    Repeater {
        model: readings.readings

        Item {
            required property var modelData

            width: 1
            height: 1
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.text
            Accessible.description: modelData.label
        }
    }
}
