// A project's badge on the glass Mods page: its icon once the picture cache
// holds it, else its first letter on a tile. The icon is drawn inside the
// tile's rounded corners (Qt Quick's own clipping keeps square ones).
import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Rectangle {
    id: badge
    property string initial
    property string icon: ""
    radius: 8
    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.1)
    ModsLine {
        visible: !picture.ready
        anchors.centerIn: parent
        text: badge.initial
        size: Math.round(badge.height * 0.45)
        weight: 600
        share: 0.7
    }
    RoundedPicture {
        id: picture
        objectName: badge.objectName !== "" && visible ? badge.objectName + "-picture" : ""
        anchors.fill: parent
        radius: badge.radius
        source: badge.icon
        visible: ready
    }
}
