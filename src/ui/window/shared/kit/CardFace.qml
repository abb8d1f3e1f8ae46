// A card's face from its description (blocks::card of the palette): the glass
// panel in the glass look, else the flat fill with its 2 px outline and the
// two bevel strips inside it.
import QtQuick
import "../look"

Item {
    id: face
    property var look: ({})
    readonly property real edge: look.borderWidth || 0
    GlassPanel {
        anchors.fill: parent
        visible: face.look.glass === true
        radius: face.look.radius || 0
    }
    Rectangle {
        anchors.fill: parent
        visible: face.look.glass !== true
        color: face.look.fill || "transparent"
        border.width: face.edge
        border.color: face.look.border || "transparent"
        Repeater {
            model: face.look.glass === true ? [] : (face.look.strips || [])
            Rectangle {
                required property var modelData
                x: face.edge
                width: face.width - 2 * face.edge
                y: modelData.top ? face.edge : face.height - face.edge - modelData.height
                height: modelData.height
                color: modelData.fill
            }
        }
    }
}
