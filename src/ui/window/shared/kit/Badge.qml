// The initial badge: a picture inside a 2 px outline, or the name's initial.
import QtQuick
import Torvane.Kit

Rectangle {
    id: badge
    property string name
    property url picture
    readonly property bool hasPicture: picture.toString() !== ""
    readonly property var look: { Kit.revision; return Kit.badge(name, size, hasPicture) }
    property real size: 40
    width: size; height: size
    color: look.fill
    border.color: look.border
    border.width: look.borderWidth
    clip: true
    Image {
        objectName: badge.objectName ? badge.objectName + "-picture" : ""
        anchors.centerIn: parent
        visible: badge.hasPicture
        width: badge.look.pictureSide || 0; height: width
        source: badge.picture
    }
    KitText {
        objectName: badge.objectName ? badge.objectName + "-initial" : ""
        anchors.centerIn: parent
        visible: !badge.hasPicture
        block: badge.look.initial || ({})
    }
}
