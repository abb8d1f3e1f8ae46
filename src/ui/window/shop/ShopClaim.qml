// The founder set's claim: "Owned" once claimed, else its one button while
// the claim is open, and the last message beneath.
import QtQuick
import Torvane.Window
import "../shared/kit"

Column {
    id: claim
    property var claim: ({})
    spacing: 8

    ShopText {
        objectName: "shop-claim-owned"
        visible: (claim.claim.owned || "") !== ""
        text: claim.claim.owned || ""
        size: 15
        weight: 500
    }
    ThemedButton {
        visible: (claim.claim.button || "") !== ""
        name: visible ? "shop-claim" : ""
        label: claim.claim.button || ""
        kind: ButtonKind.Primary
        onClicked: ShopView.click("shop-claim")
    }
    ShopText {
        objectName: "shop-claim-message"
        visible: (claim.claim.message || "") !== ""
        text: claim.claim.message || ""
        size: 13
        ink: 0.6
    }
}
