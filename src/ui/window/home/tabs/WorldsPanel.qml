// The Worlds tab: one row a world, a click plays it; else how to make one.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"
import "../../shared/look"
import ".."

Column {
    id: worlds
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    readonly property var panel: HomeWorldsView.worlds
    readonly property var rows: panel.rows || []
    spacing: 4
    // The last world action's outcome: its failure in the danger colour, or
    // what it did in a note, the back-up's folder to open at its end.
    ListErrorLine {
        objectName: visible ? "worlds-notice" : ""
        width: worlds.width
        message: worlds.panel.noticeFailed === true ? (worlds.panel.notice || "") : ""
    }
    NoteBox {
        visible: worlds.panel.noticeFailed !== true && (worlds.panel.notice || "") !== ""
        messageName: visible ? "worlds-notice" : ""
        widget: { Widgets.revision; return Widgets.noteBox(worlds.panel.notice || "") }
        trailing: GlassButton {
            visible: worlds.panel.backups || false
            widget: { Widgets.revision; return Widgets.button("world-backups", "", worlds.panel.backupsLabel || "", 36) }
            onClicked: HomeWorldsView.openBackups()
        }
    }
    Row {
        visible: worlds.rows.length === 0
        topPadding: 40
        bottomPadding: 40
        leftPadding: 12
        rightPadding: 12
        spacing: 4
        Text {
            objectName: "worlds-empty"
            text: worlds.panel.emptyText || ""
            font.family: "Geist"
            font.pixelSize: 14
            lineHeight: 21
            lineHeightMode: Text.FixedHeight
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
            renderType: Text.NativeRendering
        }
        TextLink {
            objectName: "worlds-folder"
            label: worlds.panel.folderLink || ""
            font.family: "Geist"
            lineHeight: 21
            renderType: Text.NativeRendering
            onClicked: HomeWorldsView.openSavesFolder()
        }
    }
    Repeater {
        model: worlds.visible ? worlds.rows : []
        // Each row in its place as it is made: the hover the window sends to
        // the rows before its next layout would find every new row at the top.
        onItemAdded: worlds.forceLayout()
        delegate: Component {
          // The row, and under it its world's data-pack panel while open.
          Column {
            id: holder
            required property var modelData
            // The row with the open menu lies over the rows below it.
            z: modelData.menuOpen ? 5 : 0
            width: worlds.width
            // The tracker holds the row; its hover, over the row and
            // whatever lies in it (the more button), is the row's.
            RowHoverTracker {
                id: wrapper
                key: holder.modelData.id
                // Its menu lies over the panel below it.
                z: 1
                width: holder.width
                height: row.height
            GlassListRow {
                id: row
                readonly property var modelData: holder.modelData
                readonly property bool playable: worlds.panel.clickable === true
                readonly property bool rowHovered: wrapper.rowHovered
                width: wrapper.width
                // Selected while hovered or while its menu is open; clickable,
                // with the pointing hand, only while it may play.
                widget: { Widgets.revision; return Widgets.listRow(row.modelData.id, row.rowHovered || row.modelData.menuOpen === true, row.rowHovered) }
                box: Object.assign({}, widget.box || {}, { pointingHand: row.playable })
                onClicked: if (row.playable) HomeWorldsView.playWorld(row.modelData.folder)
                // Files dragged in onto the row become its world's data packs, whatever its state.
                underlay: [
                    Rectangle {
                        objectName: row.modelData.id + "-drop"
                        anchors.fill: parent
                        radius: 12
                        color: packDrop.containsDrag ? root.stateStyles.worldRow.fileDragOver.background : "transparent"
                        border.color: "transparent"
                    },
                    DropArea {
                        id: packDrop
                        anchors.fill: parent
                        keys: ["text/uri-list"]
                        onDropped: (drop) => {
                            HomeWorldsView.dropDatapacks(row.modelData.folder, drop.urls);
                            drop.accept(Qt.CopyAction);
                        }
                    }
                ]
                // The row's tile: the world's own picture, else the earth.
                RowIcon {
                    visible: worlds.panel.icons === true
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.modelData.id
                    picture: row.modelData.icon
                    icon: "earth"
                    ink: root.ink
                }
                TitleBlock {
                    name: row.modelData.id + "-text"
                    anchors.verticalCenter: parent.verticalCenter
                    maxWidth: row.width - row.pad.left - row.pad.right - row.trailingRoom
                              - (worlds.panel.icons === true ? 36 + (row.box.gap || 0) : 0)
                    widget: { Widgets.revision; return Widgets.rowTitleDetail(row.modelData.title, row.modelData.detail) }
                }
                trailing: [
                    Text {
                        objectName: row.modelData.id + "-working"
                        visible: row.modelData.busy
                        anchors.verticalCenter: parent.verticalCenter
                        text: worlds.panel.workingLabel || ""
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                        renderType: Text.NativeRendering
                    },
                    Row {
                        objectName: row.modelData.id + "-play"
                        visible: row.rowHovered && row.playable
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            text: worlds.panel.playLabel || ""
                            font.family: "Geist"
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: root.ink
                            renderType: Text.NativeRendering
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15
                            height: 15
                            source: "icons/glass/arrow-right-01.svg"
                            color: root.ink
                        }
                    },
                    Text {
                        objectName: row.modelData.id + "-size"
                        visible: !row.modelData.busy && !(row.rowHovered && row.playable)
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.size
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                        renderType: Text.NativeRendering
                    },
                    // The controls while hovered or while its menu is open: the
                    // "more" button, and under it the menu.
                    Item {
                        id: controls
                        visible: row.rowHovered || row.modelData.menuOpen
                        anchors.verticalCenter: parent.verticalCenter
                        width: more.width
                        height: more.height
                        // The kit's icon button, lit while its menu is open; it takes the
                        // press, so the row under it does not play. A click from the
                        // keyboard has no press point to be compared with.
                        GlassIconButton {
                            id: more
                            widget: {
                                Widgets.revision;
                                return Widgets.iconButton(row.modelData.id + "-more", "more-horizontal", 36, 17, 10, row.modelData.menuOpen === true);
                            }
                            onClicked: {
                                const at = more.clickedByMouse ? more.pressPoint : Qt.point(-1, -1);
                                HomeWorldsView.toggleWorldMenu(row.modelData.folder, Math.round(at.x), Math.round(at.y));
                            }
                        }
                        // The kit's shadowed glass card, its right edge on the more
                        // button's and its top 44 px below the button's top.
                        GlassCardShadowed {
                            id: menu
                            objectName: "world-menu"
                            visible: row.modelData.menuOpen
                            z: 10
                            cardWidth: 230
                            height: implicitHeight
                            // A row is made anew with each read of the list, its menu open from the start.
                            Component.onCompleted: if (row.modelData.menuOpen) root.worldMenu = menu
                            onVisibleChanged: {
                                if (visible) root.worldMenu = menu;
                                else if (root.worldMenu === menu) root.worldMenu = null;
                            }
                            // Where the controls stand in the row, which starts the holder.
                            readonly property real controlsTop: controls.parent.y + controls.y
                            // Under the more button when it fits both in the clipped view
                            // holding the list and in the window (presses past either edge
                            // reach nothing), else beside the button, moved up as far as it must to fit.
                            readonly property real roomBelow: {
                                if (!row.modelData.menuOpen) return height + controlsTop + 44;
                                // The holder's own y keeps this current as the list lays its rows out.
                                const inWindow = holder.Window.height - holder.y - holder.parent.mapToItem(null, 0, 0).y;
                                let view = holder.parent;
                                while (view && !view.clip) view = view.parent;
                                return view ? Math.min(inWindow, view.height - holder.y - holder.parent.mapToItem(view, 0, 0).y)
                                            : inWindow;
                            }
                            readonly property bool fitsBelow: roomBelow >= height + controlsTop + 44
                            x: fitsBelow ? more.width - width : -width - 4
                            y: fitsBelow ? 44 : Math.min(0, roomBelow - height - 4) - controlsTop
                            Column {
                                id: menuItems
                                width: menu.width - 12
                                Repeater {
                                    model: row.modelData.menuOpen ? (worlds.panel.menu || []) : []
                                    delegate: Component {
                                        GlassMenuItem {
                                            required property var modelData
                                            width: menuItems.width
                                            widget: { Widgets.revision; return Widgets.menuItem(modelData.id, modelData.label, modelData.icon, false) }
                                            onClicked: HomeWorldsView.worldMenuItem(row.modelData.folder, modelData.id)
                                        }
                                    }
                                }
                                // Delete alone, 4 px below the others.
                                Item { width: 1; height: 4 }
                                GlassMenuItem {
                                    width: menuItems.width
                                    widget: {
                                        Widgets.revision;
                                        return Widgets.menuItem("world-menu-delete", row.modelData.armed ? (worlds.panel.armedLabel || "") : (worlds.panel.deleteLabel || ""),
                                                                "delete-02", true);
                                    }
                                    onClicked: HomeWorldsView.worldMenuItem(row.modelData.folder, "world-menu-delete")
                                }
                            }
                        }
                    }
                ]
            }
            }
            DatapacksPanel {
                root: worlds.root
                x: 12
                width: holder.width - 24
                packs: holder.modelData.datapacks
            }
          }
        }
    }
}
