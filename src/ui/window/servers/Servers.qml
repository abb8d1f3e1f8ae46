// The glass look's Servers page: the heading, the open server's card (or the
// empty state) beside the column of the server list with its address, the
// partner panel, and the open server's Players, Settings and Backups tabs.
// Its data is `FlatPagesView.glassServers`; its clicks go to `FlatPagesView`.
import QtQuick
import QtQuick.Dialogs
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Flickable {
    id: page
    readonly property var model: FlatPagesView.glassServers
    readonly property var card: FlatPagesView.glassServerCard
    readonly property var detail: model.detail || ({})
    contentWidth: width
    contentHeight: body.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    component Ink: Text {
        property real alpha: 1
        font.family: "Geist"
        font.pixelSize: 14
        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, alpha)
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }
    component Dot: Rectangle {
        property int tone: 2
        width: 8
        height: 8
        radius: 4
        color: tone === 0 ? Kit.colours.success : tone === 1 ? Kit.colours.warning
                                                            : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.35)
    }
    component NoticeRow: Rectangle {
        id: notice
        property color tone: "transparent"
        property alias text: noticeText.text
        default property alias buttons: extra.data
        width: parent ? parent.width : 0
        height: Math.max(44, noticeText.implicitHeight + 12)
        radius: height / 2
        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.06)
        Rectangle {
            id: toneDot
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: notice.tone
        }
        Ink {
            id: noticeText
            objectName: notice.objectName + "-text"
            x: 35
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - extra.width - 28
        }
        Row {
            id: extra
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
        }
    }

    FolderDialog {
        id: folderDialog
        acceptLabel: ShellView.translated("Add")
        onAccepted: FlatPagesView.serversAdd(selectedFolder)
    }

    Column {
        id: body
        width: page.width - 8
        spacing: 10

        PageHeading { name: "servers-heading"; widget: { Widgets.revision; return Widgets.pageHeading(page.model.title || "", page.model.subtitle || "") } }

        Row {
            width: parent.width
            spacing: 10

            // The open server's card, else the empty state.
            GlassPanel {
                id: main
                objectName: page.card ? "server-card" : "servers-empty-state"
                radius: 20
                width: parent.width - side.width - 10
                height: page.card ? cardColumn.height + 48 : emptyColumn.height + 48

                Column {
                    id: emptyColumn
                    visible: !page.card
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 16
                    Ink {
                        objectName: "servers-empty"
                        width: parent.width
                        text: page.model.emptyText || ""
                        alpha: 0.6
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 21
                    }
                    Ink {
                        objectName: "servers-empty-error"
                        visible: (page.model.emptyError || "") !== ""
                        width: parent.width
                        leftPadding: 12
                        rightPadding: 12
                        text: page.model.emptyError || ""
                        font.pixelSize: 13
                        color: Kit.colours.danger
                    }
                    ThemedButton {
                        name: "server-create-empty"
                        label: ShellView.translated("Create a server")
                        kind: ButtonKind.Primary
                        onClicked: FlatPagesView.serversCreateOpen(ShellView.ownPlayerName())
                    }
                }

                Column {
                    id: cardColumn
                    visible: !!page.card
                    x: 24
                    y: 24
                    width: parent.width - 48
                    readonly property var c: page.card || ({})
                    Row {
                        spacing: 8
                        Dot {
                            objectName: "server-card-dot"
                            tone: cardColumn.c.tone || 0
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Ink {
                            objectName: "server-card-status"
                            text: cardColumn.c.status || ""
                            font.pixelSize: 13
                            alpha: 0.75
                        }
                    }
                    Item { width: 1; height: 12 }
                    Item {
                        width: parent.width
                        height: Math.max(titles.height, controls.height)
                        Column {
                            id: titles
                            width: parent.width - controls.width - 20
                            anchors.bottom: parent.bottom
                            spacing: 12
                            Text {
                                objectName: "server-card-name"
                                width: parent.width
                                text: cardColumn.c.name || ""
                                font.family: "Bricolage Grotesque Display"
                                font.pixelSize: 43
                                font.weight: Font.DemiBold
                                color: Kit.colours.text
                                elide: Text.ElideRight
                                renderType: Text.NativeRendering
                            }
                            Ink {
                                objectName: "server-card-detail"
                                width: parent.width
                                text: cardColumn.c.detail || ""
                                alpha: 0.7
                            }
                        }
                        Row {
                            id: controls
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            spacing: 8
                            // While running, Restart is the kit's glass button and Stop
                            // its primary one, wider at the sides; busy, both are dimmed
                            // and take no click.
                            GlassButton {
                                visible: !!cardColumn.c.running
                                enabled: !cardColumn.c.busy
                                opacity: enabled ? 1 : 0.4
                                widget: {
                                    Widgets.revision;
                                    const b = Widgets.button(cardColumn.c.running ? "server-restart" : "", "", ShellView.translated("Restart"), 44);
                                    return Object.assign({}, b, { box: Object.assign({}, b.box, { padding: { top: 0, right: 20, bottom: 0, left: 20 } }) });
                                }
                                onClicked: FlatPagesView.serversRestart()
                            }
                            GlassButton {
                                visible: !!cardColumn.c.running
                                enabled: !cardColumn.c.busy
                                opacity: !enabled ? 0.4 : hovered && box.hoverOpacity !== undefined ? box.hoverOpacity : 1
                                widget: {
                                    Widgets.revision;
                                    const b = Widgets.primaryButton(cardColumn.c.running ? "server-start" : "", ShellView.translated("Stop"), 44, 14);
                                    return Object.assign({}, b, { box: Object.assign({}, b.box, { padding: { top: 0, right: 24, bottom: 0, left: 24 } }) });
                                }
                                onClicked: FlatPagesView.serversStop()
                            }
                            ThemedButton {
                                visible: !cardColumn.c.running
                                name: cardColumn.c.running ? "" : "server-start"
                                label: ShellView.translated("Start")
                                kind: ButtonKind.Primary
                                height: 44
                                width: implicitWidth - 2 * widget.paddingX + (cardColumn.c.running ? 48 : 56)
                                dimmedOpacity: cardColumn.c.running ? 0.4 : 0.5
                                dimmed: cardColumn.c.busy === true
                                onClicked: {
                                    if (cardColumn.c.busy) return
                                    if (cardColumn.c.running) FlatPagesView.serversStop()
                                    else FlatPagesView.serversStart()
                                }
                            }
                        }
                    }
                    Ink {
                        objectName: "server-crash-note"
                        visible: (cardColumn.c.crashNote || "") !== ""
                        topPadding: 8
                        width: parent.width
                        text: cardColumn.c.crashNote || ""
                        font.pixelSize: 13
                        alpha: 0.5
                    }
                    Column {
                        visible: (cardColumn.c.busyLine || "") !== ""
                        width: parent.width
                        topPadding: 16
                        spacing: 8
                        ProgressBar { width: parent.width }
                        Ink {
                            objectName: "server-busy"
                            width: parent.width
                            text: cardColumn.c.busyLine || ""
                            font.pixelSize: 13
                            alpha: 0.5
                        }
                    }
                    Item { width: 1; height: 16; visible: problemRow.visible }
                    NoticeRow {
                        id: problemRow
                        objectName: "server-problem"
                        visible: (cardColumn.c.problem || "") !== ""
                        tone: Kit.colours.danger
                        text: cardColumn.c.problem || ""
                        ThemedButton {
                            visible: (cardColumn.c.fix || "") !== ""
                            name: "problem-fix"
                            label: cardColumn.c.fix || ""
                            kind: ButtonKind.Secondary
                            height: 32
                            onClicked: FlatPagesView.serversFix()
                        }
                        ThemedButton {
                            name: "problem-dismiss"
                            label: ShellView.translated("Dismiss")
                            kind: ButtonKind.Quiet
                            height: 32
                            onClicked: FlatPagesView.serversDismiss()
                        }
                    }
                    Item { width: 1; height: 16; visible: noticeRow.visible }
                    NoticeRow {
                        id: noticeRow
                        objectName: "server-notice"
                        visible: (cardColumn.c.notice || "") !== ""
                        tone: Kit.colours.success
                        text: cardColumn.c.notice || ""
                    }
                    Item { width: 1; height: 16; visible: restartRow.visible }
                    NoticeRow {
                        id: restartRow
                        objectName: "server-restart-note"
                        visible: (cardColumn.c.restartNote || "") !== ""
                        tone: Kit.colours.accent_text
                        text: cardColumn.c.restartNote || ""
                        GlassButton {
                            enabled: !cardColumn.c.busy
                            opacity: enabled ? 1 : 0.4
                            widget: { Widgets.revision; return Widgets.button("restart-apply", "", ShellView.translated("Restart now"), 32) }
                            onClicked: FlatPagesView.serversRestart()
                        }
                    }
                    Item { width: 1; height: 24 }
                    // The console well: the server's log, oldest first.
                    Rectangle {
                        width: parent.width
                        height: 320
                        radius: 12
                        color: Qt.rgba(0, 0, 0, 0.25)
                        ListView {
                            id: consoleList
                            objectName: "server-console"
                            visible: count > 0
                            anchors.fill: parent
                            anchors.margins: 16
                            anchors.rightMargin: 28
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            model: FlatPagesView.serverConsole
                            onCountChanged: positionViewAtEnd()
                            delegate: Text {
                                required property string modelData
                                width: consoleList.width
                                text: modelData
                                font.family: "Geist Mono"
                                font.pixelSize: 12
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 21
                                wrapMode: Text.WrapAnywhere
                                color: modelData.startsWith("> ") ? Kit.colours.accent_text
                                                                  : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.75)
                                renderType: Text.NativeRendering
                            }
                        }
                        ScrollBar {
                            objectName: "server-console-scrollbar"
                            visible: consoleList.visible
                            anchors.top: parent.top; anchors.bottom: parent.bottom; anchors.right: parent.right
                            anchors.margins: 8
                            width: 12
                            target: consoleList
                            trackColor: Kit.colours.scrollbar_track
                            thumbColor: Kit.colours.scrollbar_thumb
                        }
                        Column {
                            visible: !consoleList.visible
                            x: 24
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 48
                            spacing: 8
                            Icon {
                                objectName: "server-console-icon"
                                width: 22
                                height: 22
                                source: "icons/glass/computer-terminal-01.svg"
                                color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.6)
                            }
                            Ink {
                                objectName: "server-console-empty"
                                width: parent.width
                                text: cardColumn.c.consoleEmpty || ""
                                alpha: 0.6
                            }
                        }
                    }
                    Item { width: 1; height: 8 }
                    Rectangle {
                        width: parent.width
                        height: 44
                        radius: 14
                        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b,
                                       command.activeFocus ? 0.11 : 0.07)
                        Text {
                            id: slash
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: "/"
                            font.family: "Geist Mono"
                            font.pixelSize: 13
                            color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.4)
                        }
                        TextInput {
                            id: command
                            objectName: "server-command"
                            visible: !!cardColumn.c.running
                            x: slash.x + slash.width + 8
                            width: parent.width - x - send.width - 14
                            anchors.verticalCenter: parent.verticalCenter
                            clip: true
                            font.family: "Geist Mono"
                            font.pixelSize: 13
                            color: Kit.colours.text
                            onAccepted: {
                                FlatPagesView.serversConsole(text)
                                text = ""
                            }
                        }
                        Text {
                            visible: !cardColumn.c.running
                            x: command.x
                            anchors.verticalCenter: parent.verticalCenter
                            text: ShellView.translated("Start the server to send commands")
                            font.family: "Geist Mono"
                            font.pixelSize: 13
                            color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.4)
                        }
                        // The kit's glass button, narrowed for the command row (12 px
                        // at its sides, 13 px text); dimmed and inert with nothing to send.
                        GlassButton {
                            id: send
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            readonly property bool live: !!cardColumn.c.running && command.text.trim() !== ""
                            enabled: live
                            opacity: live ? 1 : 0.4
                            widget: {
                                Widgets.revision;
                                const b = Widgets.button("server-send", "", ShellView.translated("Send"), 32);
                                return Object.assign({}, b, { box: Object.assign({}, b.box, { padding: { top: 0, right: 12, bottom: 0, left: 12 } }),
                                                              label: Object.assign({}, b.label, { size: 13 }) });
                            }
                            onClicked: {
                                FlatPagesView.serversConsole(command.text)
                                command.text = ""
                            }
                        }
                    }
                }

                // The web panel and the folder, in the card's top right corner.
                Row {
                    visible: !!page.card
                    anchors.top: parent.top
                    anchors.topMargin: 16
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    spacing: 4
                    GlassIconButton {
                        widget: { Widgets.revision; return Widgets.iconButton("server-panel", "dashboard-square-01", 32, 17, 10, false) }
                        opacity: cardColumn.c.running ? 1 : 0.4
                        onClicked: if (cardColumn.c.running) FlatPagesView.serversPanel()
                    }
                    GlassIconButton {
                        widget: { Widgets.revision; return Widgets.iconButton("server-folder", "folder-01", 32, 17, 10, false) }
                        onClicked: FlatPagesView.serversFolder()
                    }
                }
            }

            // The list of servers, its two actions, and the open server's address.
            Column {
                id: side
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
                                onClicked: FlatPagesView.serversCopy(page.model.address)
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
        }

        // The partner's offer, until the player hides it; Hide only after three minutes of it.
        GlassPanel {
            objectName: "partner-servers-panel"
            visible: !!page.model.partner
            radius: 20
            width: 640
            height: partnerColumn.height + 40
            Column {
                id: partnerColumn
                x: 20
                y: 20
                width: 600
                spacing: 12
                Item {
                    width: parent.width
                    height: 28
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        block: { Widgets.revision; return Widgets.mutedText(ShellView.translated("Partner")) }
                    }
                    ThemedButton {
                        visible: !!page.model.partnerHide
                        anchors.right: parent.right
                        name: "partner-servers-hide"
                        label: ShellView.translated("Hide")
                        kind: ButtonKind.Quiet
                        onClicked: FlatPagesView.serversHidePartner()
                    }
                }
                MouseArea {
                    id: partner
                    objectName: "partner-servers"
                    width: 600
                    height: 600 * 441 / 1200
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: FlatPagesView.serversPartner()
                    PartnerBanner {
                        width: parent.width
                        hovered: partner.containsMouse
                        transform: Translate { y: partner.containsMouse ? -2 : 0 }
                    }
                }
            }
        }

        // The open server's details: Players, Settings, Backups.
        GlassPanel {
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
                    Repeater {
                        model: page.model.tab === 2 ? (page.detail.settings || []) : []
                        ServerSetting {
                            required property var modelData
                            width: parent.width
                            row: modelData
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
                            Rectangle {
                                visible: glassDelete.del.armed === true
                                width: 225
                                height: 36
                                radius: 10
                                color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b,
                                               glassDeleteName.activeFocus ? 0.11 : 0.07)
                                TextInput {
                                    id: glassDeleteName
                                    objectName: "server-delete-name"
                                    x: 12
                                    width: parent.width - 24
                                    anchors.verticalCenter: parent.verticalCenter
                                    clip: true
                                    maximumLength: 100
                                    font.family: "Geist"
                                    font.pixelSize: 13
                                    color: Kit.colours.text
                                    selectByMouse: true
                                    onTextEdited: FlatPagesView.serversDeleteType(text)
                                    onAccepted: FlatPagesView.serversDeleteConfirm()
                                    Ink {
                                        visible: glassDeleteName.text === ""
                                        text: ShellView.translated("Server name")
                                        font: glassDeleteName.font
                                        alpha: 0.4
                                    }
                                }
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
                               control: 3, key: "auto-backup", on: page.detail.autoBackup === true, active: true})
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
    }

    // The create dialog, over the whole window while it is open.
    GlassCreateServer {
        parent: page.Window.window ? page.Window.window.contentItem : page
        anchors.fill: parent
        z: 100
    }
}
