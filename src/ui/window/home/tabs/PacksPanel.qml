// The glass Packs tab: the count with the folder, the last change's outcome,
// the running game's note, and a row a pack with its switch and remove. The
// flat look draws the same tab as cards (FlatPacks).
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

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
    Text {
        objectName: visible ? "packs-notice" : ""
        visible: packs.rows.length > 0 && packs.panel.noticeFailed === true && text !== ""
        width: packs.width
        leftPadding: 12
        rightPadding: 12
        bottomPadding: 8
        wrapMode: Text.Wrap
        text: packs.panel.notice || ""
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.danger
        renderType: Text.NativeRendering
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
            Rectangle {
                id: pack
                required property var modelData
                // The switch, then the bin or, once armed, its second click.
                readonly property var toggle: modelData.controls[0]
                readonly property var remove: modelData.controls[1]
                objectName: modelData.key
                width: packs.width
                height: 56
                radius: 12
                color: packHover.hovered || modelData.armed ? root.stateStyles.packRow.hover.background
                                                            : "transparent"
                HoverHandler { id: packHover }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    // The pack's own picture, else the package icon on the row's tile.
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        radius: 9
                        clip: true
                        color: pack.modelData.image !== "" ? "transparent"
                                                                  : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.08)
                        Image {
                            objectName: pack.modelData.key + "-picture"
                            anchors.fill: parent
                            visible: pack.modelData.image !== ""
                            source: pack.modelData.image
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                            smooth: false
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: pack.modelData.icon !== ""
                            width: 17
                            height: 17
                            source: pack.modelData.icon
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                        }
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
                        visible: packs.idle && packHover.hovered && !pack.modelData.armed
                        anchors.verticalCenter: parent.verticalCenter
                        widget: { Widgets.revision; return Widgets.iconButton(pack.modelData.key + "-remove", "delete-02", 36, 17, 10, false) }
                        onClicked: PacksView.click(pack.remove.id)
                    }
                    Rectangle {
                        objectName: pack.modelData.armed ? pack.modelData.key + "-trash" : ""
                        visible: packs.idle && pack.modelData.armed
                        anchors.verticalCenter: parent.verticalCenter
                        width: trashLabel.implicitWidth + 24
                        height: 36
                        radius: 10
                        color: removeHover.hovered ? root.stateStyles.armedRemove.hover.background : "transparent"
                        Text {
                            id: trashLabel
                            anchors.centerIn: parent
                            text: pack.remove.label
                            font.family: "Geist"
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: Kit.colours.danger
                            renderType: Text.NativeRendering
                        }
                        HoverHandler { id: removeHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler { onTapped: PacksView.click(pack.remove.id) }
                    }
                    // The kit's switch; dimmed and inert while the game runs.
                    ThemedSwitch {
                        name: pack.modelData.key + "-toggle"
                        on: pack.modelData.switchOn
                        anchors.verticalCenter: parent.verticalCenter
                        opacity: packs.idle ? 1 : 0.4
                        onClicked: if (packs.idle) PacksView.click(pack.toggle.id)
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
