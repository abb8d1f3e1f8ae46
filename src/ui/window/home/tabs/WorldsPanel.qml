// The Worlds tab: one row a world, a click plays it; else how to make one.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"
import "../../shared/look"

Column {
    id: worlds
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    readonly property var panel: HomeView.worlds
    readonly property var rows: panel.rows || []
    spacing: 4
    // The last world action's outcome: its failure in the danger colour, or
    // what it did in a note, the back-up's folder to open at its end.
    Text {
        objectName: visible ? "worlds-notice" : ""
        visible: worlds.panel.noticeFailed === true && text !== ""
        width: worlds.width
        leftPadding: 12
        rightPadding: 12
        bottomPadding: 8
        wrapMode: Text.Wrap
        text: worlds.panel.notice || ""
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.danger
        renderType: Text.NativeRendering
    }
    NoteBox {
        visible: worlds.panel.noticeFailed !== true && (worlds.panel.notice || "") !== ""
        messageName: visible ? "worlds-notice" : ""
        widget: { Widgets.revision; return Widgets.noteBox(worlds.panel.notice || "") }
        trailing: GlassButton {
            visible: worlds.panel.backups || false
            widget: { Widgets.revision; return Widgets.button("world-backups", "", worlds.panel.backupsLabel || "", 36) }
            onClicked: HomeView.openBackups()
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
            onClicked: HomeView.openSavesFolder()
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
            Rectangle {
                id: row
                readonly property var modelData: holder.modelData
                objectName: modelData.id
                readonly property bool playable: worlds.panel.clickable === true
                readonly property bool hovered: HomeView.hoveredRow === modelData.id
                // Its menu lies over the panel below it.
                z: 1
                width: holder.width
                height: 56
                radius: 12
                // Files dragged over it: glass fills the row, flat rings it.
                color: packDrop.containsDrag && Kit.glass ? root.stateStyles.worldRow.fileDragOver.background
                     : row.hovered || row.modelData.menuOpen ? root.stateStyles.worldRow.hover.background : "transparent"
                border.width: packDrop.containsDrag && !Kit.glass ? 2 : 0
                border.color: packDrop.containsDrag && !Kit.glass ? root.stateStyles.flatWorldRow.fileDragOver.border : "transparent"
                // Files dragged in onto the row become its world's data packs, whatever its state.
                DropArea {
                    id: packDrop
                    anchors.fill: parent
                    keys: ["text/uri-list"]
                    onDropped: (drop) => {
                        HomeView.dropDatapacks(row.modelData.folder, drop.urls);
                        drop.accept(Qt.CopyAction);
                    }
                }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    // The row's tile: the world's own picture, else the earth.
                    Rectangle {
                        objectName: row.modelData.id + "-icon"
                        visible: worlds.panel.icons === true
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property bool pictured: row.modelData.icon.toString() !== ""
                        width: 36
                        height: 36
                        radius: 9
                        clip: true
                        color: pictured ? "transparent" : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.08)
                        Image {
                            anchors.fill: parent
                            visible: parent.pictured
                            source: row.modelData.icon
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        Icon {
                            objectName: row.modelData.id + "-earth"
                            anchors.centerIn: parent
                            visible: !parent.pictured
                            width: 17
                            height: 17
                            source: "icons/glass/earth.svg"
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: row.modelData.id + "-title"
                            text: row.modelData.title
                            font.family: "Geist"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: root.ink
                            renderType: Text.NativeRendering
                        }
                        Text {
                            objectName: row.modelData.id + "-detail"
                            text: row.modelData.detail
                            font.family: "Geist"
                            font.pixelSize: 12
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                            renderType: Text.NativeRendering
                        }
                    }
                }
                Text {
                    objectName: row.modelData.id + "-working"
                    visible: row.modelData.busy
                    anchors.right: more.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: worlds.panel.workingLabel || ""
                    font.family: "Geist"
                    font.pixelSize: 13
                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                    renderType: Text.NativeRendering
                }
                // The "more" button while hovered or while its menu is open.
                // The kit's icon button, lit while its menu is open; it takes the
                // press, so the row under it does not play. The menu opens at its middle.
                GlassIconButton {
                    id: more
                    visible: row.hovered || row.modelData.menuOpen
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    widget: {
                        Widgets.revision;
                        return Widgets.iconButton(row.modelData.id + "-more", "more-horizontal", 36, 17, 10, row.modelData.menuOpen === true);
                    }
                    onClicked: {
                        const at = mapToItem(null, width / 2, height / 2);
                        HomeView.toggleWorldMenu(row.modelData.folder, Math.round(at.x), Math.round(at.y));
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
                    readonly property real below: more.y + 44
                    // Under the row's more button when it fits both in the clipped view
                    // holding the list and in the window (presses past either edge
                    // reach nothing), else beside the button, moved up as far as it must to fit.
                    readonly property real roomBelow: {
                        if (!row.modelData.menuOpen) return height + below;
                        // The holder's own y keeps this current as the list lays its rows out.
                        const inWindow = holder.Window.height - holder.y - holder.parent.mapToItem(null, 0, 0).y;
                        let view = holder.parent;
                        while (view && !view.clip) view = view.parent;
                        return view ? Math.min(inWindow, view.height - holder.y - holder.parent.mapToItem(view, 0, 0).y)
                                    : inWindow;
                    }
                    readonly property bool fitsBelow: roomBelow >= height + below
                    x: fitsBelow ? more.x + more.width - width : more.x - width - 4
                    y: fitsBelow ? below : Math.min(0, roomBelow - height - 4)
                    Column {
                        id: menuItems
                        width: menu.width - 12
                        Repeater {
                            model: row.modelData.menuOpen ? (worlds.panel.menu || []) : []
                            delegate: Component {
                                Rectangle {
                                    required property var modelData
                                    objectName: modelData.id
                                    width: menuItems.width
                                    height: 36
                                    radius: 8
                                    color: itemHover.hovered ? root.stateStyles.menuItem.hover.background : "transparent"
                                    Row {
                                        x: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 10
                                        Icon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 16
                                            height: 16
                                            source: "icons/glass/" + parent.parent.modelData.icon + ".svg"
                                            color: root.ink
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: parent.parent.modelData.label
                                            font.family: "Geist"
                                            font.pixelSize: 13
                                            color: root.ink
                                            renderType: Text.NativeRendering
                                        }
                                    }
                                    HoverHandler { id: itemHover }
                                    MouseArea {
                                        anchors.fill: parent
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: HomeView.worldMenuItem(row.modelData.folder, parent.modelData.id)
                                    }
                                }
                            }
                        }
                        Item { width: 1; height: 4 }
                        Rectangle {
                            objectName: "world-menu-delete"
                            width: menuItems.width
                            height: 36
                            radius: 8
                            color: deleteHover.hovered ? Qt.rgba(Kit.colours.danger.r, Kit.colours.danger.g, Kit.colours.danger.b, 0.12)
                                                       : "transparent"
                            Row {
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 10
                                Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 16
                                    height: 16
                                    source: "icons/glass/delete-02.svg"
                                    color: Kit.colours.danger
                                }
                                Text {
                                    objectName: "world-menu-delete-label"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: row.modelData.armed ? (worlds.panel.armedLabel || "") : (worlds.panel.deleteLabel || "")
                                    font.family: "Geist"
                                    font.pixelSize: 13
                                    color: Kit.colours.danger
                                    renderType: Text.NativeRendering
                                }
                            }
                            HoverHandler { id: deleteHover }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: HomeView.worldMenuItem(row.modelData.folder, "world-menu-delete")
                            }
                        }
                    }
                }
                Text {
                    objectName: row.modelData.id + "-size"
                    visible: !row.modelData.busy && !(row.hovered && row.playable)
                    anchors.right: more.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.size
                    font.family: "Geist"
                    font.pixelSize: 13
                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                    renderType: Text.NativeRendering
                }
                Row {
                    objectName: row.modelData.id + "-play"
                    visible: row.hovered && row.playable
                    anchors.right: more.left
                    anchors.rightMargin: 12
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
                }
                HoverHandler {
                    cursorShape: row.playable ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onHoveredChanged: {
                        // A row taken out of the list on its way to be made anew
                        // loses its hover with no move of the pointer: that keeps the key.
                        if (hovered || (holder.parent && row.Window.window)) HomeView.rowHovered(row.modelData.id, hovered);
                    }
                }
                TapHandler { onTapped: if (row.playable) HomeView.playWorld(row.modelData.folder) }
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
