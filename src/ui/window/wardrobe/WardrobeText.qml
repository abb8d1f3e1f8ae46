// A line of the Wardrobe's text: Geist in the palette's ink at a share of its
// strength, rasterised on the CPU so grabs are the same on every run. Plain
// text always: item names come from the catalogue, and markup in them (an
// image tag would be fetched) must show as the characters it is.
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
