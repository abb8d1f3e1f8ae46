// The Shop in both looks: the heading with the currency picker, then the
// sign-in prompt, the failure panel, the listing or the open offer's view.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../wardrobe"

Item {
    id: root
    objectName: "shop-page"
    readonly property var page: ShopView.page
    Component.onCompleted: ShopView.refresh()
    // Opening an offer, or going back, starts at the top.
    readonly property string shown: (page.state || "") + ":" + (page.item ? page.item.offer : "")
    onShownChanged: Qt.callLater(() => { scroller.contentY = 0 })

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: scroller.width
            spacing: 28
            // The flat page's top padding scrolls with the page.
            topPadding: Kit.glass ? 0 : 28

            // The heading, and the currencies at its bottom right.
            Item {
                objectName: "shop-header"
                width: column.width
                height: Math.max(heading.height, picker.height)
                ShopText {
                    id: heading
                    objectName: "shop-title"
                    anchors.bottom: parent.bottom
                    text: root.page.title || ""
                    font.family: Kit.glass ? "Bricolage Grotesque" : "Geist"
                    size: Kit.glass ? 32 : 24
                    weight: 600
                }
                Row {
                    id: picker
                    objectName: "shop-currencies"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    spacing: 4
                    Repeater {
                        model: root.page.currencies || []
                        ThemedButton {
                            required property var modelData
                            name: modelData.id
                            label: modelData.code
                            kind: modelData.chosen ? ButtonKind.Secondary : ButtonKind.Quiet
                            onClicked: ShopView.click(modelData.id)
                        }
                    }
                }
            }

            // Nobody plays with a Microsoft account.
            WardrobePanel {
                visible: root.page.state === "sign-in"
                width: column.width
                height: visible ? 84 : 0
                ShopText {
                    objectName: "shop-sign-in-text"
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
                    name: parent.visible ? "wardrobe-sign-in" : ""
                    label: root.page.signInLabel || ""
                    kind: ButtonKind.Primary
                    onClicked: ShopView.click("wardrobe-sign-in")
                }
            }

            // The load failed: the saved shop is not shown.
            WardrobePanel {
                visible: root.page.state === "failed"
                width: column.width
                height: visible ? retry.height + 32 : 0
                ShopText {
                    objectName: "shop-failed-text"
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.page.failedText || ""
                    ink: 0.7
                }
                ThemedButton {
                    id: retry
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: parent.visible ? "shop-retry" : ""
                    label: root.page.retryLabel || ""
                    kind: ButtonKind.Quiet
                    onClicked: ShopView.click("shop-retry")
                }
            }

            Loader {
                id: listingLoader
                objectName: "shop-listing-loader"
                width: column.width
                active: root.page.state === "listing"
                // An unloaded Loader keeps its last height: hidden, the column skips it.
                visible: active
                source: active ? "ShopListing.qml" : ""
                // The part of the listing in view: tiles beyond it draw nothing.
                Binding {
                    target: listingLoader.item
                    property: "viewTop"
                    value: scroller.contentY - listingLoader.y
                    when: listingLoader.item !== null
                }
                Binding {
                    target: listingLoader.item
                    property: "viewBottom"
                    value: scroller.contentY - listingLoader.y + scroller.height
                    when: listingLoader.item !== null
                }
            }
            Loader {
                width: column.width
                active: root.page.state === "item"
                visible: active
                source: active ? "ShopItemView.qml" : ""
            }
        }
    }
}
