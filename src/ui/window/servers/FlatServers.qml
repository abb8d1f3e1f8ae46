// The flat look's Servers page: the hosted servers with their state and the
// last failure's notice, or the open server's page. Its data and clicks are
// `FlatPagesView`'.
import QtQuick
import QtQuick.Dialogs
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Flickable {
    id: page
    readonly property var model: FlatPagesView.servers
    contentWidth: width
    contentHeight: (model.open ? detail.height : list.height) + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    component Line: Text {
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.text_secondary
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }

    FolderDialog {
        id: folderDialog
        acceptLabel: ShellView.translated("Add")
        onAccepted: FlatPagesView.serversAdd(selectedFolder)
    }

    Column {
        id: list
        visible: !page.model.open
        width: page.width - 8
        spacing: 32
        // The flat page's top padding scrolls with the page.
        topPadding: 28

        // The pages' one heading, the look's own.
        ThemedPageHeading {
            width: parent.width
            name: "servers-heading"
            titleName: "servers-title"
            subtitleName: "servers-subtitle"
            title: page.model.title
            subtitle: page.model.subtitle
        }
        // The kit's themed buttons; Add waits, faded, while a folder is added.
        Row {
            spacing: 8
            ThemedButton {
                anchors.verticalCenter: parent.verticalCenter
                name: "server-create"
                label: "Create a server"
                kind: ButtonKind.Primary
                onClicked: FlatPagesView.serversCreateOpen(ShellView.ownPlayerName())
            }
            ThemedButton {
                anchors.verticalCenter: parent.verticalCenter
                name: "server-add"
                label: "Add a server folder…"
                kind: ButtonKind.Quiet
                dimmed: page.model.adding === true
                onClicked: folderDialog.open()
            }
        }
        // What the last action said once no server was open.
        Line {
            objectName: "servers-notice"
            visible: (page.model.listNotice || "") !== ""
            width: parent.width
            text: page.model.listNotice || ""
            font.pixelSize: 14
            color: Kit.colours.text
        }
        // The last action's problem, with its fix and Dismiss.
        ServerNotice {
            width: parent.width
            message: page.model.problem
            fix: page.model.problemFix
        }
        // The partner's banner, until the player hides it; the pill only
        // after it was offered for three minutes.
        Item {
            visible: page.model.partner
            width: 600
            height: partner.height
            MouseArea {
                id: partner
                objectName: "partner-servers"
                width: parent.width
                height: partnerColumn.height
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: FlatPagesView.serversPartner()
                Column {
                    id: partnerColumn
                    width: parent.width
                    spacing: 8
                    Text {
                        text: ShellView.translated("PARTNER")
                        font.family: "Geist"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        font.letterSpacing: 0.6
                        color: partner.containsMouse ? PageStyle.partner.label.groupHover.text : Kit.colours.text_muted
                        renderType: Text.NativeRendering
                    }
                    PartnerBanner {
                        width: parent.width
                        hovered: partner.containsMouse
                        transform: Translate { y: partner.containsMouse ? PageStyle.partner.body.groupHover.top : 0 }
                    }
                }
            }
            MouseArea {
                objectName: "partner-servers-hide"
                visible: page.model.partnerHide
                anchors.top: parent.top
                anchors.right: parent.right
                width: hideText.implicitWidth
                height: hideText.implicitHeight
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: FlatPagesView.serversHidePartner()
                Text {
                    id: hideText
                    text: ShellView.translated("HIDE")
                    font.family: "Geist"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    color: parent.containsMouse ? PageStyle.partner.hide.hover.text : Kit.colours.text_muted
                    renderType: Text.NativeRendering
                }
            }
        }
        Line {
            objectName: "servers-empty"
            visible: page.model.emptyText !== ""
            width: parent.width
            text: page.model.emptyText
            font.pixelSize: 14
        }
        Column {
            objectName: "servers-list"
            visible: page.model.rows.length > 0
            width: parent.width
            // The list's 1 px rule over its first card.
            Rectangle {
                objectName: "servers-list-rule"
                width: parent.width
                height: 1
                color: Kit.colours.border
            }
            Repeater {
                model: page.model.rows
                // The kit's setting card: the name over the detail line, Open at its end.
                ThemedSettingRow {
                    required property var modelData
                    required property int index
                    name: "server-row-" + index
                    width: parent.width
                    title: modelData.name
                    description: modelData.detail
                    ThemedButton {
                        name: modelData.id
                        label: "Open"
                        kind: ButtonKind.Secondary
                        onClicked: FlatPagesView.serversOpen(modelData.folder)
                    }
                }
            }
        }
    }

    // The open server's own page.
    ServerPage {
        id: detail
        visible: page.model.open
        width: page.width - 8
        topPadding: 28
    }
}
