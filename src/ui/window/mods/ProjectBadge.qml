// A project's badge on the glass Mods page: the kit's initial badge (its icon
// inside the 2 px outline once the picture cache holds it, else its first
// letter) in the tile's rounded corners. The icon is drawn inside them too
// (Qt Quick's own clipping keeps square ones).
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
    readonly property var look: { Kit.revision; return Kit.badge(initial, height, picture.ready) }
    radius: 8
    color: look.fill
    border.color: look.border
    border.width: look.borderWidth
    KitText {
        objectName: badge.objectName !== "" && visible ? badge.objectName + "-initial" : ""
        visible: !picture.ready
        anchors.centerIn: parent
        block: badge.look.initial || ({})
    }
    // Inside the outline: the badge's side less its two 2 px edges (the glass
    // palette draws the outline clear). Fixed, not read from the look, which
    // itself follows whether the picture is ready.
    readonly property real edge: 2
    RoundedPicture {
        id: picture
        objectName: badge.objectName !== "" && visible ? badge.objectName + "-picture" : ""
        anchors.centerIn: parent
        width: badge.width - 2 * badge.edge
        height: badge.height - 2 * badge.edge
        radius: Math.max(0, badge.radius - badge.edge)
        source: badge.icon
        visible: ready
    }
}
