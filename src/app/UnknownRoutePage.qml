import QtQuick
import Mirvale

// The page for a route name the router does not know, or whose screen is not part of the program.
Item {
    id: page

    required property string text

    Text {
        objectName: "undefinedRouteText"
        anchors.centerIn: parent
        text: page.text
        color: AppServices.theme.bodyMedium.color
        font: AppServices.theme.bodyMedium.font
    }
}
