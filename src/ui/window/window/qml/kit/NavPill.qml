// A navigation pill: filled and full ink while selected, 70 % ink otherwise.
import QtQuick
import Torvane.Kit

Rectangle {
    id: pill
    property var look: ({})
    signal clicked()
    objectName: look.id || ""
    height: look.height || 36
    width: label.implicitWidth + 2 * (look.padding || 14)
    radius: look.radius || 10
    color: look.fill || "transparent"
    activeFocusOnTab: true
    KitText {
        id: label
        anchors.centerIn: parent
        visible: pill.look.hasLabel === true
        block: pill.look.label || ({})
        color: hover.hovered && pill.look.hoverText ? pill.look.hoverText : (pill.look.label ? pill.look.label.colour : "white")
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: pill.clicked() }
}
