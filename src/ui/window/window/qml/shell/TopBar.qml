// The top bar's page tabs, in the navigation's order; a tab shows its page.
import QtQuick
import Torvane.Kit
import Torvane.Window

Row {
    id: tabs
    objectName: "nav-pages"
    spacing: 4
    height: 36
    Repeater {
        model: shell.navPages
        MouseArea {
            objectName: "nav-" + modelData
            width: label.implicitWidth + 24
            height: tabs.height
            hoverEnabled: true
            readonly property bool current: shell.page === modelData
            onClicked: shell.switchPage(modelData)
            Rectangle {
                anchors.fill: parent
                radius: 8
                visible: parent.current || parent.containsMouse
                color: Kit.colours.hover
            }
            Text {
                id: label
                anchors.centerIn: parent
                text: shell.translated(modelData)
                font.family: "Geist"
                font.pixelSize: 13
                font.weight: parent.current ? Font.DemiBold : Font.Normal
                color: parent.current ? Kit.colours.text : Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
        }
    }
}
