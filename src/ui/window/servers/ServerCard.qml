// The glass Servers page's card of the open server (its titles and controls,
// the problem and notice rows, the console), else the empty state.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

GlassPanel {
    id: main
    // The page that shows it: its model and the open server's card.
    property Item page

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

    objectName: page.card ? "server-card" : "servers-empty-state"
    radius: 20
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
            height: 44
            paddingX: 24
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
            // The window's shared field, in the frame this row draws: Enter
            // sends the command and empties it.
            LineField {
                id: command
                objectName: "field-Command"
                fieldId: FieldId.Command
                visible: !!cardColumn.c.running
                x: slash.x + slash.width + 8
                width: parent.width - x - send.width - 14
                height: parent.height
                placeholder: "Type a command, like list or time set day"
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
                // The field's own Enter: one reading of its text, one trim.
                onClicked: FlatPagesView.serversSend()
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
            // A stopped server has no panel: no click, no Tab stop, the arrow.
            enabled: !!cardColumn.c.running
            opacity: enabled ? 1 : 0.4
            onClicked: FlatPagesView.serversPanel()
        }
        GlassIconButton {
            widget: { Widgets.revision; return Widgets.iconButton("server-folder", "folder-01", 32, 17, 10, false) }
            onClicked: FlatPagesView.serversFolder()
        }
    }
}
