// A screenshot's picture inside its cell's rounded corners. Qt Quick's clip
// keeps square ones, so once the picture has loaded it is grabbed and painted
// through the rounded path; until the first grab is back it shows as it is.
import QtQuick
import Torvane.Window

Item {
    id: shot
    property alias source: picture.source
    property alias sharpWidth: picture.sharpWidth
    property real radius: 12
    Item {
        anchors.fill: parent
        opacity: rounding.ready ? 0 : 1
        ShotImage {
            id: picture
            anchors.fill: parent
        }
    }
    RoundedClip {
        id: rounding
        anchors.fill: parent
        source: picture
        radius: shot.radius
        // A new picture, its arrival or the privacy veil: grab again.
        readonly property var look: [picture.ready, picture.source, picture.veiled]
        onLookChanged: refresh()
    }
}
