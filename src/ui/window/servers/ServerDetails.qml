// The glass Servers page's details of the open server: the Players,
// Settings and Backups tabs.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

GlassPanel {
    // The page that shows it: its model and the open server's detail.
    property Item page
    objectName: "server-details"
    visible: !!page.card
    radius: 20
    width: parent.width
    height: detailColumn.height + 48
    Column {
        id: detailColumn
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 24
        Row {
            spacing: 4
            Repeater {
                model: [{"tab": 1, "label": "Players"}, {"tab": 2, "label": "Settings"}, {"tab": 3, "label": "Backups"}]
                // The kit's navigation pills: the open tab filled, the others
                // a dimmer ink that brightens under the pointer.
                NavPill {
                    id: tabEntry
                    required property var modelData
                    look: {
                        Kit.revision
                        return Kit.navPill("server-tab-" + modelData.label, ShellView.translated(modelData.label),
                                           page.model.tab === modelData.tab)
                    }
                    onClicked: {
                        FlatPagesView.serversRestoreCancel()
                        FlatPagesView.serversTab(tabEntry.modelData.tab)
                    }
                }
            }
        }
        ServerPlayers {
            visible: page.model.tab === 1
            width: parent.width
        }
        // Friends invited through Tailscale, once it runs here.
        Column {
            objectName: "server-invite"
            visible: page.model.tab === 1 && !!(FlatPagesView.serverTabs || ({})).sharing
            width: parent.width
            spacing: 10
            KitText {
                objectName: "ts-invite-heading"
                block: { Widgets.revision; return Widgets.mutedText(ShellView.translated("Invite a friend")) }
            }
            SharingPanel { width: parent.width }
            KitText {
                width: parent.width
                wrapMode: Text.Wrap
                block: { Widgets.revision; return Widgets.faintText(ShellView.translated("Torvane never turns on Funnel: the server isn't put on the public internet, only shared with the people you invite.")) }
            }
            Ink {
                objectName: "ts-notice"
                visible: (page.model.tsNotice || "") !== ""
                width: parent.width
                text: page.model.tsNotice || ""
                font.pixelSize: 13
                color: page.model.tsNoticeError ? Kit.colours.danger : Kit.colours.text_secondary
            }
        }
        Column {
            objectName: "server-settings-tab"
            visible: page.model.tab === 2
            width: parent.width
            // The rows keep 16 px above and below themselves.
            spacing: 0
            Ink {
                visible: (page.detail.settingsMessage || "") !== ""
                width: parent.width
                text: page.detail.settingsMessage || ""
                alpha: 0.6
            }
            // Counted, not the rows themselves: a new list of the same rows
            // (each key typed redraws the page) keeps every row and the focus
            // of its field.
            Repeater {
                model: page.model.tab === 2 ? (page.detail.settings || []).length : 0
                ServerSetting {
                    required property int index
                    width: parent.width
                    row: (page.detail.settings || [])[index] || ({})
                }
            }
            // The last row: the server moved to the trash, once its name is typed.
            Item {
                id: glassDelete
                readonly property var del: page.model.deleteRow || ({})
                visible: (page.detail.settingsMessage || "") === ""
                width: parent.width
                height: Math.max(glassDeleteWords.implicitHeight, glassDeleteControls.implicitHeight)
                Column {
                    id: glassDeleteWords
                    width: parent.width - glassDeleteControls.width - 24
                    spacing: 4
                    Ink {
                        width: parent.width
                        text: ShellView.translated("Delete server")
                        font.weight: Font.Medium
                    }
                    Ink {
                        width: parent.width
                        text: ShellView.translated("Remove this server from Torvane and move its worlds, settings and backups to the trash.")
                        font.pixelSize: 13
                        alpha: 0.55
                    }
                }
                Column {
                    id: glassDeleteControls
                    anchors.right: parent.right
                    width: 260
                    spacing: 12
                    ThemedButton {
                        name: "server-delete"
                        visible: glassDelete.del.armed !== true
                        label: ShellView.translated("Delete server…")
                        kind: ButtonKind.Secondary
                        dimmed: glassDelete.del.canArm !== true
                        onClicked: if (glassDelete.del.canArm === true) {
                            FlatPagesView.serversDeleteArm();
                            glassDeleteName.text = "";
                            glassDeleteName.forceActiveFocus();
                        }
                    }
                    // The window's shared field: Enter deletes once the name matches.
                    LineField {
                        id: glassDeleteName
                        objectName: "field-DeleteServer"
                        fieldId: FieldId.DeleteServer
                        visible: glassDelete.del.armed === true
                        width: 225
                        placeholder: "Server name"
                        onTextChanged: if (activeFocus) FlatPagesView.serversDeleteType(text)
                        onSubmitted: FlatPagesView.serversDeleteConfirm()
                    }
                    Ink {
                        objectName: "server-delete-prompt"
                        visible: glassDelete.del.armed === true
                        width: parent.width
                        textFormat: Text.StyledText
                        text: (glassDelete.del.promptBefore || "").replace(/&/g, "&amp;").replace(/</g, "&lt;")
                              + "<b>" + (glassDelete.del.name || "").replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</b>"
                              + (glassDelete.del.promptAfter || "").replace(/&/g, "&amp;").replace(/</g, "&lt;")
                        font.pixelSize: 12
                        alpha: 0.6
                    }
                    Row {
                        visible: glassDelete.del.armed === true
                        spacing: 8
                        ThemedButton {
                            name: "server-delete-cancel"
                            label: ShellView.translated("Cancel")
                            kind: ButtonKind.Quiet
                            onClicked: FlatPagesView.serversDeleteCancel()
                        }
                        ThemedButton {
                            name: "server-delete-confirm"
                            label: ShellView.translated("Move to trash")
                            kind: ButtonKind.Secondary
                            dimmed: glassDelete.del.canConfirm !== true
                            onClicked: if (glassDelete.del.canConfirm === true) FlatPagesView.serversDeleteConfirm()
                        }
                    }
                    Ink {
                        objectName: "server-delete-gate"
                        visible: (glassDelete.del.gate || "") !== ""
                        width: parent.width
                        text: glassDelete.del.gate || ""
                        font.pixelSize: 12
                        alpha: 0.6
                    }
                }
            }
        }
        // Back up now, the automatic backups, the backups with their
        // two-click restore, then the updates: what the flat page
        // shows, from the same detail.
        Column {
            objectName: "server-backups-tab"
            visible: page.model.tab === 3
            width: parent.width
            spacing: 20
            readonly property bool tooOld: (page.detail.backupsTooOld || "") !== ""
            Row {
                spacing: 16
                ThemedButton {
                    name: "backup-now"
                    label: ShellView.translated("Back up now")
                    kind: ButtonKind.Primary
                    dimmed: page.detail.busy === true
                    onClicked: if (!page.detail.busy) FlatPagesView.serversBackupNow()
                }
                Ink {
                    objectName: "backup-hint"
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.detail.backupHint || ""
                    font.pixelSize: 12
                    alpha: 0.6
                }
            }
            Ink {
                objectName: "backups-too-old"
                visible: parent.tooOld
                width: parent.width
                text: page.detail.backupsTooOld || ""
                alpha: 0.6
            }
            ServerSetting {
                visible: !parent.tooOld
                width: parent.width
                row: ({label: ShellView.translated("Back up automatically"), description: page.detail.autoBackupText || "",
                       control: SettingControl.Switch, key: "auto-backup", on: page.detail.autoBackup === true, active: true})
            }
            InfoBox {
                objectName: "restore-notice"
                visible: !parent.tooOld && page.detail.restoreNotice === true
                width: parent.width
                message: ShellView.translated("Restoring replaces the world with this backup. The world as it is now isn't deleted: it's moved into the backups folder. A running server stops and starts again with the restored world.")
            }
            Ink {
                objectName: "backups-none"
                visible: !parent.tooOld && (page.detail.backups || []).length === 0
                text: ShellView.translated("No backup yet.")
                alpha: 0.6
            }
            Column {
                visible: !parent.tooOld && (page.detail.backups || []).length > 0
                width: parent.width
                spacing: 10
                Repeater {
                    model: page.model.tab === 3 ? (page.detail.backups || []) : []
                    Item {
                        id: backup
                        required property var modelData
                        required property int index
                        objectName: modelData.id + "-row"
                        width: parent.width
                        height: 48
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            Ink { objectName: backup.modelData.id + "-title"; text: backup.modelData.title; font.weight: Font.Medium }
                            Ink {
                                objectName: backup.modelData.id + "-detail"
                                text: backup.modelData.detail
                                font.pixelSize: 13
                                alpha: 0.55
                            }
                        }
                        Row {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            ThemedButton {
                                name: backup.modelData.id
                                label: ShellView.translated(backup.modelData.armed ? "Replace the world" : "Restore")
                                kind: backup.modelData.armed ? ButtonKind.Primary : ButtonKind.Quiet
                                dimmed: page.detail.busy === true
                                onClicked: if (!page.detail.busy) FlatPagesView.serversRestore(backup.index)
                            }
                            ThemedButton {
                                visible: backup.modelData.armed
                                name: backup.modelData.armed ? "restore-cancel" : ""
                                label: ShellView.translated("Cancel")
                                kind: ButtonKind.Quiet
                                onClicked: FlatPagesView.serversRestoreCancel()
                            }
                        }
                    }
                }
            }
            // The server program's version, for a server too old to list its backups too.
            Column {
                objectName: "server-updates"
                width: parent.width
                spacing: 10
                Ink { text: ShellView.translated("Updates"); font.pixelSize: 13; font.weight: Font.Medium; alpha: 0.7 }
                Item {
                    width: parent.width
                    height: Math.max(versionWords.implicitHeight, 36)
                    Column {
                        id: versionWords
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - versionButton.width - 16
                        spacing: 4
                        Ink { text: ShellView.translated("This server's Torvane"); font.weight: Font.Medium }
                        Ink {
                            objectName: "server-version"
                            width: parent.width
                            text: page.detail.versionText || ""
                            font.pixelSize: 12
                            alpha: 0.6
                        }
                    }
                    ThemedButton {
                        id: versionButton
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property bool newer: (page.detail.newerTag || "") !== ""
                        readonly property bool idle: !page.detail.busy && !page.detail.checking
                        name: newer ? "update-now" : "update-check"
                        label: newer ? ShellView.translated("Update now")
                                     : (page.detail.checking ? ShellView.translated("Checking…") : ShellView.translated("Check for updates"))
                        kind: newer ? ButtonKind.Primary : ButtonKind.Secondary
                        opacity: idle ? 1 : 0.4
                        onClicked: if (idle) newer ? FlatPagesView.serversUpdateNow() : FlatPagesView.serversCheckUpdate()
                    }
                }
                ServerSetting { width: parent.width; row: page.detail.keepVersions || ({}) }
            }
        }
    }
}
