// A menu that opens 8 px below a 56 px control of the hero: a card of
// entries, each a title and a detail; an entry marked `current` ends in a tick.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Rectangle {
    id: menu
    property var entries: []
    signal picked(string id)
    y: 64
    height: column.implicitHeight + 12
    radius: 16
    // The shadowed glass card is the menu's ground: its frost hides what lies
    // beneath, where a faint wash let the fields under it show through.
    color: "transparent"
    readonly property real shadowMargin: 40
    BoxShadow {
        x: -menu.shadowMargin
        y: -menu.shadowMargin
        width: menu.width + 2 * menu.shadowMargin
        height: menu.height + 2 * menu.shadowMargin
        margin: menu.shadowMargin
        radius: menu.radius
        shadows: Glass.cardShadows()
    }
    GlassPanel {
        objectName: menu.objectName + "-card"
        anchors.fill: parent
        radius: menu.radius
    }
    Column {
        id: column
        x: 6
        y: 6
        width: parent.width - 12
        Repeater {
            model: menu.entries
            delegate: MouseArea {
                objectName: modelData.id
                width: column.width
                height: 52
                hoverEnabled: true
                enabled: !modelData.disabled
                opacity: modelData.disabled ? 0.4 : 1
                cursorShape: modelData.disabled ? Qt.ArrowCursor : Qt.PointingHandCursor
                onClicked: menu.picked(modelData.id)
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: parent.containsMouse ? Kit.colours.hover : "transparent"
                }
                Column {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 20 - (tick.visible ? 27 : 0)
                    Text {
                        objectName: modelData.id + "-title"
                        width: parent.width
                        elide: Text.ElideRight
                        text: modelData.title || ""
                        font.family: "Geist"
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Kit.colours.text
                        renderType: Text.NativeRendering
                    }
                    Text {
                        objectName: modelData.id + "-detail"
                        width: parent.width
                        elide: Text.ElideRight
                        text: modelData.detail || ""
                        font.family: "Geist"
                        font.pixelSize: 12
                        color: Kit.colours.text_secondary
                        renderType: Text.NativeRendering
                    }
                }
                Icon {
                    id: tick
                    objectName: modelData.id + "-tick"
                    visible: modelData.current || false
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 17
                    height: 17
                    source: "icons/glass/tick-02.svg"
                    color: Kit.colours.accent_text
                }
            }
        }
    }
}
