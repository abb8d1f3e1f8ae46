// The harness's own check: fixed boxes in palette colours.
import QtQuick
import Torvane.Window

Item {
    implicitWidth: 320
    implicitHeight: 200

    Rectangle {
        objectName: "smoke-text-box"
        x: 10; y: 20; width: 100; height: 40
        color: GalleryLook.palette.text
    }
    Rectangle {
        objectName: "smoke-accent-box"
        x: 120; y: 20; width: 60; height: 60
        color: GalleryLook.palette.accent_fill
        Rectangle {
            objectName: "smoke-inner"
            x: 10; y: 10; width: 20; height: 20
            color: "#ff0000"
        }
    }
}
