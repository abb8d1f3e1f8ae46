// A screenshot's picture from the window's picture cache, drawn as a cover of
// its box; while privacy is on, the cache's blurred form of it, so nothing in
// it can be made out.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

FilePicture {
    readonly property bool veiled: HomeScreenshotsView.shotsPrivacy.active === true
    property int sharpWidth: 480
    objectName: veiled ? "shot-picture-blurred" : "shot-picture"
    side: sharpWidth
    mode: veiled ? 1 : 0
    Rectangle {
        objectName: "shot-veil"
        anchors.fill: parent
        visible: parent.veiled
        color: Qt.rgba(0, 0, 0, 0.25)
    }
}
