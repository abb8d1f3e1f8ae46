// The glass Overview's panels: the game log of this instance's start or
// game, the newest screenshots beside the patch log of the played release.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Column {
    id: panels
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    readonly property var model: HomeOverviewView.overviewPanels
    readonly property var log: model.log || {}
    readonly property var shots: model.shots || {}
    readonly property var patch: model.patch || {}
    readonly property var cells: shots.cells || []
    readonly property var texts: model.texts || {}
    spacing: 20
    Column {
        objectName: "game-log"
        visible: panels.log.shown || false
        width: panels.width
        leftPadding: 12
        rightPadding: 12
        spacing: 12
        Item {
            width: parent.width - 24
            height: 24
            PanelTitle { root: panels.root; text: (panels.texts.gameLog || ""); anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "game-log-count"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: panels.log.countText || ""
                font.family: "Geist"
                font.pixelSize: 13
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                renderType: Text.NativeRendering
            }
        }
        Rectangle {
            width: parent.width - 24
            height: logLines.height + 32
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.25)
            Column {
                id: logLines
                x: 16
                y: 16
                width: parent.width - 32
                Repeater {
                    model: panels.log.lines || []
                    delegate: Component {
                        Text {
                            required property var modelData
                            required property int index
                            objectName: "game-log-line-" + index
                            width: logLines.width
                            text: modelData
                            elide: Text.ElideRight
                            font.family: "Geist Mono"
                            font.pixelSize: 12
                            lineHeight: 21
                            lineHeightMode: Text.FixedHeight
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.75)
                            renderType: Text.NativeRendering
                        }
                    }
                }
            }
        }
    }

    Grid {
        id: pair
        width: panels.width
        columns: panels.model.stacked ? 1 : 2
        spacing: 20
        readonly property real notesWidth: panels.model.stacked ? width : 380
        Column {
            id: shotsSection
            objectName: "overview-shots"
            width: panels.model.stacked ? pair.width : pair.width - pair.notesWidth - pair.spacing
            leftPadding: 12
            rightPadding: 12
            readonly property real inner: width - 24
            readonly property int count: panels.shots.count || 0
            Item {
                width: shotsSection.inner
                height: 32
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    PanelTitle { root: panels.root; text: (panels.texts.screenshots || "") }
                    Text {
                        objectName: "overview-shots-count"
                        visible: shotsSection.count > 0
                        text: shotsSection.count
                        font.family: "Geist"
                        font.pixelSize: 16
                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.45)
                        renderType: Text.NativeRendering
                    }
                }
                Row {
                    visible: shotsSection.count > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    PrivacyButton { root: panels.root; anchors.verticalCenter: parent.verticalCenter }
                    PanelLink {
                        root: panels.root
                        objectName: "shots-see-all"
                        anchors.verticalCenter: parent.verticalCenter
                        text: (panels.texts.seeAll || "")
                        onClicked: HomeOverviewView.openScreenshotsTab()
                    }
                }
            }
            Text {
                objectName: "overview-shots-empty"
                visible: panels.cells.length === 0
                topPadding: 8
                text: (panels.texts.noShots || "")
                font.family: "Geist"
                font.pixelSize: 14
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                renderType: Text.NativeRendering
            }
            Item { width: 1; height: 12; visible: panels.cells.length > 0 }
            // One or two: a grid of two 16:9 cells.
            Grid {
                visible: panels.cells.length > 0 && panels.cells.length < 3
                columns: 2
                spacing: 8
                Repeater {
                    model: panels.cells.length < 3 ? panels.cells.length : 0
                    delegate: Component {
                        OverviewShot {
                            root: panels.root
                            required property int modelData
                            index: modelData
                            url: panels.cells[modelData] ? panels.cells[modelData].url : ""
                            width: (shotsSection.inner - 8) / 2
                            height: width * 9 / 16
                        }
                    }
                }
            }
            // Three: a large one and two stacked beside it, 8:3 in all.
            Item {
                visible: panels.cells.length === 3
                width: shotsSection.inner
                height: width * 3 / 8
                OverviewShot {
                    root: panels.root
                    index: 0
                    url: panels.cells[0] ? panels.cells[0].url : ""
                    width: parent.width - parent.width / 3 - 8
                    height: parent.height
                }
                OverviewShot {
                    root: panels.root
                    index: 1
                    url: panels.cells[1] ? panels.cells[1].url : ""
                    x: parent.width - width
                    width: parent.width / 3
                    height: (parent.height - 8) / 2
                }
                OverviewShot {
                    root: panels.root
                    index: 2
                    url: panels.cells[2] ? panels.cells[2].url : ""
                    x: parent.width - width
                    y: parent.height - height
                    width: parent.width / 3
                    height: (parent.height - 8) / 2
                }
            }
        }
        // As high as the screenshots beside it (340 px at least); longer
        // notes scroll inside it instead of stretching the page.
        Rectangle {
            objectName: "patch-log"
            width: pair.notesWidth
            height: panels.model.stacked ? 340 : Math.max(340, shotsSection.height)
            radius: 14
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.04)
            Flickable {
                id: notesScroll
                objectName: "patch-log-scroll"
                anchors.fill: parent
                contentHeight: notesColumn.height + 32
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                clip: true
                Column {
                    id: notesColumn
                    x: 16
                    y: 16
                    width: notesScroll.width - 32
                    Item {
                        width: parent.width
                        height: 24
                        PanelTitle { root: panels.root; text: (panels.texts.patchLog || ""); anchors.verticalCenter: parent.verticalCenter }
                        PanelLink {
                            root: panels.root
                            objectName: "patch-log-all"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: (panels.texts.allNotes || "")
                            onClicked: HomeOverviewView.openAllNotes()
                        }
                    }
                    Text {
                        objectName: "patch-log-heading"
                        topPadding: 2
                        width: parent.width
                        elide: Text.ElideRight
                        text: panels.patch.heading || ""
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                        renderType: Text.NativeRendering
                    }
                    Column {
                        topPadding: 16
                        width: parent.width
                        spacing: 16
                        Repeater {
                            model: panels.patch.sections || []
                            delegate: Component {
                                Column {
                                    id: section
                                    required property var modelData
                                    required property int index
                                    objectName: "patch-section-" + index
                                    width: notesColumn.width
                                    Text {
                                        objectName: section.objectName + "-title"
                                        visible: panels.patch.headings || false
                                        text: section.modelData.title
                                        font.family: "Geist"
                                        font.pixelSize: 13
                                        font.weight: Font.Medium
                                        lineHeight: 18
                                        lineHeightMode: Text.FixedHeight
                                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                                        renderType: Text.NativeRendering
                                    }
                                    Column {
                                        topPadding: 6
                                        width: parent.width
                                        spacing: 6
                                        Repeater {
                                            model: section.modelData.lines
                                            delegate: Component {
                                                // A round bullet beside the line, which wraps under itself.
                                                Row {
                                                    required property var modelData
                                                    required property int index
                                                    width: notesColumn.width
                                                    spacing: 10
                                                    Rectangle {
                                                        objectName: section.objectName + "-bullet-" + parent.index
                                                        y: 9
                                                        width: 5
                                                        height: 5
                                                        radius: 2.5
                                                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.4)
                                                    }
                                                    Text {
                                                        objectName: section.objectName + "-line-" + parent.index
                                                        width: parent.width - 15
                                                        wrapMode: Text.Wrap
                                                        text: parent.modelData
                                                        font.family: "Geist"
                                                        font.pixelSize: 14
                                                        lineHeight: 21
                                                        lineHeightMode: Text.FixedHeight
                                                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.8)
                                                        renderType: Text.NativeRendering
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
