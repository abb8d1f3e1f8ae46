// Hides or shows the screenshots' pictures.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Rectangle {
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    readonly property var button: home.shotsPrivacy
    objectName: button.id || "shots-privacy"
    width: 32
    height: 32
    radius: 10
    color: button.active ? Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.14)
         : privacyHover.hovered ? root.stateStyles.iconButton.hover.background : "transparent"
    Icon {
        anchors.centerIn: parent
        width: 17
        height: 17
        source: "icons/glass/" + (parent.button.icon || "view") + ".svg"
        color: root.ink
    }
    HoverHandler { id: privacyHover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: home.toggleShotsPrivacy() }
}
