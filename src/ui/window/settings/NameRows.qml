// The Account section's name rows (`model`), each with its buttons: the
// kit's settings card, under the pointer the settings cards' hover. The
// saved accounts' rows (`faces`) lead with the player's face.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: rows
    property var model: []
    property string prefix: ""
    // The index the first row's ids count from.
    property int first: 0
    property bool faces: false
    spacing: 8
    Repeater {
        model: rows.model
        delegate: rows.faces ? facedRow : plainRow
    }
    Component {
        id: facedRow
        NameRow {
            id: row
            prefix: rows.prefix
            first: rows.first
            width: rows.width
            leading: Rectangle {
                objectName: row.key + "-box"
                width: 32
                height: 32
                radius: 8
                color: Kit.colours.control
                clip: true
                PlayerHead {
                    id: rowHead
                    objectName: row.key + "-head"
                    anchors.fill: parent
                    radius: 8
                    visible: shown
                    pixels: ShellView.heads[row.modelData.head] || ""
                    player: row.modelData.head || ""
                }
                // Its icon while the face is not made yet.
                Icon {
                    objectName: row.key + "-placeholder"
                    anchors.centerIn: parent
                    visible: !rowHead.visible
                    width: 19
                    height: 19
                    source: "icons/user.svg"
                    color: Kit.colours.text_muted
                }
            }
        }
    }
    Component {
        id: plainRow
        NameRow {
            prefix: rows.prefix
            first: rows.first
            width: rows.width
        }
    }

    component NameRow: ThemedSettingRow {
        id: card
        required property var modelData
        required property int index
        property string prefix
        property int first
        readonly property string key: prefix + (first + index)
        readonly property color stateColour: [Kit.colours.success, Kit.colours.warning, Kit.colours.danger,
            Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.55)][modelData.tone || 0]
        name: key + "-row"
        titleName: key
        cardName: key + "-row-card"
        title: modelData.title
        settingsCards: Kit.glass
        hoverStyle: PageStyle.settings.card.hover
        // The column keeps the 8 px between the flat cards.
        height: glassRow ? implicitHeight : implicitHeight - widget.marginBottom
        // Three lines: what the name is, the state of its sign-in, and what to do about it.
        descriptionElement: Column {
            width: parent ? parent.width : 0
            spacing: 2
            SettingCaption {
                objectName: card.key + "-text"
                glassRow: true
                wrapMode: Text.NoWrap
                text: card.modelData.description
            }
            Row {
                visible: (card.modelData.state || "") !== ""
                spacing: 6
                Icon {
                    objectName: card.key + "-state-icon"
                    visible: (card.modelData.stateIcon || "") !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    source: visible ? "icons/" + card.modelData.stateIcon + ".svg" : ""
                    color: card.stateColour
                }
                SettingText {
                    objectName: card.key + "-state"
                    text: card.modelData.state || ""
                    size: 13
                    color: card.stateColour
                }
            }
            // What to do about the state, in the description's own style.
            SettingCaption {
                objectName: card.key + "-detail"
                visible: text !== ""
                width: parent.width
                glassRow: true
                text: card.modelData.detail || ""
            }
        }
        // In the narrow glass card the buttons take the room beside the face
        // and go on under one another rather than past the card's edge.
        Flow {
            id: buttons
            readonly property real room: card.cardsRow
                                         ? card.width - 2 * card.cardsRow.paddingX - 32 - card.cardsRow.gap : natural
            readonly property real natural: {
                let sum = 0
                for (let i = 0; i < children.length; ++i)
                    if (children[i].visible && children[i].width > 0) sum += children[i].width + spacing
                return Math.max(0, sum - spacing)
            }
            width: Math.min(room, natural)
            spacing: 4
            Repeater {
                model: card.modelData.buttons
                ThemedButton {
                    required property var modelData
                    name: modelData.id
                    label: modelData.label
                    kind: modelData.primary ? ButtonKind.Secondary : ButtonKind.Quiet
                    enabled: modelData.enabled !== false
                    opacity: enabled ? 1 : 0.4
                    onClicked: if (enabled) SettingsView.click(modelData.id, modelData.key || "")
                }
            }
        }
    }
}
