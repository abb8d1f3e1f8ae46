// A line of the settings page: Geist in the palette's ink at a share of its
// strength, rasterised on the CPU so grabs are the same on every run.
import QtQuick
import Torvane.Kit

Text {
    property real ink: 1
    property int size: 14
    property int weight: 400
    font.family: "Geist"
    font.pixelSize: size
    font.weight: weight
    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
    renderType: Text.NativeRendering
}
