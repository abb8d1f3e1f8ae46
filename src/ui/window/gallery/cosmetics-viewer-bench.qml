// The shop's viewer alone, at its size, for the frame benchmark.
import QtQuick
import Torvane.Window

Item {
    implicitWidth: 360
    implicitHeight: 470

    CosmeticsViewer {
        objectName: "wardrobe-viewer"
        anchors.fill: parent
        testOutfit: true
    }
}
