// The cosmetics viewer over a page that scrolls: a drag turns the player, the
// wheel zooms until a limit, then scrolls the page; "Reset view" beside it.
import QtQuick
import Torvane.Window

Item {
    implicitWidth: 420
    implicitHeight: 400

    Flickable {
        id: page
        objectName: "cosmetics-page"
        anchors.fill: parent
        contentHeight: 1200
        boundsBehavior: Flickable.StopAtBounds
        // Scrolled down a little, so a wheel turned up has room to scroll it back.
        contentY: 200

        CosmeticsViewer {
            id: viewer
            objectName: "wardrobe-viewer"
            x: 20; y: 220; width: 240; height: 330
            testOutfit: true
            pageScroll: page.contentY
        }

        Rectangle {
            objectName: "cosmetics-reset"
            x: 280; y: 220; width: 120; height: 32
            radius: 8
            color: GalleryLook.palette.accent_fill
            Text {
                anchors.centerIn: parent
                text: "Reset view"
                color: GalleryLook.palette.text
            }
            MouseArea {
                anchors.fill: parent
                onClicked: viewer.resetView()
            }
        }

        Text {
            objectName: "cosmetics-viewer-frames"
            x: 280; y: 264
            text: viewer.framesDrawn
            color: GalleryLook.palette.text
        }
    }
}
