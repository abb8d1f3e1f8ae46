// The open server's Players tab in the flat look: who plays now, who may
// join (with Friends only and Let in), and who is banned. Its data is
// `FlatPagesView.serverTabs.players`; its clicks go to `FlatPagesView`.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: tab
    readonly property var model: (FlatPagesView.serverTabs || ({})).players || ({})
    spacing: 28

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
    component Face: Rectangle {
        property string pixels
        width: Kit.glass ? 28 : 24
        height: width
        radius: Kit.glass ? width / 4 : 3
        clip: true
        color: Kit.colours.field
        PlayerHead {
            anchors.fill: parent
            radius: parent.radius
            visible: shown
            pixels: parent.pixels
        }
    }
    // A section's heading: the glass look's muted line, the flat look's heading style.
    component Heading: Text {
        font.family: Kit.glass ? "Geist" : "Bricolage Grotesque"
        font.pixelSize: Kit.glass ? 13 : 20
        font.weight: Font.Medium
        color: Kit.glass ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.7) : Kit.colours.text
        renderType: Text.NativeRendering
    }
    // A player's row: 5 px above and below in the glass look.
    component PlayerRow: Item {
        property Item content
        width: tab.width
        height: Kit.glass ? Math.max(28, content ? content.implicitHeight : 0) + 10 : 40
    }

    // Online now.
    Column {
        width: parent.width
        spacing: 10
        Heading {
            objectName: "online-heading"
            text: tab.model.onlineHeading || ""
        }
        Line {
            objectName: "online-empty"
            visible: (tab.model.onlineEmpty || "") !== ""
            text: tab.model.onlineEmpty || ""
            color: Kit.colours.text_muted
        }
        Repeater {
            model: tab.model.online || []
            PlayerRow {
                content: onlineWho
                Row {
                    id: onlineWho
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Face {
                        anchors.verticalCenter: parent.verticalCenter
                        pixels: modelData.face
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Line {
                            objectName: "online-name-" + index
                            text: modelData.name
                            font.weight: Kit.glass ? Font.Medium : Font.Normal
                        }
                        Caption {
                            objectName: "online-detail-" + index
                            visible: (modelData.detail || "") !== ""
                            text: modelData.detail || ""
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    FlatButton {
                        objectName: "online-op-" + index
                        height: 28
                        style: FlatButton.TextOnly
                        label: ShellView.translated(modelData.op ? "Remove operator" : "Make operator")
                        active: !tab.model.busy
                        onActivated: FlatPagesView.serversOperator(modelData.name, modelData.op)
                    }
                    FlatButton {
                        objectName: "online-kick-" + index
                        height: 28
                        style: FlatButton.TextOnly
                        label: ShellView.translated("Kick")
                        active: !tab.model.stopped
                        onActivated: FlatPagesView.serversPlayerCommand("kick", modelData.name)
                    }
                    FlatButton {
                        objectName: "online-ban-" + index
                        height: 28
                        style: FlatButton.TextOnly
                        label: ShellView.translated("Ban")
                        active: !tab.model.stopped
                        onActivated: FlatPagesView.serversPlayerCommand("ban", modelData.name)
                    }
                }
            }
        }
    }

    // Who may join.
    Column {
        width: parent.width
        spacing: 14
        Heading { text: ShellView.translated("Who may join") }
        ServerSetting {
            width: parent.width
            leading: true
            row: ({label: ShellView.translated("Friends only"), description: tab.model.friendsText || "", control: SettingControl.Switch,
                   key: "friends-only", on: tab.model.friendsOnly === true, active: true})
        }
        Row {
            spacing: 8
            // The window's shared field: Enter lets the name in, or marks the
            // field in error with why. What is typed reaches the page as it changes.
            LineField {
                id: playerName
                objectName: "field-AddPlayer"
                fieldId: FieldId.AddPlayer
                width: 240
                placeholder: "A player's name"
                property string told
                onTextChanged: if (text !== told) {
                    told = text;
                    FlatPagesView.serversPlayerType(text);
                }
            }
            FlatButton {
                objectName: "player-add"
                label: ShellView.translated("Let in")
                style: FlatButton.Plain
                active: !tab.model.busy
                // A name let in leaves the field empty, as Enter does.
                onActivated: {
                    FlatPagesView.serversLetIn();
                    if ((tab.model.typed || "") === "") playerName.text = "";
                }
            }
        }
        Caption {
            objectName: "player-error"
            readonly property string shown: playerName.errorMessage !== "" ? playerName.errorMessage : (tab.model.fieldError || "")
            visible: shown !== ""
            width: parent.width
            text: shown
            color: Kit.colours.danger
        }
        Repeater {
            model: tab.model.allowed || []
            PlayerRow {
                content: allowedWho
                Row {
                    id: allowedWho
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Face {
                        anchors.verticalCenter: parent.verticalCenter
                        // Without a uuid the box stays empty.
                        color: modelData.known ? Kit.colours.field : "transparent"
                        pixels: modelData.face
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Line {
                            objectName: "allowed-name-" + index
                            text: modelData.name
                            font.weight: Kit.glass ? Font.Medium : Font.Normal
                        }
                        Caption {
                            objectName: "allowed-detail-" + index
                            visible: (modelData.detail || "") !== ""
                            text: modelData.detail || ""
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    FlatButton {
                        objectName: "allowed-op-" + index
                        height: 28
                        style: FlatButton.TextOnly
                        label: ShellView.translated(modelData.op ? "Remove operator" : "Make operator")
                        active: !tab.model.busy
                        onActivated: FlatPagesView.serversOperator(modelData.name, modelData.op)
                    }
                    FlatButton {
                        objectName: "allowed-remove-" + index
                        visible: modelData.listed
                        height: 28
                        style: FlatButton.TextOnly
                        label: ShellView.translated("Remove")
                        active: !tab.model.busy
                        onActivated: FlatPagesView.serversRemovePlayer(modelData.name)
                    }
                }
            }
        }
    }

    // Banned, only when someone is.
    Column {
        visible: (tab.model.banned || []).length > 0
        width: parent.width
        spacing: 10
        Heading { text: ShellView.translated("Banned") }
        Caption {
            objectName: "banned-note"
            visible: (tab.model.bannedNote || "") !== ""
            text: tab.model.bannedNote || ""
        }
        Repeater {
            model: tab.model.banned || []
            // The glass look's plain row (10 px above and below), the flat look's card.
            Rectangle {
                width: tab.width
                height: Kit.glass ? Math.max(bannedName.implicitHeight, 28) + 20 : 48
                radius: 10
                color: Kit.glass ? "transparent" : Kit.colours.field
                border.color: Kit.glass ? "transparent" : Kit.colours.border
                Line {
                    id: bannedName
                    objectName: "banned-name-" + index
                    x: Kit.glass ? 0 : 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    font.pixelSize: 14
                    font.weight: Kit.glass ? Font.Medium : Font.Normal
                }
                FlatButton {
                    objectName: "unban-" + index
                    anchors.right: parent.right
                    anchors.rightMargin: Kit.glass ? 0 : 8
                    anchors.verticalCenter: parent.verticalCenter
                    height: 28
                    style: FlatButton.TextOnly
                    label: ShellView.translated("Unban")
                    active: !tab.model.stopped
                    onActivated: FlatPagesView.serversPlayerCommand("pardon", modelData)
                }
            }
        }
    }
}
