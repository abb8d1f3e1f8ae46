// The home page's tab area: the row of tabs in its top-left corner, the tab's
// panel below, both on one glass surface shaped like a folder whose tab sits
// behind the row (one rounded surface while the row leaves too little room
// beside or below it). The page gives it its 20 px top margin.
import QtQuick
import Torvane.Kit
import Torvane.Window

Item {
    id: folder
    // The row of tabs, laid out left to right.
    property alias tabs: strip.data
    default property alias content: panel.data
    // "folder" or "surface", as last painted.
    readonly property string shape: glass.shape
    // Paints the glass afresh where the folder now lies in the window.
    function repaint() { glass.repaint() }

    RecorderCells { id: cells }
    TabGlass {
        id: glass
        objectName: folder.objectName ? folder.objectName + "-glass" : ""
        anchors.fill: parent
        visible: Kit.glass
        cells: cells
    }
    Row {
        id: strip
        objectName: "home-tabs-strip"
    }
    TabSizeRecorder {
        x: strip.x; y: strip.y
        width: strip.width; height: strip.height
        cells: cells
    }
    Item {
        id: panel
        y: strip.height
        width: folder.width
        height: folder.height - strip.height
    }
}
