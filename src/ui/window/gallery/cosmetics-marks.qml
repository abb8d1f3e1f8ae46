// The marks beside a name: the game's own and a name tag item's, whose
// catalogue hash changes once; the old picture goes a frame later.
import QtQuick
import Torvane.Window

Item {
    implicitWidth: 200
    implicitHeight: 80
    readonly property bool grabReady: tag.pictures >= 2 && tag.released >= 1

    CosmeticsMark {
        objectName: "cosmetics-mark-game"
        x: 20; y: 20
        width: implicitWidth; height: implicitHeight
    }

    CosmeticsMark {
        id: tag
        objectName: "cosmetics-mark-tag"
        x: 60; y: 20
        width: implicitWidth; height: implicitHeight
        testItem: "tag.json"
        version: "h1"
    }

    // The item's hash changes after its first picture is on screen.
    Timer {
        interval: 50
        running: tag.pictures >= 1
        onTriggered: tag.version = "h2"
    }

    Text {
        objectName: "cosmetics-marks-drawn"
        x: 20; y: 50
        text: tag.pictures + " " + tag.released
        color: GalleryLook.palette.text
    }
}
