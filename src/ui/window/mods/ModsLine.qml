// The glass Mods page's text: Geist at `size` px and `weight`, in the look's
// text colour at `share`.
import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Text {
    property real share: 1
    property int size: 13
    property int weight: 400
    font.family: "Geist"
    font.pixelSize: size
    font.weight: weight
    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, share)
    renderType: Text.NativeRendering
}
