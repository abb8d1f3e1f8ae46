// A card of the design sample page: a glass panel in the glass look, else a
// depth-2 plate; its content sits inside the padding.
import QtQuick
import Torvane.Window
import Torvane.Kit

Item {
    id: card
    property var look: ({})
    property real padding: 0
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    GlassLayer {
        objectName: card.objectName + "-glass"
        anchors.fill: parent
        visible: card.look.glass === true
        radius: card.look.radius || 0
    }
    Plate {
        objectName: card.objectName + "-plate"
        anchors.fill: parent
        visible: card.look.glass === false
        depth: 2
        fill: card.look.fill || "transparent"
        edge: card.look.border || "transparent"
        edgeWidth: card.look.borderWidth || 1
    }
    Item {
        id: holder
        x: card.padding
        y: card.padding
    }
}
