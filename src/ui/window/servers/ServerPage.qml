// The open hosted server's page in the flat look: its state and controls,
// the running action's line, notices, figures, and the Overview, Players,
// Settings and Backups tabs. Its data and clicks are `FlatPagesView`'.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: server
    readonly property var model: FlatPagesView.servers
    readonly property var detail: model.detail || ({})
    readonly property var rows: detail.settings || []
    spacing: 24

    component Line: Text {
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.text_secondary
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }
    component Card: Rectangle {
        radius: 10
        color: Kit.colours.field
        border.color: Kit.colours.border
    }
    // A section's heading in the "heading" type style.
    component Heading: Text {
        font.family: "Bricolage Grotesque"
        font.pixelSize: 20
        font.weight: Font.Medium
        color: Kit.colours.text
        renderType: Text.NativeRendering
    }

    Column {
        width: parent.width
        spacing: 10
        MouseArea {
            objectName: "servers-back"
            visible: server.detail.backLink !== false
            width: back.implicitWidth
            height: back.implicitHeight
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: FlatPagesView.serversBack()
            Text {
                id: back
                text: "\u2190 " + ShellView.translated("All servers")
                font.family: "Geist"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
                color: parent.containsMouse ? Kit.colours.text : Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
        }
        Row {
            spacing: 10
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                color: server.detail.statusTone === 0 ? Kit.colours.success
                     : server.detail.statusTone === 1 ? Kit.colours.accent_text : Kit.colours.text_muted
            }
            Line {
                objectName: "server-status"
                text: server.detail.statusLine || ""
                color: Kit.colours.text_muted
            }
        }
        Text {
            objectName: "server-name"
            text: server.model.openName || ""
            font.family: "Geist"
            font.pixelSize: 26
            font.weight: Font.DemiBold
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        Line {
            objectName: "server-crashes"
            visible: (server.detail.crashNote || "") !== ""
            width: parent.width
            text: server.detail.crashNote || ""
            font.pixelSize: 12
            color: Kit.colours.text_muted
        }
    }
    Row {
        spacing: 8
        FlatButton {
            objectName: "server-start"
            width: Math.max(132, implicitWidth)
            height: 40
            label: server.detail.stopped ? ShellView.translated("Start") : ShellView.translated("Stop")
            style: server.detail.stopped ? FlatButton.Accent : FlatButton.Plain
            active: !server.detail.busy
            onActivated: server.detail.stopped ? FlatPagesView.serversStart() : FlatPagesView.serversStop()
        }
        FlatButton {
            objectName: "server-restart"
            width: Math.max(132, implicitWidth)
            height: 40
            label: ShellView.translated("Restart")
            style: FlatButton.Plain
            active: !server.detail.busy && !server.detail.stopped
            onActivated: FlatPagesView.serversRestart()
        }
        FlatButton {
            objectName: "server-panel"
            height: 40
            label: ShellView.translated("Open the web panel")
            style: FlatButton.TextOnly
            active: !server.detail.stopped
            onActivated: FlatPagesView.serversPanel()
        }
        FlatButton {
            objectName: "server-folder"
            height: 40
            label: ShellView.translated("Open the folder")
            style: FlatButton.TextOnly
            onActivated: FlatPagesView.serversFolder()
        }
    }
    Column {
        visible: server.detail.busy === true
        width: parent.width
        spacing: 8
        // The kit's bar without a fraction: its shuttle crosses while the job runs.
        ProgressBar {
            objectName: "server-busy-bar"
            width: parent.width
            known: false
        }
        Line {
            objectName: "server-busy"
            width: parent.width
            text: server.detail.busyLine || ""
            font.pixelSize: 12
            color: Kit.colours.text_muted
        }
    }
    ServerNotice {
        width: parent.width
        message: server.model.problem
        fix: server.model.problemFix
    }
    Card {
        visible: (server.model.openNotice || "") !== ""
        width: parent.width
        height: notice.implicitHeight + 24
        Row {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                color: Kit.colours.success
            }
            Line {
                id: notice
                objectName: "server-notice"
                width: server.width - 60
                text: server.model.openNotice || ""
                font.pixelSize: 14
                color: Kit.colours.text
            }
        }
    }
    Card {
        visible: (server.detail.restartNote || "") !== ""
        width: parent.width
        height: Math.max(restartNote.implicitHeight, 34) + 24
        Row {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                color: Kit.colours.accent_text
            }
            Line {
                id: restartNote
                objectName: "restart-note"
                anchors.verticalCenter: parent.verticalCenter
                width: server.width - 60 - restartApply.width
                text: server.detail.restartNote || ""
                font.pixelSize: 14
                color: Kit.colours.text
            }
            FlatButton {
                id: restartApply
                objectName: "restart-apply"
                label: ShellView.translated("Restart now")
                style: FlatButton.Plain
                active: !server.detail.busy
                onActivated: FlatPagesView.serversRestart()
            }
        }
    }
    Row {
        width: parent.width
        spacing: 12
        Repeater {
            model: server.detail.figures || []
            // A figure: its value in the "title" type style over its label as the page's other small labels.
            Card {
                width: (server.width - 36) / 4
                height: figure.implicitHeight + 32
                Column {
                    id: figure
                    x: 16
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        objectName: "server-figure-" + index
                        width: parent.width
                        elide: Text.ElideRight
                        text: modelData.value
                        font.family: "Bricolage Grotesque"
                        font.pixelSize: 28
                        font.weight: Font.Medium
                        font.letterSpacing: -0.56
                        color: Kit.colours.text
                        renderType: Text.NativeRendering
                    }
                    Text {
                        objectName: "server-figure-" + index + "-label"
                        width: parent.width
                        elide: Text.ElideRight
                        text: modelData.label
                        font.family: "Geist"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        font.letterSpacing: 0.6
                        font.capitalization: Font.AllUppercase
                        color: Kit.colours.text_muted
                        renderType: Text.NativeRendering
                    }
                }
            }
        }
    }
    // The tab bar.
    Rectangle {
        objectName: "server-tabs"
        width: tabs.width + 4
        height: 32
        radius: 8
        color: Kit.colours.field
        border.color: Kit.colours.border
        border.width: 2
        Row {
            id: tabs
            x: 2
            y: 2
            spacing: 2
            Repeater {
                model: ["Overview", "Players", "Settings", "Backups"]
                MouseArea {
                    objectName: "server-tabs-" + modelData
                    width: tabLabel.implicitWidth + 28
                    height: 28
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    activeFocusOnTab: true
                    onClicked: FlatPagesView.serversTab(index)
                    Keys.onSpacePressed: FlatPagesView.serversTab(index)
                    ShellFocus { objectName: "server-tabs-" + modelData + "-focus"; radius: 6 }
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        visible: server.detail.tab === index
                        color: Kit.colours.background
                        border.color: Kit.colours.border
                    }
                    Text {
                        id: tabLabel
                        anchors.centerIn: parent
                        text: ShellView.translated(modelData)
                        font.family: "Bricolage Grotesque"
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: server.detail.tab === index ? Kit.colours.text
                               : parent.containsMouse ? PageStyle.servers.detailTab.hover.text : Kit.colours.text_muted
                        renderType: Text.NativeRendering
                    }
                }
            }
        }
    }

    // Overview: the addresses, who is online, Tailscale and the console.
    ServerOverview {
        objectName: "server-overview"
        visible: server.detail.tab === 0
        width: parent.width
    }
    ServerPlayers {
        objectName: "server-players"
        visible: server.detail.tab === 1
        width: parent.width
    }

    // Settings.
    Column {
        objectName: "server-settings"
        visible: server.detail.tab === 2
        width: parent.width
        spacing: 12
        Line {
            objectName: "settings-message"
            visible: (server.detail.settingsMessage || "") !== ""
            width: parent.width
            text: server.detail.settingsMessage || ""
            font.pixelSize: 14
            color: Kit.colours.text_muted
        }
        Line {
            visible: (server.detail.settingsMessage || "") === ""
            width: parent.width
            text: ShellView.translated("Changes save as you make them. Those the game can't take while it runs wait for a restart, and the page says so.")
            font.pixelSize: 12
            color: Kit.colours.text_muted
        }
        Column {
            visible: server.rows.length > 0
            width: parent.width
            Rectangle {
                width: parent.width
                height: 1
                color: Kit.colours.border
            }
            // One item per row, never rebuilt, so a field keeps its focus.
            ServerSetting { row: server.rows[0] || ({}) }
            ServerSetting { row: server.rows[1] || ({}) }
            ServerSetting { row: server.rows[2] || ({}) }
            ServerSetting { row: server.rows[3] || ({}) }
            ServerSetting { row: server.rows[4] || ({}) }
            ServerSetting { row: server.rows[5] || ({}) }
            ServerSetting { row: server.rows[6] || ({}) }
            ServerSetting { row: server.rows[7] || ({}) }
            ServerSetting { row: server.rows[8] || ({}) }
            ServerSetting { row: server.rows[9] || ({}) }
        }
        // The last row: the server moved to the trash, once its name is typed.
        Rectangle {
            id: deleteRow
            readonly property var del: server.model.deleteRow || ({})
            width: parent.width
            height: Math.max(deleteWords.implicitHeight, deleteControls.implicitHeight) + 24
            color: "transparent"
            Column {
                id: deleteWords
                x: 4
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - deleteControls.width - 24
                spacing: 4
                Text {
                    text: ShellView.translated("Delete server")
                    font.family: "Geist"
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
                Line {
                    width: parent.width
                    text: ShellView.translated("Remove this server from Torvane and move its worlds, settings and backups to the trash.")
                    font.pixelSize: 12
                    color: Kit.colours.text_muted
                }
            }
            Column {
                id: deleteControls
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 260
                spacing: 12
                FlatButton {
                    objectName: "server-delete"
                    visible: deleteRow.del.armed !== true
                    label: ShellView.translated("Delete server…")
                    style: FlatButton.Plain
                    danger: true
                    active: deleteRow.del.canArm === true
                    onActivated: {
                        FlatPagesView.serversDeleteArm();
                        deleteName.text = "";
                        deleteName.forceActiveFocus();
                    }
                }
                // The window's shared field: Enter deletes once the name matches.
                LineField {
                    id: deleteName
                    objectName: "field-DeleteServer"
                    fieldId: FieldId.DeleteServer
                    visible: deleteRow.del.armed === true
                    width: 225
                    placeholder: "Server name"
                    onTextChanged: if (activeFocus) FlatPagesView.serversDeleteType(text)
                    onSubmitted: FlatPagesView.serversDeleteConfirm()
                }
                Text {
                    objectName: "server-delete-prompt"
                    visible: deleteRow.del.armed === true
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    text: (deleteRow.del.promptBefore || "").replace(/&/g, "&amp;").replace(/</g, "&lt;")
                          + "<b>" + (deleteRow.del.name || "").replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</b>"
                          + (deleteRow.del.promptAfter || "").replace(/&/g, "&amp;").replace(/</g, "&lt;")
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: Kit.colours.text_muted
                    renderType: Text.NativeRendering
                }
                Row {
                    visible: deleteRow.del.armed === true
                    spacing: 8
                    FlatButton {
                        objectName: "server-delete-cancel"
                        label: ShellView.translated("Cancel")
                        style: FlatButton.TextOnly
                        onActivated: FlatPagesView.serversDeleteCancel()
                    }
                    FlatButton {
                        objectName: "server-delete-confirm"
                        label: ShellView.translated("Move to trash")
                        style: FlatButton.Plain
                        danger: true
                        active: deleteRow.del.canConfirm === true
                        onActivated: FlatPagesView.serversDeleteConfirm()
                    }
                }
                Line {
                    objectName: "server-delete-gate"
                    visible: (deleteRow.del.gate || "") !== ""
                    width: parent.width
                    text: deleteRow.del.gate || ""
                    font.pixelSize: 12
                    color: Kit.colours.text_muted
                }
            }
        }
    }

    // Backups, then the server programs' updates.
    Column {
        objectName: "server-backups"
        visible: server.detail.tab === 3
        width: parent.width
        spacing: 20
        Row {
            spacing: 16
            FlatButton {
                objectName: "backup-now"
                label: ShellView.translated("Back up now")
                style: FlatButton.Accent
                active: !server.detail.busy
                onActivated: FlatPagesView.serversBackupNow()
            }
            Line {
                anchors.verticalCenter: parent.verticalCenter
                text: server.detail.backupHint || ""
                font.pixelSize: 12
                color: Kit.colours.text_muted
            }
        }
        Line {
            objectName: "backups-too-old"
            visible: (server.detail.backupsTooOld || "") !== ""
            width: parent.width
            text: server.detail.backupsTooOld || ""
            font.pixelSize: 14
            color: Kit.colours.text_muted
        }
        ServerSetting {
            leading: true
            visible: (server.detail.backupsTooOld || "") === ""
            row: ({label: ShellView.translated("Back up automatically"), description: server.detail.autoBackupText || "",
                   control: SettingControl.Switch, key: "auto-backup", on: server.detail.autoBackup === true, active: true})
        }
        Card {
            objectName: "restore-notice"
            visible: server.detail.restoreNotice === true
            width: parent.width
            height: restoreText.implicitHeight + 24
            Line {
                id: restoreText
                x: 14
                width: parent.width - 28
                anchors.verticalCenter: parent.verticalCenter
                text: ShellView.translated("Restoring replaces the world with this backup. The world as it is now isn't deleted: it's moved into the backups folder. A running server stops and starts again with the restored world.")
                color: Kit.colours.text
            }
        }
        Line {
            objectName: "backups-none"
            visible: (server.detail.backupsTooOld || "") === "" && (server.detail.backups || []).length === 0
            text: ShellView.translated("No backup yet.")
            font.pixelSize: 14
            color: Kit.colours.text_muted
        }
        Column {
            visible: (server.detail.backups || []).length > 0
            width: parent.width
            Rectangle {
                width: parent.width
                height: 1
                color: Kit.colours.border
            }
            Repeater {
                model: server.detail.backups || []
                Rectangle {
                    width: parent.width
                    height: 60
                    color: "transparent"
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Kit.colours.border
                    }
                    Column {
                        x: 4
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            objectName: modelData.id + "-title"
                            text: modelData.title
                            font.family: "Geist"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: Kit.colours.text
                            renderType: Text.NativeRendering
                        }
                        Line {
                            objectName: modelData.id + "-detail"
                            text: modelData.detail
                            font.pixelSize: 12
                            color: Kit.colours.text_muted
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        FlatButton {
                            objectName: modelData.id
                            label: modelData.armed ? ShellView.translated("Replace the world") : ShellView.translated("Restore")
                            style: modelData.armed ? FlatButton.Accent : FlatButton.TextOnly
                            active: !server.detail.busy
                            onActivated: FlatPagesView.serversRestore(index)
                        }
                        FlatButton {
                            objectName: "restore-cancel"
                            visible: modelData.armed
                            label: ShellView.translated("Cancel")
                            style: FlatButton.TextOnly
                            onActivated: FlatPagesView.serversRestoreCancel()
                        }
                    }
                }
            }
        }
        Column {
            width: parent.width
            spacing: 10
            Heading { text: ShellView.translated("Updates") }
            Column {
                width: parent.width
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Kit.colours.border
                }
                Rectangle {
                    width: parent.width
                    height: Math.max(versionWords.implicitHeight, 34) + 24
                    color: "transparent"
                    Column {
                        id: versionWords
                        x: 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - versionButton.width - 24
                        spacing: 4
                        Text {
                            text: ShellView.translated("This server's Torvane")
                            font.family: "Geist"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: Kit.colours.text
                            renderType: Text.NativeRendering
                        }
                        Line {
                            objectName: "server-version"
                            width: parent.width
                            text: server.detail.versionText || ""
                            font.pixelSize: 12
                            color: Kit.colours.text_muted
                        }
                    }
                    FlatButton {
                        id: versionButton
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property bool newer: (server.detail.newerTag || "") !== ""
                        objectName: newer ? "update-now" : "update-check"
                        label: newer ? ShellView.translated("Update now")
                                     : (server.detail.checking ? ShellView.translated("Checking…") : ShellView.translated("Check for updates"))
                        style: newer ? FlatButton.Accent : FlatButton.Plain
                        active: !server.detail.busy && !server.detail.checking
                        onActivated: newer ? FlatPagesView.serversUpdateNow() : FlatPagesView.serversCheckUpdate()
                    }
                }
                ServerSetting { row: server.detail.keepVersions || ({}) }
            }
        }
    }
}
