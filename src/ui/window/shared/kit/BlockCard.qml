// The page card: the glass panel in the glass look, else the flat card with
// its 2 px outline and the two bevel strips under the caller's children.
import QtQuick
import Torvane.Kit
import "../look"

Item {
    id: card
    readonly property var look: { Kit.revision; return Kit.card() }
    default property alias content: body.data

    GlassPanel {
        anchors.fill: parent
        visible: card.look.glass
        radius: card.look.radius
    }
    Rectangle {
        anchors.fill: parent
        visible: !card.look.glass
        color: card.look.fill
        border.color: card.look.border
        border.width: card.look.borderWidth
        radius: 0
        Repeater {
            model: card.look.strips
            Rectangle {
                objectName: card.objectName ? card.objectName + (modelData.top ? "-strip-top" : "-strip-bottom") : ""
                x: 0; width: parent.width
                y: modelData.top ? 0 : parent.height - modelData.height
                height: modelData.height
                color: modelData.fill
            }
        }
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
