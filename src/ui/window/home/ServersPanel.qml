// The Multiplayer tab: the instance's saved servers with their status, a
// Join each, a remove that asks a second click, and the form that adds one.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: panel
    objectName: "servers"
    readonly property var model: HomeListsView.servers
    readonly property var rows: model.rows || []
    readonly property color ink: Kit.colours.text
    readonly property var styles: PageStyle.homeTabs
    spacing: 8

    component Muted: Text {
        font.family: "Geist"
        font.pixelSize: 14
        color: Qt.rgba(panel.ink.r, panel.ink.g, panel.ink.b, 0.6)
        renderType: Text.NativeRendering
    }

    // No server and the form closed: one line with its link.
    Row {
        visible: (panel.model.header || "") === ""
        topPadding: 40
        bottomPadding: 40
        leftPadding: 12
        spacing: 4
        Muted { objectName: "servers-empty"; text: panel.model.emptyText || "" }
        TextLink {
            objectName: (panel.model.header || "") === "" ? "server-add" : ""
            label: panel.model.addLabel || ""
            onClicked: HomeListsView.toggleAddServer()
        }
    }
    Item {
        visible: (panel.model.header || "") !== ""
        width: panel.width
        height: 48
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(panel.ink.r, panel.ink.g, panel.ink.b, 0.04)
        }
        Text {
            objectName: "servers-count"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: panel.model.header || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: panel.ink
            renderType: Text.NativeRendering
        }
        // The kit's glass button with the plus icon.
        GlassButton {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            widget: { Widgets.revision; return Widgets.button((panel.model.header || "") !== "" ? "server-add" : "", "plus-sign", panel.model.addLabel || "", 36) }
            onClicked: HomeListsView.toggleAddServer()
        }
    }
    ListErrorLine {
        objectName: "servers-error"
        width: panel.width
        message: panel.model.error || ""
    }
    Row {
        visible: panel.model.formOpen || false
        leftPadding: 12
        bottomPadding: 8
        spacing: 8
        LineField {
            objectName: "server-name"
            fieldId: FieldId.ServerName
            width: 220
            anchors.verticalCenter: parent.verticalCenter
            placeholder: panel.model.namePlaceholder || ""
            onSubmitted: HomeListsView.addServer()
        }
        LineField {
            objectName: "server-address"
            fieldId: FieldId.ServerAddress
            width: 300
            anchors.verticalCenter: parent.verticalCenter
            placeholder: panel.model.addressPlaceholder || ""
            onSubmitted: HomeListsView.addServer()
        }
        GlassButton {
            anchors.verticalCenter: parent.verticalCenter
            widget: { Widgets.revision; return Widgets.primaryButton("server-save", panel.model.saveLabel || "", 44, 14) }
            onClicked: HomeListsView.addServer()
        }
    }
    Repeater {
        model: panel.visible ? panel.rows : []
        delegate: Component {
          // The tracker holds the row; its hover, over the row and its
          // buttons, is the row's.
          RowHoverTracker {
            id: tracker
            required property var modelData
            key: modelData.key
            width: panel.width
            height: row.height
            Rectangle {
                id: row
                readonly property var modelData: tracker.modelData
                objectName: modelData.key
                readonly property bool hovered: tracker.rowHovered
                width: tracker.width
                height: 56
                radius: 12
                color: hovered || modelData.armed ? panel.styles.packRow.hover.background : "transparent"
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    Rectangle {
                        objectName: row.modelData.key + "-dot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: row.modelData.online ? Kit.colours.success
                                                    : Qt.rgba(panel.ink.r, panel.ink.g, panel.ink.b, 0.35)
                    }
                    RowIcon {
                        visible: panel.model.icons || false
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.key
                        picture: row.modelData.icon
                        icon: "globe-02"
                        ink: panel.ink
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: row.modelData.key + "-title"
                            text: row.modelData.title
                            font.family: "Geist"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: panel.ink
                            renderType: Text.NativeRendering
                        }
                        Text {
                            objectName: row.modelData.key + "-detail"
                            text: row.modelData.detail
                            font.family: "Geist"
                            font.pixelSize: 12
                            color: Qt.rgba(panel.ink.r, panel.ink.g, panel.ink.b, 0.55)
                            renderType: Text.NativeRendering
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    // The kit's glass button; one that cannot join now is
                    // dimmed, keeps the arrow and takes no click.
                    GlassButton {
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: row.modelData.joinable
                        opacity: enabled ? 1 : 0.4
                        widget: { Widgets.revision; return Widgets.button(row.modelData.key + "-join", "", panel.model.joinLabel || "", 36) }
                        onClicked: HomeListsView.joinServer(row.modelData.index)
                    }
                    GlassIconButton {
                        visible: row.hovered && !row.modelData.armed
                        anchors.verticalCenter: parent.verticalCenter
                        widget: { Widgets.revision; return Widgets.iconButton(row.modelData.key + "-delete", "delete-02", 36, 17, 10, false) }
                        onClicked: HomeListsView.removeServer(row.modelData.index)
                    }
                    ConfirmRemoveButton {
                        objectName: row.modelData.armed ? row.modelData.key + "-remove" : ""
                        visible: row.modelData.armed
                        anchors.verticalCenter: parent.verticalCenter
                        label: panel.model.removeLabel || ""
                        onClicked: HomeListsView.removeServer(row.modelData.index)
                    }
                }
            }
          }
        }
    }
}
