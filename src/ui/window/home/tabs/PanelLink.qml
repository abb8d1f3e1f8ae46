// A panel's link in the glass Overview's headers, brighter under the pointer.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Text {
    id: link
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    signal clicked()
    font.family: "Geist"
    font.pixelSize: 13
    color: linkHover.hovered ? root.stateStyles.link.hover.text : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
    renderType: Text.NativeRendering
    HoverHandler { id: linkHover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: link.clicked() }
}
