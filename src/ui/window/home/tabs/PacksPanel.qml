// The glass Packs tab: the count with the folder, the last change's outcome,
// the running game's note, and a row a pack with its switch and remove. The
// flat look draws the same tab as cards (FlatPacks).
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"
import ".."

Column {
    id: packs
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    objectName: "packs"
    readonly property var panel: visible ? PacksView.tab : ({})
    // One section of every pack, titled with their count.
    readonly property var list: (panel.sections || [])[0] || ({})
    readonly property var rows: list.cards || []
    readonly property bool idle: (panel.running || "") === ""
    function label(id) {
        const button = (panel.header || []).find(b => b.id === id);
        return button ? button.label : "";
    }
    spacing: 8
    Row {
        visible: packs.rows.length === 0
        topPadding: 40
        bottomPadding: 40
        leftPadding: 12
        rightPadding: 12
        spacing: 4
        Text {
            objectName: "packs-empty"
            text: packs.list.emptyText || ""
            font.family: "Geist"
            font.pixelSize: 14
            lineHeight: 21
            lineHeightMode: Text.FixedHeight
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
            renderType: Text.NativeRendering
        }
        TextLink {
            objectName: "packs-add"
            visible: packs.rows.length === 0
            label: packs.label("packs-add")
            font.family: "Geist"
            lineHeight: 21
            renderType: Text.NativeRendering
            onClicked: PacksView.click("packs-add")
        }
    }
    // The count in the kit's note box, the folder and adding at its end.
    NoteBox {
        visible: packs.rows.length > 0
        messageName: "packs-count"
        widget: { Widgets.revision; return Widgets.noteBox(packs.list.title || "") }
        trailing: Row {
            spacing: 8
            // The kit's glass buttons, 36 px high; adding carries the plus icon.
            GlassButton {
                widget: { Widgets.revision; return Widgets.button("packs-folder", "", packs.label("packs-folder"), 36) }
                onClicked: PacksView.click("packs-folder")
            }
            GlassButton {
                visible: packs.rows.length > 0
                widget: { Widgets.revision; return Widgets.button("packs-add", "plus-sign", packs.label("packs-add"), 36) }
                onClicked: PacksView.click("packs-add")
            }
        }
    }
    // The last change's outcome: a failure in the danger colour, else a note.
    ListErrorLine {
        objectName: visible ? "packs-notice" : ""
        width: packs.width
        message: packs.rows.length > 0 && packs.panel.noticeFailed === true ? (packs.panel.notice || "") : ""
    }
    NoteBox {
        visible: packs.rows.length > 0 && packs.panel.noticeFailed !== true && (packs.panel.notice || "") !== ""
        messageName: visible ? "packs-notice" : ""
        widget: { Widgets.revision; return Widgets.noteBox(packs.panel.notice || "") }
    }
    NoteBox {
        visible: packs.rows.length > 0 && !packs.idle
        messageName: visible ? "packs-running" : ""
        widget: { Widgets.revision; return Widgets.noteBox(packs.panel.running || "") }
    }
    Repeater {
        model: packs.visible ? packs.rows : []
        delegate: Component {
          // The tracker holds the row; its hover, over the row and its
          // controls, is the row's.
          RowHoverTracker {
            id: tracker
            required property var modelData
            key: modelData.key
            width: packs.width
            height: pack.height
            Rectangle {
                id: pack
                readonly property var modelData: tracker.modelData
                // The switch, then the bin or, once armed, its second click.
                readonly property var toggle: modelData.controls[0]
                readonly property var remove: modelData.controls[1]
                readonly property bool hovered: tracker.rowHovered
                objectName: modelData.key
                width: tracker.width
                height: 56
                radius: 12
                color: hovered || modelData.armed ? root.stateStyles.packRow.hover.background : "transparent"
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    // The pack's own picture, pixel art kept square, else the package icon.
                    RowIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: pack.modelData.key
                        picture: pack.modelData.image
                        icon: "package-01"
                        ink: root.ink
                        smoothPicture: false
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: pack.modelData.key + "-title"
                            text: pack.modelData.title
                            font.family: "Geist"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: root.ink
                            renderType: Text.NativeRendering
                        }
                        Text {
                            objectName: pack.modelData.key + "-detail"
                            text: pack.modelData.subtitle
                            font.family: "Geist"
                            font.pixelSize: 12
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                            renderType: Text.NativeRendering
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    GlassIconButton {
                        visible: packs.idle && pack.hovered && !pack.modelData.armed
                        anchors.verticalCenter: parent.verticalCenter
                        widget: { Widgets.revision; return Widgets.iconButton(pack.modelData.key + "-remove", "delete-02", 36, 17, 10, false) }
                        onClicked: PacksView.click(pack.remove.id)
                    }
                    ConfirmRemoveButton {
                        objectName: pack.modelData.armed ? pack.modelData.key + "-trash" : ""
                        visible: packs.idle && pack.modelData.armed
                        anchors.verticalCenter: parent.verticalCenter
                        label: pack.remove.label
                        onClicked: PacksView.click(pack.remove.id)
                    }
                    // The kit's switch; dimmed and inert while the game runs.
                    ThemedSwitch {
                        name: pack.modelData.key + "-toggle"
                        on: pack.modelData.switchOn
                        anchors.verticalCenter: parent.verticalCenter
                        opacity: packs.idle ? 1 : 0.4
                        live: packs.idle
                        onClicked: PacksView.click(pack.toggle.id)
                    }
                }
            }
          }
        }
    }
    // Files dropped anywhere on the tab are added as packs; the whole tab
    // lights up while they are dragged over it.
    Item {
        width: packs.width
        height: 0
        DropArea {
            id: packsDrop
            objectName: "packs-drop"
            // Files from the system only, as the world rows take them.
            keys: ["text/uri-list"]
            y: -parent.y
            width: packs.width
            height: packs.height
            onDropped: (drop) => {
                PacksView.filesChosen(drop.urls);
                drop.accept();
            }
        }
        Rectangle {
            y: -parent.y
            width: packs.width
            height: packs.height
            radius: 12
            visible: packsDrop.containsDrag
            color: root.stateStyles.packsArea.fileDragOver.background
        }
    }
}
