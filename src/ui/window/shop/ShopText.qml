// A line of the Shop's text: Geist in the palette's ink at a share of its
// strength. Plain text always: names and lines come from the catalogue and
// the players, and markup in them must show as the characters it is.
import QtQuick
import Torvane.Kit

Text {
    property real ink: 1
    property int size: 14
    property int weight: 400
    textFormat: Text.PlainText
    font.family: "Geist"
    font.pixelSize: size
    font.weight: weight
    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
    renderType: Text.NativeRendering
}
