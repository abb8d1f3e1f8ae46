// Every icon of both families in the element's colour, 12 to a row, then a
// second row of the pixel plus in two sizes and colours.
import QtQuick
import Torvane.Window

Item {
    implicitWidth: 12 * 40 + 16
    implicitHeight: 7 * 40 + 16 + 56
    readonly property var paths: GalleryLook.iconPaths

    Grid {
        x: 8; y: 8
        columns: 12
        spacing: 16
        Repeater {
            model: paths
            Icon {
                objectName: "icon-" + index
                width: 24; height: 24
                source: modelData
                color: GalleryLook.palette.text
            }
        }
    }
    Rectangle {
        objectName: "icons-text-colour"
        x: 12 * 40 - 40; y: 7 * 40 + 16; width: 24; height: 24
        color: GalleryLook.palette.text
    }
    Row {
        x: 8; y: 7 * 40 + 16
        spacing: 16
        Icon { objectName: "icon-plus-accent-48"; width: 48; height: 48; source: "icons/plus.svg"; color: "#ff0000" }
        Icon { objectName: "icon-plus-accent-16"; width: 16; height: 16; source: "icons/plus.svg"; color: "#00ff00" }
        Icon { objectName: "icon-none"; width: 24; height: 24; source: "icons/glass/plus.svg"; color: "#ff0000" }
    }
}
