// Five 12 px stars, warm up to the rounded rating, dimmed after.
import QtQuick
import Torvane.Kit
import Torvane.Window

Row {
    id: stars
    property real rating: 0
    spacing: 2
    Repeater {
        model: { Kit.revision; return Kit.stars(stars.rating) }
        Icon {
            objectName: stars.objectName ? stars.objectName + "-" + index : ""
            width: modelData.size; height: modelData.size
            source: modelData.icon
            color: modelData.colour
        }
    }
}
