// The Account section's name rows (`model`), each with its buttons: as one
// list in the glass look, as cards of their own in the flat one (`carded`).
// Each is a settings card: under the pointer the card's faint ink tint and
// its title in full ink.
import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: rows
    property var model: []
    property string prefix: ""
    // The index the first row's ids count from.
    property int first: 0
    // The rows as cards of their own (the flat look's offline names).
    property bool carded: false
    spacing: carded ? 8 : 4
    Repeater {
        model: rows.model
        FlatCard {
            id: row
            required property var modelData
            required property int index
            // Each offline name is a card of its own in the flat look.
            framed: rows.carded
            spaced: false
            objectName: rows.prefix + (rows.first + index) + "-row"
            hoverStyle: PageStyle.settings.card.hover
            width: rows.width
            readonly property bool faced: (row.modelData.head || "") !== ""
            readonly property color stateColour: [Kit.colours.success, Kit.colours.warning, Kit.colours.danger,
                Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.55)][row.modelData.tone || 0]
            Item {
                id: line
                width: parent.width
                // In a narrow card (the glass account card is 360 px) the
                // buttons would leave the texts no room: they go under them.
                readonly property real textsX: row.faced ? 32 + 12 : 0
                readonly property bool stacked: width - buttons.width - 16 - textsX < 140
                height: stacked ? texts.implicitHeight + 6 + buttons.height + (row.flat ? 0 : 12)
                      : row.flat ? Math.max(texts.implicitHeight, buttons.height) : Math.max(44, texts.implicitHeight + 12)
                // A saved account's face in front, its icon while the face is not made yet.
                Rectangle {
                    id: face
                    visible: row.faced
                    width: visible ? 32 : 0
                    height: 32
                    radius: 8
                    y: line.stacked ? texts.y : (parent.height - height) / 2
                    color: Kit.colours.field
                    clip: true
                    PlayerHead {
                        id: rowHead
                        objectName: rows.prefix + (rows.first + row.index) + "-head"
                        anchors.fill: parent
                        radius: 8
                        visible: shown
                        pixels: row.faced ? (ShellView.heads[row.modelData.head] || "") : ""
                    }
                    Icon {
                        objectName: rows.prefix + (rows.first + row.index) + "-placeholder"
                        anchors.centerIn: parent
                        visible: !rowHead.visible
                        width: 19
                        height: 19
                        source: "icons/user.svg"
                        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.55)
                    }
                }
                Column {
                    id: texts
                    y: line.stacked ? (row.flat ? 0 : 6) : (parent.height - implicitHeight) / 2
                    x: line.textsX
                    width: line.stacked ? parent.width - x : parent.width - buttons.width - 16 - x
                    spacing: 2
                    SettingTitle {
                        objectName: rows.prefix + (rows.first + row.index)
                        flat: row.flat
                        litColour: row.lit ? row.hoverStyle.text : undefined
                        text: row.modelData.title
                    }
                    SettingCaption {
                        objectName: rows.prefix + (rows.first + row.index) + "-text"
                        flat: row.flat
                        wrapMode: Text.NoWrap
                        text: row.modelData.description
                    }
                    Row {
                        visible: (row.modelData.state || "") !== ""
                        spacing: 6
                        Icon {
                            objectName: rows.prefix + (rows.first + row.index) + "-state-icon"
                            visible: (row.modelData.stateIcon || "") !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            source: visible ? "icons/" + row.modelData.stateIcon + ".svg" : ""
                            color: row.stateColour
                        }
                        SettingText {
                            objectName: rows.prefix + (rows.first + row.index) + "-state"
                            text: row.modelData.state || ""
                            size: 13
                            color: row.stateColour
                        }
                    }
                    SettingText {
                        objectName: rows.prefix + (rows.first + row.index) + "-detail"
                        visible: text !== ""
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: row.modelData.detail || ""
                        size: 13
                        ink: 0.6
                    }
                }
                Row {
                    id: buttons
                    x: line.stacked ? texts.x : parent.width - width
                    y: line.stacked ? texts.y + texts.implicitHeight + 6 : (parent.height - height) / 2
                    spacing: 4
                    Repeater {
                        model: row.modelData.buttons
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
    }
}
