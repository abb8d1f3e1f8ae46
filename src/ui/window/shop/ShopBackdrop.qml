// A card's backdrop: the look's solid base with the slot's colour over it,
// fading from `strength` at the top to 0.05 at nine tenths down. Drawn as one
// layer holding both, each stop the slot's colour laid over the base, so a
// card's pixels are blended once rather than twice.
import QtQuick
import Torvane.Kit

Rectangle {
    id: backdrop
    property color colour: "#6b4bff"
    property real strength: 0.36
    readonly property color base: Kit.dark ? Qt.rgba(0x0a / 255, 0x09 / 255, 0x19 / 255, 0.84) : Qt.rgba(1, 1, 1, 0.86)
    anchors.fill: parent
    radius: 20

    // The colour at `alpha` over the base; the layer's colours meet between
    // stops as the two layers' did, both blending in premultiplied terms.
    function over(alpha) {
        const a = Math.max(0, Math.min(1, alpha)), under = base.a * (1 - a), total = a + under
        if (total <= 0) return "transparent"
        return Qt.rgba((colour.r * a + base.r * under) / total, (colour.g * a + base.g * under) / total,
                       (colour.b * a + base.b * under) / total, total)
    }
    gradient: Gradient {
        GradientStop { position: 0; color: backdrop.over(backdrop.strength) }
        GradientStop { position: 0.9; color: backdrop.over(0.05) }
    }
}
