// A long list that builds only the rows near the viewport: Row and Spacer items
// of the CulledList model, moved by insertions and removals, heights learnt
// after each polish; the thin scroll bar rides on its right edge.
import QtQuick
import Torvane.Kit

Item {
    id: list
    property alias count: culled.count
    property alias gap: culled.gap
    property alias contentY: flick.contentY
    property Component row
    property color thumbColour: Kit.colours.scrollbar_thumb
    readonly property alias culled: culled

    CulledList {
        id: culled
        flickable: flick
        column: column
    }
    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        onContentYChanged: culled.plan()
        onHeightChanged: culled.plan()
        Column {
            id: column
            width: flick.width
            Repeater {
                model: culled.model
                Loader {
                    width: column.width
                    required property bool isRow
                    required property int rowIndex
                    required property real spacerHeight
                    height: isRow ? (item ? item.implicitHeight : 0) : spacerHeight
                    sourceComponent: isRow ? list.row : null
                    onLoaded: if (item) item.rowIndex = Qt.binding(() => rowIndex)
                }
            }
        }
    }
    ScrollBar {
        objectName: list.objectName ? list.objectName + "-scrollbar" : ""
        anchors.top: parent.top; anchors.bottom: parent.bottom; anchors.right: parent.right
        anchors.rightMargin: 2
        width: 12
        target: flick
        trackColor: Kit.colours.scrollbar_track
        thumbColor: list.thumbColour
    }
}
