// Buying and gifting an offer: the supporter's amount stepper, Buy and Gift,
// the friend's name and Find or the friend found with Pay, the two notes and
// the status line. Buy and Pay take no click while a checkout or look-up runs.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: buy
    property var buy: ({})
    topPadding: 6
    spacing: 12

    Row {
        visible: (buy.buy.amount || "") !== ""
        spacing: 12
        ThemedButton {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.visible ? "shop-less" : ""
            label: "\u2212"
            kind: ButtonKind.Quiet
            onClicked: ShopView.click("shop-less")
        }
        ShopText {
            objectName: "shop-amount"
            anchors.verticalCenter: parent.verticalCenter
            text: buy.buy.amount || ""
            size: 24
            weight: 600
        }
        ThemedButton {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.visible ? "shop-more" : ""
            label: "+"
            kind: ButtonKind.Quiet
            onClicked: ShopView.click("shop-more")
        }
    }
    Row {
        spacing: 10
        ThemedButton {
            anchors.verticalCenter: parent.verticalCenter
            visible: buy.buy.buy === true
            name: visible ? "shop-buy" : ""
            label: buy.buy.buyLabel || ""
            kind: ButtonKind.Primary
            enabled: buy.buy.dimmed !== true
            opacity: enabled ? 1 : 0.5
            onClicked: ShopView.click("shop-buy")
        }
        ThemedButton {
            anchors.verticalCenter: parent.verticalCenter
            name: "shop-gift"
            label: buy.buy.giftLabel || ""
            kind: buy.buy.giftKind || ButtonKind.Quiet
            onClicked: ShopView.click("shop-gift")
        }
    }
    Column {
        visible: buy.buy.giftForm === true
        spacing: 10
        Row {
            visible: buy.buy.asksName === true
            spacing: 8
            LineField {
                objectName: "shop-gift-field"
                fieldId: FieldId.ShopGift
                width: 220
                anchors.verticalCenter: parent.verticalCenter
                placeholder: buy.buy.placeholder || ""
            }
            ThemedButton {
                anchors.verticalCenter: parent.verticalCenter
                name: parent.visible ? "shop-find" : ""
                label: buy.buy.findLabel || ""
                kind: ButtonKind.Secondary
                onClicked: ShopView.click("shop-find")
            }
        }
        Row {
            visible: (buy.buy.forFriend || "") !== ""
            spacing: 10
            ShopText {
                objectName: "shop-friend"
                anchors.verticalCenter: parent.verticalCenter
                text: buy.buy.forFriend || ""
                weight: 500
            }
            ThemedButton {
                anchors.verticalCenter: parent.verticalCenter
                name: parent.visible ? "shop-friend-change" : ""
                label: buy.buy.removeLabel || ""
                kind: ButtonKind.Quiet
                onClicked: ShopView.click("shop-friend-change")
            }
        }
        ThemedButton {
            visible: (buy.buy.pay || "") !== ""
            name: visible ? "shop-pay" : ""
            label: buy.buy.pay || ""
            kind: ButtonKind.Primary
            enabled: buy.buy.dimmed !== true
            opacity: enabled ? 1 : 0.5
            onClicked: ShopView.click("shop-pay")
        }
        ShopText {
            objectName: "shop-friend-owns"
            visible: (buy.buy.friendOwns || "") !== ""
            text: buy.buy.friendOwns || ""
            size: 13
            ink: 0.6
        }
    }
    ShopText {
        objectName: "shop-refund-note"
        width: buy.width
        wrapMode: Text.Wrap
        text: buy.buy.refund || ""
        size: 12
        ink: 0.6
    }
    ShopText {
        objectName: "shop-tax-note"
        visible: (buy.buy.tax || "") !== ""
        width: buy.width
        wrapMode: Text.Wrap
        text: buy.buy.tax || ""
        size: 12
        ink: 0.6
    }
    ShopText {
        objectName: "shop-status"
        visible: (buy.buy.status || "") !== ""
        width: buy.width
        wrapMode: Text.Wrap
        text: buy.buy.status || ""
        size: 13
        weight: 500
    }
}
