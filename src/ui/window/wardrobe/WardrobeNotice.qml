// The one notice under the header: its text, which wraps, then its buttons.
import QtQuick
import "../shared/kit"

WardrobePanel {
    id: notice
    property string text: ""
    default property alias buttons: row.data
    height: Math.max(line.implicitHeight, row.height) + 32

    WardrobeText {
        id: line
        objectName: notice.objectName ? notice.objectName + "-text" : ""
        x: 16
        width: notice.width - 48 - row.width
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.Wrap
        text: notice.text
        ink: 0.7
    }
    Row {
        id: row
        spacing: 8
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
    }
}
