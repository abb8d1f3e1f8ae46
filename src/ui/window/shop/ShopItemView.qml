// An open offer: the back button, then the preview card (the name tag plate,
// the viewer wearing the offer, Reset view) beside the offer's title, label
// and line, its buying or claim controls and, for a set, its items' cards.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: view
    readonly property var item: ShopView.page.item || ({})
    readonly property color colour: view.item.colour || "#6b4bff"
    spacing: 12

    ThemedButton {
        name: "shop-back"
        label: view.item.back || ""
        kind: ButtonKind.Quiet
        onClicked: ShopView.click("shop-back")
    }
    Row {
        width: view.width
        spacing: 32
        Item {
            id: card
            objectName: "shop-card"
            width: cardColumn.width + 40
            height: cardColumn.height + 40
            clip: true
            ShopBackdrop { colour: view.colour; strength: 0.36; radius: 28 }
            Column {
                id: cardColumn
                x: 20
                y: 20
                spacing: 10
                ShopPlate {
                    objectName: "shop-plate"
                    anchors.horizontalCenter: parent.horizontalCenter
                    plate: view.item.plate || ({})
                }
                CosmeticsViewer {
                    id: viewer
                    objectName: "wardrobe-viewer"
                    width: 360
                    height: 470
                    Component.onCompleted: ShopView.setViewer(viewer)
                }
                ThemedButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "shop-reset"
                    label: view.item.reset || ""
                    kind: ButtonKind.Quiet
                    onClicked: ShopView.click("shop-reset")
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 28
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.1)
            }
        }
        Column {
            width: Math.max(0, view.width - card.width - 32)
            spacing: 14
            ShopText {
                objectName: "shop-item-title"
                width: parent.width
                wrapMode: Text.Wrap
                text: view.item.title || ""
                font.family: "Bricolage Grotesque Display"
                size: 38
                weight: 600
                lineHeightMode: Text.FixedHeight
                lineHeight: 42
            }
            ShopText {
                objectName: "shop-item-label"
                visible: (view.item.label || "") !== ""
                text: view.item.label || ""
                size: 24
                weight: 600
            }
            ShopText {
                objectName: "shop-item-line"
                visible: (view.item.line || "") !== ""
                width: Math.min(parent.width, 460)
                wrapMode: Text.Wrap
                text: view.item.line || ""
                ink: 0.7
                lineHeightMode: Text.FixedHeight
                lineHeight: 21
            }
            ShopBuy {
                visible: view.item.buy !== undefined
                width: parent.width
                buy: view.item.buy || ({})
            }
            ShopClaim {
                visible: view.item.claim !== undefined
                claim: view.item.claim || ({})
            }
            // A set's items, small and without clicks.
            Flow {
                objectName: "shop-contents"
                visible: (view.item.contents || []).length > 0
                width: Math.min(parent.width, 560)
                topPadding: 8
                spacing: 8
                Repeater {
                    model: view.item.contents || []
                    Item {
                        required property var modelData
                        objectName: "shop-content-" + modelData.id
                        width: 104
                        height: 132
                        clip: true
                        ShopBackdrop { colour: modelData.colour; strength: 0.3; radius: 14 }
                        Item {
                            id: small
                            width: 104
                            height: 92
                            ShopThumbnail {
                                visible: modelData.nameTag !== true
                                anchors.fill: parent
                                view: ShopView
                                offer: modelData.nameTag === true ? "" : modelData.id
                                radius: 14
                                corners: ShopThumbnail.TopLeft | ShopThumbnail.TopRight
                            }
                            ShopPlate {
                                visible: modelData.nameTag === true
                                anchors.centerIn: parent
                                plateScale: 0.8
                                plate: modelData.plate
                            }
                        }
                        ShopText {
                            x: 8
                            anchors.top: small.bottom
                            width: 88
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: modelData.title
                            size: 11
                            weight: 500
                            ink: 0.7
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 14
                            color: "transparent"
                            border.width: 1
                            border.color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.08)
                        }
                    }
                }
            }
        }
    }
}
