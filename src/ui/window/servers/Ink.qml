// The glass Servers page's text: Geist 14 in the look's text colour at
// `alpha`, wrapped.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Text {
    property real alpha: 1
    font.family: "Geist"
    font.pixelSize: 14
    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, alpha)
    wrapMode: Text.Wrap
    renderType: Text.NativeRendering
}
