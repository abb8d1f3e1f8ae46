// A switch of the server's page; dimmed and inert while it cannot act.
import QtQuick
import Torvane.Kit
import Torvane.Window

MouseArea {
    id: toggle
    property bool on
    property bool active: true
    width: 36
    height: 34
    opacity: active ? 1 : 0.4
    cursorShape: active ? Qt.PointingHandCursor : Qt.ArrowCursor
    onClicked: if (active) FlatPagesView.serversSwitch(objectName)
    // Its state in words, for whoever reads the page.
    Text {
        objectName: toggle.objectName !== "" ? toggle.objectName + "-state" : ""
        visible: false
        text: toggle.on ? "on" : "off"
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 20
        radius: 10
        color: toggle.on ? Kit.colours.accent_text : Kit.colours.field
        border.color: Kit.colours.border
        Rectangle {
            width: 14
            height: 14
            radius: 7
            y: 3
            x: toggle.on ? 19 : 3
            color: toggle.on ? Kit.colours.background : Kit.colours.text_muted
        }
    }
}
