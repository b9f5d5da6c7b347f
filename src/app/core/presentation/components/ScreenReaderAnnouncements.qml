import QtQuick
import Mirvale

// The accessible text whose name is what a screen reader is told of changes; it shows nothing.
Item {
    objectName: "screenReaderAnnouncements"
    width: 1
    height: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: ScreenReaderAnnouncer.message
    // Nothing to read while nothing was said.
    Accessible.ignored: ScreenReaderAnnouncer.message === ""
}
