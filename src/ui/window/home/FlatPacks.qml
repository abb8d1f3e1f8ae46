// The flat look's Packs tab (Add pack… and Open folder beside the strip): the last action's
// outcome, the running game's note, and a card of resource packs and one of
// shader packs, each pack on a card of its own with its switch and its
// two-click move to the trash. Files dropped on the tab are added as packs.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: root
    // The glass look draws the same tab as rows (PacksPanel).
    readonly property var tab: visible ? PacksView.tab : ({})
    readonly property color ink: Kit.colours.text
    spacing: 8

    // The "caption" type style: 12 px on an 18 px line.
    component Caption: Text {
        font.family: "Geist"
        font.pixelSize: 12
        lineHeight: 18
        lineHeightMode: Text.FixedHeight
        color: Kit.colours.text_muted
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }

    Item {
        width: root.width
        height: zone.height
        // The drop zone: its border and fill light up while files are dragged over it.
        Rectangle {
            objectName: "packs-zone"
            x: -4
            width: parent.width + 8
            height: parent.height
            readonly property var look: PageStyle.homeTabs.flatPacksZone.fileDragOver
            color: drop.containsDrag ? look.background : "transparent"
            border.width: 2
            border.color: drop.containsDrag ? look.border : "transparent"
        }
        // Inside the zone's 2 px border and 2 px padding on every side; its
        // sides stand 4 px out from the tab's content.
        Column {
            id: zone
            objectName: "packs"
            width: parent.width
            spacing: 8
            topPadding: 4
            bottomPadding: 4
            CaptionChip {
                objectName: "packs-notice"
                visible: (root.tab.notice || "") !== "" && !root.tab.noticeFailed
                text: visible ? root.tab.notice : ""
            }
            InfoBox {
                objectName: "packs-failure"
                visible: root.tab.noticeFailed === true
                width: zone.width
                message: visible ? root.tab.notice : ""
            }
            BlockCard {
                objectName: "packs-running"
                visible: (root.tab.running || "") !== ""
                width: zone.width
                height: runningText.implicitHeight + 16
                Caption {
                    id: runningText
                    objectName: "packs-running-text"
                    x: 12
                    y: 8
                    width: parent.width - 24
                    text: root.tab.running || ""
                }
            }
            Repeater {
                model: root.tab.sections || []
                delegate: Component {
                    Item {
                        id: section
                        required property var modelData
                        required property int index
                        width: zone.width
                        height: sectionCard.height + sectionCard.y
                        BlockCard {
                            id: sectionCard
                            objectName: section.modelData.id
                            y: section.index === 0 ? 4 : 8
                            width: section.width
                            height: sectionColumn.implicitHeight + 16
                            Column {
                                id: sectionColumn
                                x: 12
                                y: 8
                                width: parent.width - 24
                                spacing: 4
                                // The kit's small label, in the muted text colour.
                                KitText {
                                    objectName: section.modelData.id + "-title"
                                    block: { Widgets.revision; return Widgets.microLabel(section.modelData.title) }
                                    color: Kit.colours.text_muted
                                    renderType: Text.NativeRendering
                                }
                                Caption {
                                    objectName: section.modelData.id + "-empty"
                                    visible: section.modelData.emptyText !== ""
                                    width: parent.width
                                    text: section.modelData.emptyText
                                }
                                Repeater {
                                    model: section.modelData.cards
                                    delegate: Component {
                                        PackCard {
                                            width: sectionColumn.width
                                            kind: section.index === 0 ? "resource" : "shader"
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        // The whole zone takes the drop, its border and padding too.
        DropArea {
            id: drop
            objectName: "packs-drop"
            x: -4
            width: parent.width + 8
            height: parent.height
            // Files from the system only, not the window's own dragged items.
            keys: ["text/uri-list"]
            onDropped: (event) => {
                PacksView.filesChosen(event.urls);
                event.accept();
            }
        }
    }

    // One pack: its picture or icon, title and subtitle, then its switch and
    // Remove, or the question with Keep and Move to trash.
    component PackCard: BlockCard {
        id: card
        required property var modelData
        required property int index
        property string kind
        objectName: "pack-" + kind + "-" + index
        height: Math.max(40, cardText.implicitHeight, controls.height) + 16
        Item {
            id: iconBox
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            Image {
                objectName: card.objectName + "-picture"
                anchors.centerIn: parent
                visible: card.modelData.image !== ""
                width: 36
                height: 36
                source: card.modelData.image
                fillMode: Image.PreserveAspectFit
                smooth: false
            }
            Icon {
                anchors.centerIn: parent
                visible: card.modelData.icon !== ""
                width: 18
                height: 18
                source: card.modelData.icon
                color: Kit.colours.text_muted
            }
        }
        Column {
            id: cardText
            x: iconBox.x + iconBox.width + 14
            anchors.verticalCenter: parent.verticalCenter
            width: controls.x - x - 14
            spacing: 2
            Text {
                objectName: card.objectName + "-title"
                width: parent.width
                elide: Text.ElideRight
                text: card.modelData.title
                font.family: "Bricolage Grotesque Display"
                font.pixelSize: 14
                font.weight: Font.Medium
                color: card.modelData.titleOn ? root.ink : Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
            Caption {
                objectName: card.objectName + "-subtitle"
                width: parent.width
                text: card.modelData.subtitle
            }
        }
        Row {
            id: controls
            x: card.width - width - 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Caption {
                objectName: card.objectName + "-question"
                visible: card.modelData.caption !== ""
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.NoWrap
                text: card.modelData.caption
            }
            Repeater {
                model: card.modelData.controls
                delegate: Component {
                    Item {
                        required property var modelData
                        required property int index
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        width: index === 0 && card.modelData.caption === "" ? toggle.width : button.width
                        height: index === 0 && card.modelData.caption === "" ? toggle.height : button.height
                        opacity: modelData.dimmed ? 0.4 : 1
                        // The first control is the switch, unless the question shows.
                        ThemedSwitch {
                            id: toggle
                            visible: parent.index === 0 && card.modelData.caption === ""
                            name: visible ? parent.modelData.id : ""
                            on: card.modelData.switchOn
                            onClicked: if (!parent.modelData.dimmed) PacksView.click(parent.modelData.id)
                        }
                        ThemedButton {
                            id: button
                            visible: !toggle.visible
                            name: visible ? parent.modelData.id : ""
                            label: parent.modelData.label
                            kind: parent.modelData.kind
                            onClicked: if (!parent.modelData.dimmed) PacksView.click(parent.modelData.id)
                        }
                    }
                }
            }
        }
    }
}
