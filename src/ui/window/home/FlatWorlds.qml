// The flat look's Worlds tab, the worlds page: the last world job's outcome,
// then a card a world (its picture, name and details, and its buttons, or
// the question of its deletion, or "Working…"), each card a drop area whose
// files become that world's data packs, its data-pack panel under it.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "tabs"

Column {
    id: worldsTab
    objectName: "worlds-page"
    // The tab area (HomeTabs) that makes it, whose ink and styles the data-pack panel reads.
    required property Item tabs
    readonly property var page: visible ? HomeWorldsView.worldsPage : ({})
    readonly property var cards: page.cards || []
    readonly property color ink: Kit.colours.text
    spacing: 8

    // The "caption" type style: 12 px, line height 1.5.
    component PageCaption: Text {
        font.family: "Geist"
        font.pixelSize: 12
        lineHeight: 18
        lineHeightMode: Text.FixedHeight
        verticalAlignment: Text.AlignVCenter
        color: Kit.colours.text_muted
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }
    // A page button as the view gives it; a dimmed one shows at 40 %, and
    // the page decides whether its click acts.
    component PageButton: ThemedButton {
        required property var button
        name: button.id || ""
        label: button.label || ""
        kind: button.kind || ButtonKind.Quiet
        opacity: button.dimmed ? 0.4 : held ? widget.pressedOpacity : widget.opacity
        onClicked: HomeWorldsView.worldsPageClick(button.id)
    }

    Row {
        visible: (worldsTab.page.notice || "") !== "" && !worldsTab.page.noticeFailed
        spacing: 8
        PageCaption {
            objectName: "worlds-notice"
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.NoWrap
            text: parent.visible ? worldsTab.page.notice : ""
        }
        PageButton {
            visible: worldsTab.page.backups !== undefined && (worldsTab.page.backups.id || "") !== ""
            anchors.verticalCenter: parent.verticalCenter
            button: worldsTab.page.backups || ({})
        }
    }
    InfoBox {
        objectName: "worlds-failure"
        visible: worldsTab.page.noticeFailed === true
        width: Math.min(worldsTab.width, 640)
        message: visible ? worldsTab.page.notice : ""
    }
    Row {
        visible: (worldsTab.page.emptyText || "") !== ""
        spacing: 8
        PageCaption {
            objectName: "worlds-empty"
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.NoWrap
            text: worldsTab.page.emptyText || ""
        }
        PageButton {
            anchors.verticalCenter: parent.verticalCenter
            button: worldsTab.page.folder || ({})
        }
    }
    Repeater {
        model: worldsTab.cards
        delegate: Component {
            // The drop area: the card and, while open, its world's data packs.
            Item {
                id: entry
                required property var modelData
                required property int index
                width: worldsTab.width
                height: column.height
                Rectangle {
                    objectName: "world-drop-" + entry.index
                    x: -4
                    y: -4
                    width: parent.width + 8
                    height: parent.height + 8
                    color: "transparent"
                    border.width: 2
                    border.color: drop.containsDrag ? PageStyle.homeTabs.flatWorldRow.fileDragOver.border : "transparent"
                }
                Column {
                    id: column
                    width: parent.width
                    spacing: 4
                    WorldCard {
                        width: column.width
                        world: entry.modelData
                    }
                    DatapacksPanel {
                        root: worldsTab.tabs
                        x: 12
                        width: column.width - 24
                        packs: entry.modelData.datapacks
                    }
                }
                DropArea {
                    id: drop
                    anchors.fill: parent
                    // Files from the system only, and not on to the window's own drop.
                    keys: ["text/uri-list"]
                    onDropped: (event) => {
                        HomeWorldsView.dropDatapacks(entry.modelData.folder, event.urls);
                        event.accept(Qt.CopyAction);
                    }
                }
            }
        }
    }

    // One world: the 48 px picture box, the name over the details line, and
    // the buttons (beside them when there is room, else under them).
    component WorldCard: BlockCard {
        id: card
        required property var world
        readonly property string key: "world-card-" + world.index
        // The buttons in one line, to tell whether they fit beside the texts
        // (at least 180 px of them); else they wrap under them.
        readonly property real oneLine: {
            let total = 0, shown = 0;
            for (let i = 0; i < actions.children.length; ++i) {
                const child = actions.children[i];
                if (!child.visible || child.implicitWidth <= 0) continue;
                total += child.implicitWidth;
                ++shown;
            }
            return total + Math.max(0, shown - 1) * actions.spacing;
        }
        readonly property bool beside: width - 14 - 48 - 14 - 180 - 14 - 14 >= oneLine
        objectName: key
        height: beside ? Math.max(48, texts.implicitHeight, actions.height) + 24
                       : Math.max(48, texts.implicitHeight) + 10 + actions.height + 24
        Rectangle {
            id: iconBox
            objectName: "world-icon-" + card.world.index
            x: 14
            y: 12
            width: 48
            height: 48
            color: Kit.colours.field
            readonly property bool pictured: card.world.icon.toString() !== ""
            Image {
                objectName: "world-picture-" + card.world.index
                anchors.centerIn: parent
                visible: parent.pictured
                width: 44
                height: 44
                source: card.world.icon
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                smooth: false
            }
            Icon {
                objectName: "world-image-" + card.world.index
                anchors.centerIn: parent
                visible: !parent.pictured
                width: 22
                height: 22
                source: "icons/image.svg"
                color: Kit.colours.text_muted
            }
        }
        Column {
            id: texts
            x: iconBox.x + iconBox.width + 14
            y: card.beside ? (card.height - height) / 2 : 12 + (48 - Math.min(48, height)) / 2
            width: (card.beside ? actions.x : card.width - 14) - x - 14
            spacing: 2
            Text {
                objectName: "world-name-" + card.world.index
                width: parent.width
                elide: Text.ElideRight
                text: card.world.name
                font.family: "Bricolage Grotesque Display"
                font.pixelSize: 15
                font.weight: Font.Medium
                color: worldsTab.ink
                renderType: Text.NativeRendering
            }
            PageCaption {
                objectName: "world-details-" + card.world.index
                width: parent.width
                text: card.world.details
            }
        }
        Flow {
            id: actions
            x: card.beside ? card.width - width - 14 : texts.x
            width: card.beside ? card.oneLine : card.width - texts.x - 14
            y: card.beside ? (card.height - height) / 2 : iconBox.y + Math.max(48, texts.implicitHeight) + 10
            spacing: 4
            PageCaption {
                objectName: "world-caption-" + card.world.index
                visible: card.world.caption !== ""
                height: 34
                wrapMode: Text.NoWrap
                rightPadding: 4
                text: card.world.caption
            }
            Repeater {
                model: card.world.buttons
                delegate: Component {
                    PageButton {
                        required property var modelData
                        button: modelData
                    }
                }
            }
        }
    }
}
