// A panel of the Wardrobe: frosted glass in the glass look, a bordered card
// in the flat one, laid in `under` when the page gives one (WardrobeBack);
// its children on top.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/look"

Item {
    id: panel
    property real radius: 20
    property int kind: GlassLayer.Regular
    property Item under: null
    default property alias content: body.data

    WardrobeBack {
        of: panel
        under: panel.under

        GlassPanel {
            anchors.fill: parent
            visible: Kit.glass
            radius: panel.radius
            kind: panel.kind
        }
        Rectangle {
            anchors.fill: parent
            visible: !Kit.glass
            color: Kit.colours.card
            border.width: 2
            border.color: Kit.colours.border
        }
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
