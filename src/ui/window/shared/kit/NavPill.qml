// A navigation pill: filled and full ink while selected, 70 % ink otherwise;
// a tab stop ringed while the keyboard moves through the window.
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
    Keys.onSpacePressed: pill.clicked()
    Keys.onReturnPressed: pill.clicked()
    FocusRings {
        objectName: pill.objectName ? pill.objectName + "-focus" : ""
        visible: shown
        outer: pill.look.ring ? pill.look.ring.outer : undefined
        inner: pill.look.ring ? pill.look.ring.inner : undefined
        radius: pill.radius
    }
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
