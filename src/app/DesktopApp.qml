import QtQuick

// The application frame.
Rectangle {
    objectName: "desktopApp"
    color: "#EEF2F6"
}
