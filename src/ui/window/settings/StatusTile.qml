// A tile of the Updates section in the glass look: the icon, the title over
// its detail line, and what stands at the right end (a status, a button).
import QtQuick
import Torvane.Kit
import "../shared/kit"

Rectangle {
    id: tile
    property string title: ""
    property string detail: ""
    property string detailName: ""
    property Component icon: null
    property Component trailing: null
    height: Math.max(66, Math.max(texts.implicitHeight, end.height) + 24)
    radius: 14
    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.045)

    Loader {
        id: mark
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: tile.icon
    }
    Column {
        id: texts
        x: mark.x + mark.width + 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, tile.width - x - end.width - 24)
        spacing: 2
        SettingText { text: tile.title; size: 15; weight: 600 }
        SettingText {
            objectName: tile.detailName
            width: texts.width
            wrapMode: Text.Wrap
            text: tile.detail
            size: 13
            ink: 0.6
        }
    }
    Loader {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: tile.trailing
    }
}
