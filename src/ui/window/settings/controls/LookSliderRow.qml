// The glass (0) or blur (1) track with its value label. The track records its
// window bounds after each layout; the file is written on release only.
import QtQuick
import Torvane.Window

LookRow {
    id: root
    property int which: LookSlider.Glass
    property var data_: { LookPages.revision; return LookPages.slider(which) }
    objectName: "look-slider-row-" + which
    row: data_.row || ({})

    Row {
        spacing: 16
        Item {
            id: track
            objectName: root.data_.id || ""
            width: 208
            height: 24
            Component.onCompleted: LookPages.track(root.which, track)
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 4
                radius: 2
                color: root.data_.bar || "grey"
                clip: true
                Rectangle {
                    objectName: (root.data_.id || "") + "-fill"
                    width: parent.width * (root.data_.fraction || 0)
                    height: 4
                    radius: 2
                    color: root.data_.fill || "white"
                }
            }
            Rectangle {
                objectName: (root.data_.id || "") + "-thumb"
                x: (root.data_.fraction || 0) * 192
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 8
                color: root.data_.thumb || "white"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onPressed: (mouse) => LookPages.sliderPress(root.which, mapToItem(null, mouse.x, 0).x)
                onPositionChanged: (mouse) => { if (pressed) LookPages.sliderMove(mapToItem(null, mouse.x, 0).x) }
                onReleased: LookPages.sliderRelease()
            }
        }
        Text {
            objectName: (root.data_.id || "") + "-value"
            width: 48
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: root.data_.label || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: root.data_.labelColour || "white"
        }
    }
}
