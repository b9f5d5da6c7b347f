import QtQuick
import Mirvale

// A card's commentary for a screen reader: one accessible text per section, heading first, in
// reading order; nothing is drawn.
Item {
    id: list

    required property list<rangeSection> sections

    objectName: "sectionReadingList"
    // Takes no room where it stands.
    width: 0
    height: 0

    Repeater {
        model: AccessibleText.sectionReadings(list.sections, qsTr("a11y_meaning"))

        Item {
            required property string modelData

            width: 1
            height: 1
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData
        }
    }
}
