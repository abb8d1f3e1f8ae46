// A muted line of the Instance row.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Text {
    font.family: "Geist"
    font.pixelSize: 12
    color: Kit.colours.text_muted
    renderType: Text.NativeRendering
}
