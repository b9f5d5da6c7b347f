import QtQuick
import Mirvale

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
