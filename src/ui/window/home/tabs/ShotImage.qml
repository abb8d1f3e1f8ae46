// A screenshot's picture; while privacy is on, read a few pixels wide and
// stretched, so nothing in it can be made out.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Image {
    readonly property bool veiled: HomeView.shotsPrivacy.active === true
    property int sharpWidth: 480
    fillMode: Image.PreserveAspectCrop
    asynchronous: true
    smooth: true
    sourceSize.width: veiled ? 16 : sharpWidth
    Rectangle {
        objectName: "shot-veil"
        anchors.fill: parent
        visible: parent.veiled
        color: Qt.rgba(0, 0, 0, 0.25)
    }
}
