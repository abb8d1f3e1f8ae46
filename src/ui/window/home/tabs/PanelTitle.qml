// A panel's title in the glass Overview.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Text {
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    font.family: "Geist"
    font.pixelSize: 16
    font.weight: Font.DemiBold
    color: root.ink
    renderType: Text.NativeRendering
}
