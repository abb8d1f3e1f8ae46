// A setting's title, optional description and control: Themed.settingRow.
// Inside the settings page's sections the kit's glass settings row; anywhere
// else, in either look, the card row (at least 64 px, 8 px below it). The
// control moves between the two forms.
import QtQuick
import Torvane.Window

Item {
    id: root
    property string name: ""
    property string title: ""
    property string description: ""
    default property alias control: host.data
    readonly property var widget: { Themed.revision; return Themed.settingRow(title, description, host.children.length > 0) }
    readonly property bool glassRow: widget.glassSettingsRow === true
    width: parent ? parent.width : implicitWidth
    implicitWidth: glassRow ? glass.implicitWidth : card.implicitWidth
    implicitHeight: glassRow ? glass.implicitHeight : card.height + widget.marginBottom

    Item {
        id: host
        parent: root.glassRow ? glassSlot : cardSlot
        width: childrenRect.width
        height: childrenRect.height
    }

    SettingRow {
        id: glass
        visible: root.glassRow
        objectName: root.glassRow ? root.name : ""
        width: root.width
        widget: root.widget.glassRow || ({})
        description: root.description
        Item {
            id: glassSlot
            width: host.width
            height: host.height
        }
    }

    Item {
        id: card
        visible: !root.glassRow
        objectName: root.glassRow ? "" : root.name
        readonly property var look: root.widget.card || ({})
        readonly property real textWidth: width - 2 * root.widget.paddingX - cardSlot.width - root.widget.gap
        width: root.width
        implicitWidth: 2 * root.widget.paddingX + root.widget.gap + texts.implicitWidth + cardSlot.width
        height: Math.max(root.widget.minHeight, 2 * root.widget.paddingY + Math.max(texts.height, cardSlot.height))
        CardFace {
            anchors.fill: parent
            look: card.look
        }
        Column {
            id: texts
            x: root.widget.paddingX
            y: (card.height - height) / 2
            width: Math.max(0, card.textWidth)
            spacing: 2
            WidgetText {
                objectName: root.name ? root.name + "-title" : ""
                widget: root.widget.title || ({})
                width: parent.width
            }
            WidgetText {
                visible: root.widget.description !== undefined
                objectName: root.name && root.widget.description !== undefined ? root.name + "-description" : ""
                widget: root.widget.description || ({})
                width: parent.width
            }
        }
        Item {
            id: cardSlot
            x: card.width - root.widget.paddingX - width
            y: (card.height - height) / 2
            width: host.width
            height: host.height
        }
    }
}
