// The glass Servers page's list of servers, its two actions (Add opens the
// folder dialog), and the open server's address.
import QtQuick
import QtQuick.Dialogs
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Column {
    id: side
    // The page that shows it: its model.
    property Item page

    FolderDialog {
        id: folderDialog
        acceptLabel: ShellView.translated("Add")
        onAccepted: FlatPagesView.serversAdd(selectedFolder)
    }

    width: 320
    spacing: 10
    GlassPanel {
        objectName: "servers-list"
        radius: 20
        width: parent.width
        height: rows.height + 16
        Column {
            id: rows
            x: 8
            y: 8
            width: parent.width - 16
            // A list model: a row whose status changes re-binds alone.
            Repeater {
                model: FlatPagesView.glassServerRows
                GlassListRow {
                    id: row
                    required property var entry
                    required property int index
                    width: rows.width
                    widget: { Widgets.revision; return Widgets.listRow(row.entry.id, row.entry.selected, row.hovered) }
                    onClicked: FlatPagesView.serversOpenRow(row.index)
                    TitleBlock {
                        name: row.entry.id + "-text"
                        maxWidth: rows.width - 60
                        widget: { Widgets.revision; return Widgets.rowTitleDetail(row.entry.name, row.entry.detail) }
                    }
                    trailing: Dot {
                        objectName: row.entry.id + "-dot"
                        tone: row.entry.tone
                    }
                }
            }
            GlassActionRow {
                name: "server-create"
                icon: "plus-sign"
                label: ShellView.translated("Create a server")
                onClicked: FlatPagesView.serversCreateOpen(ShellView.ownPlayerName())
            }
            GlassActionRow {
                name: "server-add"
                icon: "folder-01"
                label: ShellView.translated("Add a server folder…")
                opacity: page.model.adding ? 0.4 : 1
                onClicked: if (!page.model.adding) folderDialog.open()
            }
        }
    }
    GlassPanel {
        objectName: "server-address-panel"
        visible: (page.model.address || "") !== ""
        radius: 20
        width: parent.width
        height: addressColumn.height + 40
        Column {
            id: addressColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 24
        Column {
            width: parent.width
            spacing: 4
            KitText { block: { Widgets.revision; return Widgets.mutedText(ShellView.translated("On this network")) } }
            Item {
                width: parent.width
                height: 36
                Ink {
                    objectName: "server-address"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 48
                    text: page.model.address || ""
                    font.pixelSize: 22
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                GlassIconButton {
                    anchors.right: parent.right
                    widget: {
                        Widgets.revision
                        return Widgets.iconButton("address-copy", page.model.addressCopied ? "tick-02" : "copy-01",
                                                  36, 17, 10, false)
                    }
                    // The address's copy says so in a toast too.
                    onClicked: { Kit.copyText(page.model.address); FlatPagesView.serversAddressCopied(page.model.address) }
                }
            }
            KitText {
                width: parent.width
                wrapMode: Text.Wrap
                block: { Widgets.revision; return Widgets.faintText(ShellView.translated("Friends on the same Wi-Fi: Multiplayer, Add server, paste.")) }
            }
        }
        // Friends elsewhere, through Tailscale once it runs; else the step that gets it going.
        Column {
            objectName: "server-internet"
            width: parent.width
            spacing: 4
            KitText { block: { Widgets.revision; return Widgets.mutedText(ShellView.translated("Over the internet")) } }
            Item {
                visible: (page.model.joinAddress || "") !== ""
                width: parent.width
                height: 36
                Ink {
                    objectName: "ts-address"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 48
                    text: page.model.joinAddress || ""
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                GlassIconButton {
                    anchors.right: parent.right
                    widget: {
                        Widgets.revision
                        return Widgets.iconButton("ts-copy", page.model.joinCopied ? "tick-02" : "copy-01",
                                                  36, 17, 10, false)
                    }
                    onClicked: FlatPagesView.serversCopy(page.model.joinAddress)
                }
            }
            KitText {
                objectName: "ts-text"
                width: parent.width
                wrapMode: Text.Wrap
                block: { Widgets.revision; return Widgets.faintText(page.model.internetText || "") }
            }
            Item {
                visible: (page.model.internetButtons || []).length > 0
                width: parent.width
                height: internetButtons.height + 10
                Row {
                    id: internetButtons
                    y: 10
                    spacing: 8
                    Repeater {
                        model: page.model.internetButtons || []
                        ThemedButton {
                            required property var modelData
                            name: modelData.id
                            label: modelData.label
                            kind: modelData.id === "ts-check" ? ButtonKind.Quiet : ButtonKind.Secondary
                            onClicked: {
                                if (modelData.id === "ts-install") FlatPagesView.serversTailscaleInstall()
                                else if (modelData.id === "ts-open") FlatPagesView.serversTailscaleOpen()
                                else if (modelData.id === "ts-login") FlatPagesView.serversTailscaleLogin()
                                else FlatPagesView.serversTailscaleCheck()
                            }
                        }
                    }
                }
            }
            // Why Tailscale's app did not open or sign in; once it runs, the invite panel tells it.
            Ink {
                objectName: "ts-notice"
                visible: (page.model.tsNotice || "") !== "" && (page.model.joinAddress || "") === ""
                width: parent.width
                topPadding: 6
                text: page.model.tsNotice || ""
                font.pixelSize: 13
                color: page.model.tsNoticeError ? Kit.colours.danger : Kit.colours.text_secondary
            }
        }
        // Who plays now, while the server runs with players on it.
        Column {
            objectName: "server-online"
            visible: (page.model.online || []).length > 0
            width: parent.width
            spacing: 12
            KitText { block: { Widgets.revision; return Widgets.mutedText(ShellView.translated("Online now")) } }
            Column {
                width: parent.width
                spacing: 10
                Repeater {
                    model: page.model.online || []
                    Item {
                        id: onlineRow
                        required property var modelData
                        required property int index
                        width: parent.width
                        height: 28
                        Rectangle {
                            id: onlineFace
                            width: 28
                            height: 28
                            radius: 7
                            clip: true
                            color: Kit.colours.field
                            PlayerHead {
                                anchors.fill: parent
                                radius: 7
                                visible: shown
                                pixels: onlineRow.modelData.face
                            }
                        }
                        Ink {
                            objectName: "server-online-" + onlineRow.index + "-name"
                            anchors.left: onlineFace.right
                            anchors.leftMargin: 12
                            anchors.right: onlineRole.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: onlineRow.modelData.name
                            font.pixelSize: 14
                            elide: Text.ElideRight
                            wrapMode: Text.NoWrap
                        }
                        Ink {
                            id: onlineRole
                            objectName: "server-online-" + onlineRow.index + "-role"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: onlineRow.modelData.role
                            font.pixelSize: 13
                            alpha: 0.5
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
        }
        }
    }
}
