// A settings row's own card in the flat look (the kit's setting row: the
// theme's card, 16 px in from the sides and 12 px from top and bottom, at
// least 64 px high, 8 px below it); in the glass look no card, as the
// section's panel already frames it: a glass settings row keeps the kit's
// 16 px all round, anything else stands bare.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: card
    default property alias content: body.data
    // Off where the row stands inside a pane of its own (the data collection pane).
    property bool framed: true
    // Off where the column around already keeps the 8 px between rows.
    property bool spaced: framed
    // On for the rows drawn as the kit's glass settings row.
    property bool glassRow: false
    readonly property bool flat: !Kit.glass && framed
    readonly property bool glassPadded: Kit.glass && glassRow
    readonly property var look: { Themed.revision; return Kit.glass ? ({}) : Themed.settingRow("", "", true, false) }
    // The kit's glass settings row: its padding, the label column's least
    // width and gap, the gap to the control and the row gap when it wraps.
    readonly property var glass: { Themed.revision; return Kit.glass ? Widgets.settingRow("", true, true) : ({}) }
    readonly property real padX: flat ? look.paddingX : glassPadded ? glass.box.padding.left : 0
    readonly property real padY: flat ? look.paddingY : glassPadded ? glass.box.padding.top : 0
    readonly property real faceHeight: flat ? Math.max(look.minHeight, body.height + 2 * padY) : body.height + 2 * padY
    width: parent ? parent.width : 0
    implicitHeight: !Kit.glass && spaced ? faceHeight + look.marginBottom : faceHeight
    height: implicitHeight

    CardFace {
        objectName: card.flat && card.objectName ? card.objectName + "-card" : ""
        visible: card.flat
        width: card.width
        height: card.faceHeight
        look: card.look.card || ({})
    }
    Item {
        id: body
        x: card.padX
        y: (card.faceHeight - height) / 2
        width: Math.max(0, card.width - 2 * card.padX)
        height: childrenRect.height
    }
}
