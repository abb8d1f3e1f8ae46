// A hosted server's problem: its sentence, the offered fix and Dismiss.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Rectangle {
    id: notice
    property string message
    property string fix
    objectName: "server-problem"
    visible: message !== ""
    height: visible ? Math.max(text.implicitHeight, 34) + 24 : 0
    radius: 10
    color: Kit.colours.field
    border.color: Kit.colours.border
    Text {
        id: text
        objectName: "server-problem-text"
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 28 - buttons.width - 12
        wrapMode: Text.Wrap
        text: notice.message
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.text
        renderType: Text.NativeRendering
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        FlatButton {
            objectName: "problem-fix"
            visible: notice.fix !== ""
            label: notice.fix
            style: FlatButton.Plain
            onActivated: FlatPagesView.serversFix()
        }
        FlatButton {
            objectName: "problem-dismiss"
            label: ShellView.translated("Dismiss")
            style: FlatButton.TextOnly
            onActivated: FlatPagesView.serversDismiss()
        }
    }
}
