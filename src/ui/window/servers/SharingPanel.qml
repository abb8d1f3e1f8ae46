// The sharing panel of the Overview tab while Tailscale runs here: the
// access token's entry, invitations and the access rules for this server.
// Its data is `FlatPagesView.serverTabs.sharing`.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: panel
    readonly property var model: (FlatPagesView.serverTabs || ({})).sharing || ({})
    spacing: 10

    component Caption: Text {
        font.family: "Geist"
        font.pixelSize: 12
        color: Kit.colours.text_muted
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }
    component Line: Text {
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.text
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }
    // The themed button of the window's look (glass or flat) in one of its
    // kinds: 0 accent-filled, 1 secondary, 2 text only; inert and dimmed
    // while not `active`. The panel's own actions are secondary buttons on
    // the subtle fill, the ink at 8 %.
    component PanelButton: ThemedButton {
        property int style: ButtonKind.Primary
        property bool active: true
        property bool subtle: false
        signal activated()
        kind: style
        fillColour: subtle ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.08) : widget.fill
        opacity: active ? widget.opacity : 0.4
        dimmed: !active
        onClicked: if (active) activated()
    }
    // The window's shared field: its frame, id ("field-" and its name), error
    // look and keys; Enter does the field's own work (a token saved, an
    // invitation made). What is typed reaches the panel's record as it changes.
    component Field: LineField {
        // What the panel was last told, so a redraw tells it nothing new.
        property string told
        signal edited(string text)
        onTextChanged: if (text !== told) {
            told = text;
            edited(text);
        }
    }

    // No token yet.
    Column {
        visible: panel.model.token !== true
        width: parent.width
        spacing: 10
        Caption {
            width: parent.width
            text: ShellView.translated("Share this computer with a friend: they get it in their own Tailscale, and nothing else of yours. Do it in Tailscale's admin console (Machines, this computer, Share), or here with an access token you make there.")
        }
        Row {
            visible: panel.model.entryOpen !== true
            spacing: 8
            PanelButton {
                name: "ts-console"
                style: ButtonKind.Quiet
                label: ShellView.translated("Open the admin console")
                onActivated: FlatPagesView.serversTailscaleAdmin("machines")
            }
            PanelButton {
                name: "ts-token"
                style: ButtonKind.Quiet
                label: ShellView.translated("Use an access token…")
                onActivated: FlatPagesView.serversSharing("token-open", "")
            }
        }
        Row {
            visible: panel.model.entryOpen === true
            spacing: 8
            Field {
                objectName: "field-Token"
                fieldId: FieldId.Token
                width: 300
                placeholder: panel.model.tokenPlaceholder || ""
                // Emptied once the token is kept.
                readonly property bool kept: panel.model.token === true
                onKeptChanged: if (kept) text = ""
                onEdited: text => FlatPagesView.serversSharing("token-type", text)
            }
            PanelButton {
                name: "ts-token-save"
                style: ButtonKind.Secondary
                subtle: true
                label: ShellView.translated("Save")
                onActivated: FlatPagesView.serversSharing("token-save", "")
            }
            PanelButton {
                name: "ts-keys"
                style: ButtonKind.Quiet
                label: ShellView.translated("Make a token")
                onActivated: FlatPagesView.serversTailscaleAdmin("keys")
            }
        }
        Caption {
            visible: panel.model.entryOpen === true
            width: parent.width
            text: ShellView.translated("Settings, Keys, Generate access token. It's kept in this computer's keychain and only sent to Tailscale.")
        }
    }

    // With a token.
    Column {
        visible: panel.model.token === true
        width: parent.width
        spacing: 10
        Row {
            spacing: 8
            Field {
                objectName: "field-Email"
                fieldId: FieldId.Email
                width: 260
                placeholder: "Their email (optional)"
                // Emptied once the invitation is made: its link shows.
                readonly property string made: panel.model.freshLink || ""
                onMadeChanged: if (made !== "") text = ""
                onEdited: text => FlatPagesView.serversSharing("email-type", text)
            }
            PanelButton {
                name: "ts-invite"
                style: ButtonKind.Secondary
                subtle: true
                label: ShellView.translated("Make an invitation")
                active: panel.model.busy !== true
                onActivated: FlatPagesView.serversSharing("invite", "")
            }
        }
        Caption {
            width: parent.width
            text: ShellView.translated("One invitation per friend. With an email Tailscale sends it; without, send them the link. They accept it in their own Tailscale account.")
        }
        Row {
            visible: (panel.model.freshLink || "") !== ""
            spacing: 10
            Text {
                objectName: "ts-fresh-link"
                anchors.verticalCenter: parent.verticalCenter
                text: panel.model.freshLink || ""
                font.family: "Geist Mono"
                font.pixelSize: 12
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
            PanelButton {
                name: "ts-fresh-copy"
                style: ButtonKind.Secondary
                label: panel.model.freshCopyLabel || ""
                onActivated: FlatPagesView.serversCopy(panel.model.freshLink)
            }
        }
        Caption {
            objectName: "ts-invites-error"
            visible: (panel.model.invitesError || "") !== ""
            width: parent.width
            text: panel.model.invitesError || ""
            color: Kit.colours.danger
        }
        Column {
            visible: (panel.model.invitations || []).length > 0
            width: parent.width
            Rectangle {
                width: parent.width
                height: 1
                color: Kit.colours.border
            }
            Repeater {
                model: panel.model.invitations || []
                ThemedSettingRow {
                    width: panel.width
                    name: "ts-invite-" + index
                    title: modelData.title
                    description: modelData.description
                    PanelButton {
                        name: modelData.id
                        style: ButtonKind.Quiet
                        label: modelData.label
                        active: panel.model.busy !== true
                        onActivated: FlatPagesView.serversSharing("withdraw", modelData.invite)
                    }
                }
            }
        }
        // The access rules for this server.
        Column {
            visible: panel.model.access > 0
            width: parent.width
            topPadding: 4
            spacing: 8
            Row {
                spacing: 12
                width: parent.width
                Rectangle {
                    visible: panel.model.access === 3
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    color: Kit.colours.success
                }
                Line {
                    objectName: "ts-access-text"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (panel.model.access === 3 ? 30 + unlimit.width : 0)
                    text: panel.model.accessText || ""
                    font.pixelSize: panel.model.access === 1 ? 12 : 13
                    color: panel.model.access === 1 ? Kit.colours.text_muted : Kit.colours.text
                }
                PanelButton {
                    id: unlimit
                    name: "ts-unlimit"
                    visible: panel.model.access === 3
                    style: ButtonKind.Quiet
                    label: ShellView.translated("Remove the limit")
                    active: panel.model.busy !== true
                    onActivated: FlatPagesView.serversSharing("unlimit", "")
                }
            }
            PanelButton {
                name: "ts-limit"
                visible: panel.model.access === 2 && panel.model.limitArmed !== true
                style: ButtonKind.Secondary
                subtle: true
                label: ShellView.translated("Limit them to Minecraft")
                active: panel.model.busy !== true
                onActivated: FlatPagesView.serversSharing("limit-arm", "")
            }
            Caption {
                objectName: "ts-limit-text"
                visible: panel.model.access === 2 && panel.model.limitArmed === true
                width: parent.width
                text: panel.model.limitText || ""
            }
            Row {
                visible: panel.model.access === 2 && panel.model.limitArmed === true
                spacing: 8
                PanelButton {
                    name: "ts-limit-go"
                    style: ButtonKind.Primary
                    label: ShellView.translated("Change the access controls")
                    onActivated: FlatPagesView.serversSharing("limit", "")
                }
                PanelButton {
                    name: "ts-limit-cancel"
                    style: ButtonKind.Quiet
                    label: ShellView.translated("Cancel")
                    onActivated: FlatPagesView.serversSharing("limit-cancel", "")
                }
            }
            Rectangle {
                visible: panel.model.access === 4
                width: parent.width
                height: snippet.implicitHeight + 24
                radius: 8
                color: Kit.colours.hover
                Text {
                    id: snippet
                    objectName: "ts-snippet"
                    x: 12
                    y: 12
                    width: parent.width - 24
                    text: panel.model.snippet || ""
                    wrapMode: Text.WrapAnywhere
                    font.family: "Geist Mono"
                    font.pixelSize: 12
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
            }
            Row {
                visible: panel.model.access === 4
                spacing: 8
                PanelButton {
                    name: "ts-snippet-copy"
                    style: ButtonKind.Secondary
                    label: panel.model.snippetCopyLabel || ""
                    onActivated: FlatPagesView.serversCopy(panel.model.snippet)
                }
                PanelButton {
                    name: "ts-acls"
                    style: ButtonKind.Quiet
                    label: ShellView.translated("Open access controls")
                    onActivated: FlatPagesView.serversTailscaleAdmin("acls")
                }
            }
        }
        PanelButton {
            name: "ts-forget"
            style: ButtonKind.Quiet
            label: ShellView.translated("Forget the access token")
            onActivated: FlatPagesView.serversSharing("forget", "")
        }
    }
}
