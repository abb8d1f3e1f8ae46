// A world's data packs: the header with Add and the folder, the last
// add's or trash's outcome, and a card a pack with its two-click removal.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Column {
    id: panel
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    property var packs: ({})
    readonly property var cards: packs.cards || []
    objectName: "world-packs"
    // An open panel has its title; a world without one has none.
    visible: (packs.title || "") !== ""
    spacing: 8
    topPadding: 4
    bottomPadding: 12
    // The "caption" type style: 12 px on an 18 px line.
    component Caption: Text {
        font.family: "Geist"
        font.pixelSize: 12
        lineHeight: 18
        lineHeightMode: Text.FixedHeight
        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
        renderType: Text.NativeRendering
    }
    Row {
        spacing: 12
        // The kit's small label of the look, as typed; a flat theme's takes the secondary text colour.
        KitText {
            objectName: "world-packs-title"
            anchors.verticalCenter: parent.verticalCenter
            block: { Widgets.revision; return Widgets.microLabel(panel.packs.title || "") }
            color: Kit.glass && block.colour !== undefined ? block.colour : Kit.colours.text_secondary
            renderType: Text.NativeRendering
        }
        Repeater {
            model: panel.packs.header || []
            delegate: Component {
                ThemedButton {
                    required property var modelData
                    name: modelData.id
                    label: modelData.label
                    kind: modelData.kind
                    onClicked: HomeWorldsView.datapacksClick(modelData.id)
                }
            }
        }
    }
    Caption {
        objectName: "world-packs-notice"
        visible: (panel.packs.notice || "") !== "" && !panel.packs.noticeFailed
        width: panel.width
        wrapMode: Text.Wrap
        text: panel.packs.notice || ""
        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.7)
    }
    InfoBox {
        objectName: "world-packs-failure"
        visible: panel.packs.noticeFailed === true
        width: panel.width
        message: panel.packs.noticeFailed ? panel.packs.notice : ""
    }
    Caption {
        objectName: "world-packs-empty"
        visible: (panel.packs.emptyText || "") !== ""
        width: panel.width
        wrapMode: Text.Wrap
        text: panel.packs.emptyText || ""
    }
    Repeater {
        model: panel.cards
        delegate: Component {
            BlockCard {
                id: card
                required property var modelData
                required property int index
                objectName: "world-pack-" + index
                width: panel.width
                height: Math.max(cardText.implicitHeight, cardButtons.height) + 24
                Row {
                    x: 12
                    y: 12
                    spacing: 10
                    Icon {
                        width: 16
                        height: 16
                        source: "icons/glass/package-01.svg"
                        color: root.ink
                    }
                    Column {
                        id: cardText
                        width: card.width - 24 - 26 - cardButtons.width - 12
                        spacing: 2
                        // The "label" type style: 13 px on a 20 px line.
                        Text {
                            objectName: card.objectName + "-name"
                            width: parent.width
                            elide: Text.ElideRight
                            text: card.modelData.name
                            font.family: "Geist"
                            font.pixelSize: 13
                            lineHeight: 20
                            lineHeightMode: Text.FixedHeight
                            color: root.ink
                            renderType: Text.NativeRendering
                        }
                        Caption {
                            objectName: card.objectName + "-description"
                            visible: card.modelData.description !== ""
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: card.modelData.description
                        }
                        Caption {
                            objectName: card.objectName + "-caption"
                            visible: card.modelData.caption !== ""
                            text: card.modelData.caption
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.7)
                        }
                    }
                }
                Row {
                    id: cardButtons
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Repeater {
                        model: card.modelData.buttons
                        delegate: Component {
                            ThemedButton {
                                required property var modelData
                                name: modelData.id
                                label: modelData.label
                                kind: modelData.kind
                                onClicked: HomeWorldsView.datapacksClick(modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }
}
