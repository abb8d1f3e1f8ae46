// Shop tiles of item thumbnails drawn by workers: a cape seen from behind, two
// tiles of one offer asking once, and a shirt on the grey mannequin.
import QtQuick
import Torvane.Window

Item {
    implicitWidth: 400
    implicitHeight: 150
    readonly property bool grabReady: cape.ready && again.ready && shirt.ready

    CosmeticsThumbnail {
        id: cape
        objectName: "cosmetics-thumb-cape"
        x: 20; y: 20; width: 100; height: 100
        offer: "cape"
        testItems: ["cape.json"]
    }

    CosmeticsThumbnail {
        id: again
        objectName: "cosmetics-thumb-cape-again"
        x: 140; y: 20; width: 100; height: 100
        offer: "cape"
        testItems: ["cape.json"]
    }

    CosmeticsThumbnail {
        id: shirt
        objectName: "cosmetics-thumb-shirt"
        x: 260; y: 20; width: 100; height: 100
        offer: "shirt"
        testItems: ["shirt.json"]
    }

    Text {
        objectName: "cosmetics-thumbs-jobs"
        x: 20; y: 128
        text: shirt.jobs
        color: GalleryLook.palette.text
    }
}
