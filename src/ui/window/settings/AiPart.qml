// The AI section: the No AI switch, then, while it is off, the block that
// connects an agent: the client chooser, the client's add command with Add
// and Copy, the config to paste with Copy, Test the connection, the last
// task's sentence and the link to what an agent can do.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: part
    readonly property var facts: SettingsView.ai
    readonly property var block: facts.block || null
    width: parent ? parent.width : 0
    spacing: 12

    component CodeBox: Rectangle {
        property alias text: code.text
        width: parent ? parent.width : 0
        height: code.implicitHeight + 20
        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.07)
        SettingText {
            id: code
            x: 10
            y: 10
            width: parent.width - 20
            wrapMode: Text.WrapAnywhere
            font.family: "Geist Mono"
            size: 12
            lineHeight: 18
            lineHeightMode: Text.FixedHeight
        }
    }

    // The flat look places the agents block apart from the switch, after the
    // data collection pane; each part is made only where it shows.
    property bool switchRow: true
    property bool agentsBlock: true

    Loader {
        active: part.switchRow
        visible: active
        width: part.width
        sourceComponent: Component {
            SettingLine {
                width: part.width
                key: "no-ai"
                label: (part.facts.noAi || {}).title || ""
                description: (part.facts.noAi || {}).description || ""
                isSwitch: true
                on: (part.facts.noAi || {}).on === true
                onClicked: (id) => SettingsView.click(id)
            }
        }
    }
    Loader {
        active: part.agentsBlock && part.block !== null
        visible: active
        width: part.width
        sourceComponent: Component {
            // The agents block is one card of the look, 24 px inside its edge.
            Item {
                objectName: "agents-block"
                visible: part.block !== null
                width: part.width
                height: agents.implicitHeight + 48
                CardFace {
                    objectName: "agents-card"
                    anchors.fill: parent
                    look: { Themed.revision; return Themed.card() }
                }
                Column {
                    id: agents
                    x: 24
                    y: 24
                    width: part.width - 48
                    spacing: 12
                    SettingText { text: part.block ? part.block.heading : ""; size: 16; weight: 600 }
                    SettingText {
                        width: Math.min(640, agents.width)
                        wrapMode: Text.Wrap
                        text: part.block ? part.block.paragraph : ""
                        ink: 0.55
                    }
                    Row {
                        objectName: "agent-client"
                        spacing: 4
                        Repeater {
                            model: part.block ? part.block.chooser : []
                            ThemedButton {
                                required property var modelData
                                name: modelData.id
                                label: modelData.label
                                kind: modelData.chosen ? ButtonKind.Primary : ButtonKind.Quiet
                                onClicked: SettingsView.click(modelData.id)
                            }
                        }
                    }
                    SettingText {
                        objectName: "agent-command-intro"
                        visible: !!(part.block && part.block.command)
                        width: agents.width
                        wrapMode: Text.Wrap
                        text: part.block && part.block.commandIntro ? part.block.commandIntro : ""
                        ink: 0.55
                    }
                    CodeBox {
                        objectName: "agent-command"
                        visible: !!(part.block && part.block.command)
                        text: part.block && part.block.command ? part.block.command : ""
                    }
                    Row {
                        visible: !!(part.block && part.block.add)
                        spacing: 8
                        ThemedButton {
                            name: part.block && part.block.add ? part.block.add.id : ""
                            label: part.block && part.block.add ? part.block.add.label : ""
                            kind: ButtonKind.Primary
                            onClicked: SettingsView.click("agent-add")
                        }
                        ThemedButton {
                            name: part.block && part.block.copyCommand ? part.block.copyCommand.id : ""
                            label: part.block && part.block.copyCommand ? part.block.copyCommand.label : ""
                            kind: ButtonKind.Secondary
                            onClicked: SettingsView.click("agent-copy-command")
                        }
                    }
                    SettingText {
                        width: agents.width
                        wrapMode: Text.Wrap
                        text: part.block ? part.block.configIntro : ""
                        ink: 0.55
                    }
                    CodeBox {
                        objectName: "agent-config"
                        text: part.block ? part.block.config : ""
                    }
                    Row {
                        spacing: 8
                        ThemedButton {
                            name: part.block ? part.block.copyConfig.id : ""
                            label: part.block ? part.block.copyConfig.label : ""
                            kind: ButtonKind.Secondary
                            onClicked: SettingsView.click("agent-copy-config")
                        }
                        ThemedButton {
                            name: part.block ? part.block.test.id : ""
                            label: part.block ? part.block.test.label : ""
                            kind: ButtonKind.Secondary
                            onClicked: SettingsView.click("agent-test")
                        }
                    }
                    SettingText {
                        objectName: "agent-status"
                        visible: !!(part.block && part.block.status)
                        width: agents.width
                        wrapMode: Text.Wrap
                        text: part.block && part.block.status ? part.block.status.sentence : ""
                        color: part.block && part.block.status && !part.block.status.ok ? Kit.colours.danger : Kit.colours.text
                    }
                    SettingText {
                        objectName: part.block ? part.block.docsId : ""
                        text: part.block ? part.block.docsText : ""
                        color: Kit.colours.accent_text
                        opacity: docs.containsMouse ? PageStyle.settings.agentsLink.hover.opacity : 1
                        MouseArea {
                            id: docs
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: SettingsView.click("agent-docs")
                        }
                    }
                }
            }
        }
    }
}
