// The open server's Overview tab in the flat look: its address on this
// network, who is online, the Tailscale card and the console with its
// command line. Its data is `FlatPagesView.serverTabs.overview`.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: tab
    readonly property var model: (FlatPagesView.serverTabs || ({})).overview || ({})
    spacing: 20

    component Micro: Text {
        font.family: "Geist"
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6
        font.capitalization: Font.AllUppercase
        color: Kit.colours.text_muted
        renderType: Text.NativeRendering
    }
    component Line: Text {
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.text
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }
    component Caption: Line {
        font.pixelSize: 12
        color: Kit.colours.text_muted
    }
    component Card: Rectangle {
        radius: 10
        color: Kit.colours.field
        border.color: Kit.colours.border
    }
    component Big: Text {
        font.family: "Geist Mono"
        font.pixelSize: 20
        font.weight: Font.DemiBold
        color: Kit.colours.text
        renderType: Text.NativeRendering
    }

    // The address on this network.
    Card {
        width: parent.width
        height: addressColumn.implicitHeight + 40
        Column {
            id: addressColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 10
            Micro { text: ShellView.translated("Address on this network") }
            Row {
                spacing: 12
                Big {
                    objectName: "server-address"
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.model.address || ""
                }
                FlatButton {
                    objectName: "address-copy"
                    style: FlatButton.Plain
                    label: tab.model.copyLabel || ""
                    // The address's copy says so in a toast too.
                    onActivated: { Kit.copyText(tab.model.address); FlatPagesView.serversAddressCopied(tab.model.address) }
                }
            }
            Line {
                width: parent.width
                text: ShellView.translated("Friends on the same Wi-Fi: Multiplayer, Add Server, then paste this address.")
                font.pixelSize: 12
                color: Kit.colours.text_secondary
            }
            Caption {
                objectName: "address-elsewhere"
                width: parent.width
                text: tab.model.elsewhere || ""
            }
        }
    }

    // Who is online.
    Column {
        visible: (tab.model.online || []).length > 0
        width: parent.width
        spacing: 10
        Micro { text: ShellView.translated("Online now") }
        Flow {
            width: parent.width
            spacing: 16
            Repeater {
                model: tab.model.online || []
                Row {
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        radius: 3
                        clip: true
                        color: Kit.colours.surface
                        PlayerHead {
                            anchors.fill: parent
                            radius: 3
                            visible: shown
                            pixels: modelData.face
                        }
                    }
                    Line {
                        objectName: "online-chip-" + index
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.name
                    }
                }
            }
        }
    }

    // Friends over the internet.
    Card {
        objectName: "ts-card"
        width: parent.width
        height: sharingColumn.implicitHeight + 40
        Column {
            id: sharingColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12
            Micro { text: ShellView.translated("Friends over the internet \u00B7 Tailscale") }
            Line {
                objectName: "ts-text"
                visible: tab.model.sharing !== 4
                width: parent.width
                text: tab.model.sharingText || ""
                font.pixelSize: tab.model.sharing === 0 ? 12 : 13
                color: tab.model.sharing === 0 ? Kit.colours.text_muted : Kit.colours.text
            }
            Caption {
                objectName: "ts-reason"
                visible: (tab.model.sharingReason || "") !== ""
                width: parent.width
                text: tab.model.sharingReason || ""
            }
            Row {
                visible: tab.model.sharing >= 1 && tab.model.sharing <= 3
                spacing: 8
                FlatButton {
                    objectName: tab.model.sharing === 1 ? "ts-install" : tab.model.sharing === 2 ? "ts-open" : "ts-login"
                    style: FlatButton.Accent
                    label: ShellView.translated(tab.model.sharing === 1 ? "Install Tailscale"
                                            : tab.model.sharing === 2 ? "Open Tailscale" : "Sign in to Tailscale")
                    onActivated: tab.model.sharing === 1 ? FlatPagesView.serversTailscaleInstall()
                               : tab.model.sharing === 2 ? FlatPagesView.serversTailscaleOpen()
                               : FlatPagesView.serversTailscaleLogin()
                }
                FlatButton {
                    objectName: "ts-check"
                    style: FlatButton.TextOnly
                    label: ShellView.translated("Check again")
                    onActivated: FlatPagesView.serversTailscaleCheck()
                }
            }
            // Connected: the address friends type, then the invitations.
            Column {
                visible: tab.model.sharing === 4
                width: parent.width
                spacing: 6
                Row {
                    spacing: 12
                    Big {
                        objectName: "ts-address"
                        anchors.verticalCenter: parent.verticalCenter
                        text: tab.model.joinAddress || ""
                    }
                    FlatButton {
                        objectName: "ts-copy"
                        style: FlatButton.Plain
                        label: tab.model.joinCopyLabel || ""
                        onActivated: FlatPagesView.serversCopy(tab.model.joinAddress)
                    }
                }
                Caption {
                    objectName: "ts-join-line"
                    width: parent.width
                    text: tab.model.joinLine || ""
                }
            }
            Column {
                visible: tab.model.sharing === 4
                width: parent.width
                spacing: 10
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Kit.colours.border
                }
                Line { text: ShellView.translated("Invite a friend") }
                SharingPanel { width: parent.width }
                Caption {
                    width: parent.width
                    text: ShellView.translated("Torvane never turns on Funnel: the server isn't put on the public internet, only shared with the people you invite.")
                }
            }
            Caption {
                objectName: "ts-notice"
                visible: (tab.model.notice || "") !== ""
                width: parent.width
                text: tab.model.notice || ""
                color: tab.model.noticeError ? Kit.colours.danger : Kit.colours.text_secondary
            }
        }
    }

    // The console.
    Card {
        width: parent.width
        height: 40 + 240 + 44
        clip: true
        Item {
            width: parent.width
            height: 40
            Micro {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                text: ShellView.translated("Console")
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Kit.colours.border
            }
        }
        ListView {
            id: consoleView
            objectName: "server-console"
            y: 40
            x: 20
            width: parent.width - 40
            height: 240
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            topMargin: 12
            bottomMargin: 12
            model: (tab.model.console || []).length > 0 ? tab.model.console : [{ text: tab.model.consoleEmpty || "", command: false }]
            // The newest line stays in view as lines arrive.
            onCountChanged: positionViewAtEnd()
            delegate: Text {
                objectName: "server-console-line-" + index
                width: consoleView.width
                text: modelData.text
                wrapMode: Text.WrapAnywhere
                font.family: "Geist Mono"
                font.pixelSize: 12
                lineHeight: 19
                lineHeightMode: Text.FixedHeight
                color: modelData.command ? Kit.colours.accent_text
                     : (tab.model.console || []).length > 0 ? Kit.colours.text : Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
        }
        ScrollBar {
            objectName: "server-console-scrollbar"
            x: parent.width - 16
            y: 40
            width: 12
            height: 240
            target: consoleView
            trackColor: Kit.colours.scrollbar_track
            thumbColor: Kit.colours.scrollbar_thumb
        }
        Item {
            y: 280
            width: parent.width
            height: 44
            Rectangle {
                width: parent.width
                height: 1
                color: Kit.colours.border
            }
            Row {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u203A"
                    font.family: "Geist Mono"
                    font.pixelSize: 14
                    color: Kit.colours.accent_text
                    renderType: Text.NativeRendering
                }
                // The window's shared field: Enter sends the command and empties it.
                LineField {
                    id: commandLine
                    objectName: "field-Command"
                    fieldId: FieldId.Command
                    visible: tab.model.commandField === true
                    width: 520
                    placeholder: "Type a command: say Hello, time set day, gamemode creative Alex…"
                }
                Text {
                    objectName: "console-stopped"
                    visible: tab.model.commandField !== true
                    height: 36
                    leftPadding: 12
                    rightPadding: 12
                    verticalAlignment: Text.AlignVCenter
                    text: ShellView.translated("Start the server to type commands")
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: Kit.colours.text_muted
                    renderType: Text.NativeRendering
                }
            }
        }
    }
}
