// The flat look's Multiplayer tab (its Add server beside the strip): the last add's or removal's
// failure, the add form, and a card for each saved server with its picture,
// name and address, Join and a Remove that asks first, with Keep.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: root
    objectName: "servers"
    readonly property var model: HomeListsView.servers
    readonly property var rows: model.rows || []
    readonly property color ink: Kit.colours.text
    spacing: 8

    component Caption: Text {
        font.family: "Geist"
        font.pixelSize: 12
        color: Kit.colours.text_muted
        elide: Text.ElideRight
        renderType: Text.NativeRendering
    }

    InfoBox {
        objectName: "servers-error"
        visible: (root.model.error || "") !== ""
        width: root.width
        message: visible ? root.model.error : ""
    }
    BlockCard {
        objectName: "servers-form"
        visible: root.model.formOpen || false
        width: root.width
        height: form.height + 20
        Row {
            id: form
            x: 14
            y: 10
            spacing: 8
            LineField {
                objectName: "server-name"
                fieldId: FieldId.ServerName
                width: 220
                anchors.verticalCenter: parent.verticalCenter
                placeholder: root.model.namePlaceholder || ""
                onSubmitted: HomeListsView.addServer()
            }
            LineField {
                objectName: "server-address"
                fieldId: FieldId.ServerAddress
                width: 300
                anchors.verticalCenter: parent.verticalCenter
                placeholder: root.model.addressPlaceholder || ""
                onSubmitted: HomeListsView.addServer()
            }
            ThemedButton {
                name: "server-save"
                anchors.verticalCenter: parent.verticalCenter
                label: root.model.saveLabel || ""
                kind: ButtonKind.Secondary
                onClicked: HomeListsView.addServer()
            }
        }
    }
    Caption {
        objectName: "servers-empty"
        visible: root.rows.length === 0 && !(root.model.formOpen || false)
        width: root.width
        wrapMode: Text.Wrap
        text: root.model.flatEmpty || ""
    }
    Repeater {
        model: root.visible ? root.rows : []
        delegate: Component {
            BlockCard {
                id: card
                required property var modelData
                required property int index
                objectName: "server-row-" + index
                width: root.width
                height: Math.max(48, names.implicitHeight, actions.height) + 20
                Rectangle {
                    id: well
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    color: Kit.colours.field
                    border.width: 2
                    border.color: Kit.colours.border
                    Image {
                        objectName: card.objectName + "-picture"
                        anchors.centerIn: parent
                        visible: card.modelData.icon !== ""
                        width: 44
                        height: 44
                        source: card.modelData.icon
                        smooth: false
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: card.modelData.icon === ""
                        width: 22
                        height: 22
                        source: "icons/server.svg"
                        color: Kit.colours.text_muted
                    }
                }
                Column {
                    id: names
                    x: well.x + well.width + 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: actions.x - x - 14
                    spacing: 2
                    Text {
                        objectName: card.objectName + "-name"
                        width: parent.width
                        elide: Text.ElideRight
                        text: card.modelData.title
                        font.family: "Bricolage Grotesque Display"
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        color: root.ink
                        renderType: Text.NativeRendering
                    }
                    Caption {
                        objectName: card.objectName + "-address"
                        width: parent.width
                        text: card.modelData.address
                    }
                }
                Row {
                    id: actions
                    x: card.width - width - 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Caption {
                        objectName: card.modelData.armed ? "server-question-" + card.index : ""
                        visible: card.modelData.armed
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.question || ""
                    }
                    ThemedButton {
                        visible: card.modelData.armed
                        name: visible ? "server-keep-" + card.index : ""
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.model.keepLabel || ""
                        kind: ButtonKind.Quiet
                        onClicked: HomeListsView.keepServer()
                    }
                    ThemedButton {
                        visible: card.modelData.armed
                        name: visible ? "server-remove-" + card.index : ""
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.model.removeWord || ""
                        kind: ButtonKind.Secondary
                        onClicked: HomeListsView.removeServer(card.index)
                    }
                    ThemedButton {
                        visible: !card.modelData.armed
                        name: visible ? "server-join-" + card.index : ""
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.model.joinLabel || ""
                        kind: ButtonKind.Secondary
                        dimmed: !root.model.canJoin
                        onClicked: if (root.model.canJoin) HomeListsView.joinSavedServer(card.index)
                    }
                    ThemedButton {
                        visible: !card.modelData.armed
                        name: visible ? "server-delete-" + card.index : ""
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.model.removeWord || ""
                        kind: ButtonKind.Quiet
                        onClicked: HomeListsView.removeServer(card.index)
                    }
                }
            }
        }
    }
}
