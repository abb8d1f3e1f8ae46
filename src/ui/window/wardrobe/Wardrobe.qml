// The Wardrobe in both looks: the heading with "Get more cosmetics", the
// sign-in prompt or the one notice, then the slots, the viewer with the name
// tag and the items of the chosen slot, the game's switches, the purchases and
// the short confirmation pill.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: root
    objectName: "wardrobe-page"
    readonly property var page: WardrobeView.page
    Component.onCompleted: WardrobeView.refresh()

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds

        // Every panel's background, beneath all of the page's content.
        Item {
            id: backs
            width: column.width
            height: column.height
        }

        Column {
            id: column
            width: scroller.width
            spacing: 24
            // The flat page's top padding scrolls with the page.
            topPadding: Kit.glass ? 0 : 28

            // The heading, and the shop button beside it.
            Item {
                width: column.width
                height: Math.max(heading.height, shop.visible ? shop.height + shop.y : 0)
                ThemedPageHeading {
                    id: heading
                    width: column.width - (shop.visible ? shop.width + 24 : 0)
                    name: "wardrobe-heading"
                    titleName: "wardrobe-title"
                    subtitleName: "wardrobe-subtitle"
                    title: root.page.title || ""
                    subtitle: root.page.subtitle || ""
                }
                ThemedButton {
                    id: shop
                    anchors.right: parent.right
                    y: Kit.glass ? 31 : 4
                    visible: root.page.shopButton === true
                    name: "wardrobe-shop"
                    label: root.page.shopLabel || ""
                    kind: ButtonKind.Secondary
                    onClicked: WardrobeView.click("wardrobe-shop")
                }
            }

            // Nobody plays with a Microsoft account.
            WardrobePanel {
                under: backs
                visible: root.page.signIn === true
                width: column.width
                height: visible ? 84 : 0
                WardrobeText {
                    objectName: "wardrobe-sign-in-text"
                    x: 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.page.signInText || ""
                    size: 15
                    weight: 500
                }
                ThemedButton {
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    name: "wardrobe-sign-in"
                    label: root.page.signInLabel || ""
                    kind: ButtonKind.Primary
                    onClicked: WardrobeView.click("wardrobe-sign-in")
                }
            }

            WardrobeNotice {
                id: noticePanel
                under: backs
                objectName: "wardrobe-notice"
                readonly property var n: root.page.notice || ({})
                visible: root.page.signIn !== true && (n.kind || 0) !== 0
                width: column.width
                text: n.text || ""
                ThemedButton {
                    visible: noticePanel.n.claim === true
                    name: visible ? "wardrobe-claim" : ""
                    label: root.page.claimLabel || ""
                    kind: ButtonKind.Primary
                    enabled: noticePanel.n.claimDimmed !== true
                    opacity: enabled ? 1 : 0.4
                    onClicked: WardrobeView.click("wardrobe-claim")
                }
                ThemedButton {
                    visible: noticePanel.n.shopEmpty === true
                    name: visible ? "wardrobe-shop-empty" : ""
                    label: root.page.shopLabel || ""
                    kind: ButtonKind.Secondary
                    onClicked: WardrobeView.click("wardrobe-shop-empty")
                }
                ThemedButton {
                    visible: noticePanel.n.retry === true
                    name: visible ? "wardrobe-retry" : ""
                    label: root.page.retryLabel || ""
                    kind: ButtonKind.Secondary
                    enabled: noticePanel.n.retryDimmed !== true
                    opacity: enabled ? 1 : 0.4
                    onClicked: WardrobeView.click("wardrobe-retry")
                }
                ThemedButton {
                    visible: noticePanel.n.details === true
                    name: visible ? "wardrobe-details" : ""
                    label: root.page.detailsLabel || ""
                    kind: ButtonKind.Quiet
                    onClicked: WardrobeView.click("wardrobe-details")
                }
            }

            // Until the wardrobe knows what the player owns: placeholder bars.
            Row {
                objectName: "wardrobe-skeleton"
                visible: root.page.opened === true && root.page.skeleton === true
                width: column.width
                spacing: 16
                Column {
                    width: 260
                    spacing: 8
                    Repeater {
                        model: 8
                        Rectangle {
                            width: 260
                            height: 52
                            radius: 12
                            color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.06)
                        }
                    }
                }
                Rectangle {
                    width: column.width - 276
                    height: 410
                    radius: 12
                    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.06)
                }
            }

            // The slots, the viewer and the chosen slot's items.
            Row {
                id: main
                visible: root.page.opened === true && root.page.skeleton !== true && root.page.signIn !== true
                width: column.width
                height: visible ? Math.max(slotList.height, viewerColumn.height, items.height) : 0
                spacing: 16

                WardrobePanel {
                    id: slotList
                    under: backs
                    width: 240
                    height: slotRows.height + 16
                    Column {
                        id: slotRows
                        x: 8
                        y: 8
                        width: 224
                        spacing: 4
                        Repeater {
                            model: root.page.slots || []
                            Rectangle {
                                required property var modelData
                                objectName: modelData.id
                                width: 224
                                height: slotText.height + 16
                                radius: 12
                                color: modelData.selected ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.12)
                                       : slotMouse.containsMouse ? PageStyle.wardrobe.slot.hover.background
                                       : "transparent"
                                Column {
                                    id: slotText
                                    x: 12
                                    y: 8
                                    width: 200
                                    WardrobeText { objectName: modelData.id + "-label"; text: modelData.label; weight: 500 }
                                    WardrobeText { objectName: modelData.id + "-detail"; width: 200; elide: Text.ElideRight; text: modelData.detail; size: 12; ink: 0.6 }
                                }
                                MouseArea {
                                    id: slotMouse
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: WardrobeView.click(modelData.id)
                                }
                            }
                        }
                    }
                }

                WardrobePanel {
                    id: viewerColumn
                    objectName: "wardrobe-viewer-column"
                    under: backs
                    width: Math.max(240, main.width - slotList.width - items.width - 32)
                    height: viewerBody.height + 40
                    Column {
                        id: viewerBody
                        y: 20
                        width: parent.width
                        spacing: 10
                        // The name tag as other players see it.
                        Rectangle {
                            objectName: "wardrobe-name-tag"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: tagRow.width + 16
                            height: tagRow.height + 6 + (root.page.tagMark === true ? 2 : 0)
                            color: "#66000000"
                            Row {
                                id: tagRow
                                x: 8
                                y: 3
                                spacing: 6
                                CosmeticsMark {
                                    objectName: "wardrobe-game-mark"
                                    visible: root.page.listed === true
                                    width: 16
                                    height: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    objectName: "wardrobe-name"
                                    textFormat: Text.PlainText
                                    text: root.page.name || ""
                                    font.family: "Geist Mono"
                                    font.pixelSize: 13
                                    color: "white"
                                    renderType: Text.NativeRendering
                                }
                                // The worn name tag's own mark.
                                CosmeticsMark {
                                    objectName: "wardrobe-tag-mark"
                                    visible: root.page.tagMark === true
                                    width: 16
                                    height: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    Component.onCompleted: WardrobeView.setNameTagMark(this)
                                }
                            }
                            // ... and its colour along the tag's bottom.
                            Rectangle {
                                objectName: "wardrobe-tag-line"
                                visible: root.page.tagMark === true
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 2
                                color: root.page.tagLine || "transparent"
                            }
                        }
                        CosmeticsViewer {
                            id: viewer
                            objectName: "wardrobe-viewer"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 240
                            height: 330
                            Component.onCompleted: WardrobeView.setViewer(viewer)
                        }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 12
                            // Wraps rather than running past the panel's padding when the column is narrow.
                            WardrobeText {
                                objectName: "wardrobe-hint"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, viewerBody.width - 40 - resetView.width - 12)
                                wrapMode: Text.Wrap
                                text: root.page.hint || ""
                                size: 12
                                ink: 0.6
                            }
                            ThemedButton {
                                id: resetView
                                name: "wardrobe-reset"
                                label: root.page.resetLabel || ""
                                kind: ButtonKind.Quiet
                                onClicked: WardrobeView.click("wardrobe-reset")
                            }
                        }
                    }
                }

                WardrobePanel {
                    id: items
                    under: backs
                    width: 312
                    height: itemsBody.height + 32
                    Column {
                        id: itemsBody
                        x: 16
                        y: 16
                        width: 280
                        spacing: 12
                        WardrobeText { text: root.page.itemsTitle || ""; size: 16; weight: 600 }
                        Flow {
                            width: 280
                            spacing: 8
                            Repeater {
                                model: root.page.cards || []
                                Item {
                                    id: card
                                    required property var modelData
                                    objectName: modelData.id
                                    width: 136
                                    height: cardText.height + 24
                                    // Tab reaches every card; Space or Return wears it, as a click does.
                                    activeFocusOnTab: true
                                    Keys.onSpacePressed: WardrobeView.click(modelData.id)
                                    Keys.onReturnPressed: WardrobeView.click(modelData.id)
                                    FocusRings {
                                        objectName: card.modelData.id + "-focus"
                                        outer: Qt.rgba(Kit.colours.accent_text.r, Kit.colours.accent_text.g, Kit.colours.accent_text.b, 0.35)
                                        inner: Kit.colours.accent_text
                                        radius: Kit.glass ? 14 : 0
                                    }
                                    WardrobeBack {
                                        of: card
                                        under: backs
                                        Rectangle {
                                            anchors.fill: parent
                                            radius: Kit.glass ? 14 : 0
                                            color: !card.modelData.selected && cardMouse.containsMouse
                                                   ? PageStyle.wardrobe.card.hover.background
                                                   : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.045)
                                            border.width: card.modelData.selected ? 2 : 1
                                            border.color: card.modelData.selected ? Kit.colours.accent_text
                                                          : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.1)
                                        }
                                    }
                                    Column {
                                        id: cardText
                                        x: 12
                                        y: 12
                                        width: 112
                                        spacing: 2
                                        WardrobeText { objectName: modelData.id + "-title"; width: 112; elide: Text.ElideRight; text: modelData.title; weight: 500 }
                                        WardrobeText { objectName: modelData.id + "-subtitle"; width: 112; elide: Text.ElideRight; text: modelData.subtitle; size: 12; ink: 0.6 }
                                    }
                                    MouseArea {
                                        id: cardMouse
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        cursorShape: Qt.PointingHandCursor
                                        onContainsMouseChanged: WardrobeView.hover(modelData.id, containsMouse)
                                        onClicked: WardrobeView.click(modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // The game's switches.
            WardrobePanel {
                under: backs
                visible: main.visible
                width: column.width
                height: visible ? switchFlow.height + 32 : 0
                Flow {
                    id: switchFlow
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 24
                    Repeater {
                        model: root.page.switches || []
                        Item {
                            required property var modelData
                            objectName: modelData.id
                            width: Math.max(260, (switchFlow.width - 48) / 3)
                            height: Math.max(switchWidget.height, switchText.height)
                            ThemedSwitch {
                                id: switchWidget
                                anchors.verticalCenter: parent.verticalCenter
                                name: modelData.id + "-switch"
                                on: modelData.on === true
                            }
                            Column {
                                id: switchText
                                x: switchWidget.width + 12
                                width: parent.width - x
                                WardrobeText { width: parent.width; wrapMode: Text.Wrap; text: modelData.title; weight: 500 }
                                WardrobeText { width: parent.width; wrapMode: Text.Wrap; text: modelData.detail; size: 12; ink: 0.6 }
                            }
                            // A press anywhere on the row, the switch included, toggles it.
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: WardrobeView.click(modelData.id)
                            }
                        }
                    }
                }
            }

            // The player's orders.
            WardrobePanel {
                under: backs
                visible: main.visible && (root.page.purchases || []).length > 0
                width: column.width
                height: visible ? purchaseRows.height + 48 : 0
                Column {
                    id: purchaseRows
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 10
                    WardrobeText { text: root.page.purchasesTitle || ""; size: 17; weight: 600 }
                    // One order a row: when, what, its price, how it stands and its number.
                    Repeater {
                        model: root.page.purchases || []
                        Rectangle {
                            id: purchase
                            required property var modelData
                            required property int index
                            objectName: "wardrobe-purchase-" + index
                            width: purchaseRows.width
                            height: purchaseLine.height + 20
                            color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.06)
                            Row {
                                id: purchaseLine
                                x: 12
                                y: 10
                                width: parent.width - 24
                                spacing: 12
                                WardrobeText {
                                    id: purchaseDate
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: purchase.modelData.date
                                    size: 13
                                    ink: 0.6
                                }
                                // The name takes the width the others leave.
                                WardrobeText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.max(0, purchaseLine.width - purchaseDate.width - purchasePrice.width
                                                    - purchaseStatus.width - purchaseOrder.width - 4 * purchaseLine.spacing)
                                    elide: Text.ElideRight
                                    text: purchase.modelData.name
                                    weight: 500
                                }
                                WardrobeText {
                                    id: purchasePrice
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: purchase.modelData.price
                                    ink: 0.7
                                }
                                Rectangle {
                                    id: purchaseStatus
                                    readonly property var pill: purchase.modelData.status
                                    objectName: "wardrobe-purchase-" + purchase.index + "-status"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: statusText.implicitWidth + 2 * pill.paddingX
                                    height: pill.height
                                    radius: pill.radius
                                    color: pill.fill
                                    border.width: pill.borderWidth
                                    border.color: pill.border
                                    WardrobeText {
                                        id: statusText
                                        objectName: "wardrobe-purchase-" + purchase.index + "-status-text"
                                        anchors.centerIn: parent
                                        text: purchaseStatus.pill.label
                                        size: purchaseStatus.pill.size
                                        weight: purchaseStatus.pill.weight
                                        color: purchaseStatus.pill.text
                                    }
                                }
                                WardrobeText {
                                    id: purchaseOrder
                                    objectName: "wardrobe-purchase-" + purchase.index + "-order"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: purchase.modelData.order
                                    size: 12
                                    ink: 0.6
                                }
                            }
                        }
                    }
                }
            }

            // The last change's confirmation, for four seconds.
            Item {
                visible: (root.page.pill || "") !== ""
                width: column.width
                height: visible ? pill.height : 0
                WardrobePanel {
                    id: pill
                    under: backs
                    objectName: "wardrobe-pill"
                    kind: GlassLayer.Strong
                    radius: 16
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: pillText.implicitWidth + 32
                    height: pillText.implicitHeight + 24
                    WardrobeText {
                        id: pillText
                        objectName: "wardrobe-pill-text"
                        anchors.centerIn: parent
                        text: root.page.pill || ""
                        size: 13
                    }
                }
            }
        }
    }
}
