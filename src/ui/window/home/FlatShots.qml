// The flat look's Screenshots tab (Show all and Open folder beside the
// strip): a wrapping grid of tiles; a tile opens its picture large.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "tabs"

Column {
    id: root
    objectName: "screenshots-flat"
    readonly property var panel: HomeScreenshotsView.screenshots
    spacing: 8

    // A failed action of the viewer, told again once the viewer is closed.
    InfoBox {
        objectName: "screenshots-failure-flat"
        visible: (root.panel.failure || "") !== ""
        width: Math.min(root.width, 640)
        message: root.panel.failure || ""
    }
    Flow {
        width: root.width
        spacing: 10
        Repeater {
            model: root.visible ? (root.panel.cells || []) : []
            delegate: Component {
                Rectangle {
                    id: tile
                    required property var modelData
                    required property int index
                    objectName: modelData.id
                    width: 196
                    height: 110.25
                    color: Kit.colours.field
                    border.width: 2
                    border.color: pointer.hovered ? PageStyle.screenshots.tile.hover.border : Kit.colours.border
                    ShotImage {
                        anchors.fill: parent
                        anchors.margins: 2
                        source: parent.modelData.url
                        sharpWidth: root.panel.thumbSize || 512
                    }
                    HoverHandler {
                        id: pointer
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler { onTapped: ScreenshotViewerView.show(tile.index) }
                }
            }
        }
    }
}
