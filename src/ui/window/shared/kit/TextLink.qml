// Clickable text, underlined only under the pointer; never a tab stop.
import QtQuick
import Torvane.Kit

KitText {
    id: link
    property string label
    signal clicked()
    readonly property var look: { Kit.revision; return Kit.textLink(objectName, label) }
    block: look.label
    // The hover style the window hands the kit (an underline).
    font.underline: hover.hovered && Kit.linkHover.underline !== undefined
    activeFocusOnTab: false
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: link.clicked() }
}
