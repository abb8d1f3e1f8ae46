// The Screenshots tab: the count with the folder, the grid of pictures
// with their names, and the button that shows them all or fewer.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Column {
    id: shots
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    readonly property var panel: HomeScreenshotsView.screenshots
    visible: root.tabs.shown === "Screenshots" && (panel.shown || false)
    leftPadding: 12
    rightPadding: 12
    // Each part below the header keeps its own top margin: 8 for a failure, 12 for the grid, 16 for the button.
    spacing: 0
    readonly property real inner: width - leftPadding - rightPadding
    Item {
        width: shots.inner
        height: 32
        Text {
            objectName: "screenshots-count"
            anchors.verticalCenter: parent.verticalCenter
            text: shots.panel.countText || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
            renderType: Text.NativeRendering
        }
        PrivacyButton {
            root: shots.root
            anchors.right: shotsFolder.left
            anchors.rightMargin: 4
        }
        GlassIconButton {
            id: shotsFolder
            anchors.right: parent.right
            widget: { Widgets.revision; return Widgets.iconButton("screenshots-folder", "folder-01", 32, 17, 10, false) }
            onClicked: HomeScreenshotsView.openScreenshotsFolder()
        }
    }
    Text {
        objectName: "screenshots-failure"
        visible: text !== ""
        width: shots.inner
        topPadding: 8
        wrapMode: Text.Wrap
        text: shots.panel.failure || ""
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.danger
        renderType: Text.NativeRendering
    }
    Grid {
        id: grid
        width: shots.inner
        topPadding: 12
        columns: shots.panel.columns || 2
        columnSpacing: 12
        rowSpacing: 16
        Repeater {
            model: shots.visible ? (shots.panel.cells || []) : []
            delegate: Component {
                Column {
                    required property var modelData
                    required property int index
                    objectName: modelData.id
                    width: (grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns
                    // The picture opens large over the window.
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: ScreenshotViewerView.show(parent.index) }
                    Rectangle {
                        width: parent.width
                        height: width / 1.7778
                        radius: 12
                        clip: true
                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.05)
                        // Asked at 360 px times the window's scale, rounded up to a multiple of 256.
                        RoundedShot {
                            anchors.fill: parent
                            radius: parent.radius
                            source: parent.parent.modelData.url
                            sharpWidth: shots.panel.thumbSize || 512
                        }
                    }
                    Text {
                        objectName: parent.modelData.id + "-name"
                        width: parent.width
                        topPadding: 8
                        elide: Text.ElideMiddle
                        text: parent.modelData.name
                        font.family: "Geist"
                        font.pixelSize: 12
                        lineHeight: 18
                        lineHeightMode: Text.FixedHeight
                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                        renderType: Text.NativeRendering
                    }
                }
            }
        }
    }
    // 16 px under the grid.
    Item {
        visible: (shots.panel.allButton || "") !== ""
        width: allButton.width
        height: allButton.height + 16
        ThemedButton {
            id: allButton
            y: 16
            name: "screenshots-all"
            label: shots.panel.allButton || ""
            kind: ButtonKind.Secondary
            onClicked: HomeScreenshotsView.toggleShowAllScreenshots()
        }
    }
}
