// The glass look's surfaces over a striped ground: panels of both kinds, the
// dialog surface and the shadowed card.
import QtQuick
import Torvane.Window
import "../shared/look"

Item {
    implicitWidth: 640
    implicitHeight: 360

    GlassPanel {
        objectName: "glass-regular"
        x: 20; y: 20; width: 180; height: 120
        radius: 12
    }
    GlassPanel {
        objectName: "glass-strong"
        x: 220; y: 20; width: 180; height: 120
        radius: 12
        kind: GlassLayer.Strong
    }
    DialogSurface {
        objectName: "glass-dialog"
        x: 420; y: 20; width: 180; height: 120
        radius: 20
    }
    GlassCardShadowed {
        objectName: "glass-card"
        x: 60; y: 200
        cardWidth: 240
        Rectangle {
            objectName: "glass-card-body"
            width: parent.width; height: 80
            color: "transparent"
        }
    }

    // A concave corner where the regular panel's bottom meets the card below.
    GlassShape {
        objectName: "glass-corner"
        x: 20; y: 140; width: 16; height: 16
        corners: 4
        cornerRadius: 16
    }
    Item {
        objectName: "focused-input"
        x: 420; y: 260; width: 180; height: 44
        AccentOutline { radius: 12 }
    }
    Text {
        objectName: "label-w"
        x: 420; y: 200
        text: "W"
        font.family: "Geist"
        font.pixelSize: 14
        color: GalleryLook.palette.text
    }
    Item {
        objectName: "label-width"
        x: 420; y: 230; height: 4
        width: Glass.widestLabelWidth(["W", ""])
    }
}
