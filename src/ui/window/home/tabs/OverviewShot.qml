// One of the glass Overview's newest screenshots; a click opens the Screenshots tab.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Rectangle {
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    property int index
    property url url
    objectName: "overview-shot-" + index
    radius: 12
    clip: true
    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.05)
    RoundedShot {
        anchors.fill: parent
        radius: parent.radius
        source: parent.url
        sharpWidth: 640
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: HomeOverviewView.openScreenshotsTab() }
}
