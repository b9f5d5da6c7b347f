import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// A read that failed: a short line saying so and a button that tries the read again, in place of the
// loading indicator that would otherwise never go away.
Item {
    id: error

    // The translation key of the line.
    required property string textKey
    readonly property lightTheme theme: AppServices.theme

    signal retryClicked()

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 20
    Accessible.role: Accessible.AlertMessage
    // Named once it shows, so the name's change says the read failed, and how to try again.
    Accessible.name: visible ? qsTr("a11y_error_retry").arg(qsTr(textKey)) : ""

    Column {
        id: column

        x: 20
        y: 10
        width: parent.width - 40
        spacing: 10

        Text {
            objectName: "errorText"
            width: parent.width
            text: qsTr(error.textKey)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: error.theme.bodyMedium.color
            font: error.theme.bodyMedium.font
        }

        Button {
            id: retry

            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitHeight: 37
            highlighted: true
            text: qsTr("Retry")
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            // A plain filled shape: the style's raised background needs a shader the software
            // renderer does not draw.
            background: Rectangle {
                implicitWidth: 88
                implicitHeight: 37
                radius: 4
                color: retry.down ? Qt.darker(error.theme.primaryColor, 1.15)
                                  : retry.hovered ? Qt.lighter(error.theme.primaryColor, 1.08)
                                                  : error.theme.primaryColor
            }
            onClicked: error.retryClicked()
        }
    }
}
