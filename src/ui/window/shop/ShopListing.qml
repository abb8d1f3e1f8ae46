// The Shop's body while no offer is open: the hero, then each section's
// title and its wrapping row of tiles, or that nothing is on sale.
import QtQuick
import Torvane.Kit
import Torvane.Window

Column {
    id: listing
    readonly property var listingData: ShopView.page.listing || ({})
    // The part of the listing in view, in its own coordinates.
    property real viewTop: 0
    property real viewBottom: 1e9
    spacing: 32

    ShopHero {
        visible: listing.listingData.hero !== undefined
        width: listing.width
        hero: listing.listingData.hero || ({})
    }
    Repeater {
        model: listing.listingData.sections || []
        Column {
            required property var modelData
            required property int index
            objectName: "shop-section-" + index
            width: listing.width
            spacing: 12
            ShopText {
                objectName: "shop-section-" + index + "-title"
                visible: modelData.title !== ""
                text: modelData.title
                font.family: "Bricolage Grotesque Heading"
                size: 22
                weight: 600
            }
            Flow {
                id: flow
                width: listing.width
                spacing: 12
                Repeater {
                    model: modelData.tiles
                    ShopTile {
                        required property var modelData
                        tile: modelData
                        // With room for the lift and the shadows.
                        readonly property real listingY: y + flow.y + flow.parent.y
                        drawn: listingY + height + 48 > listing.viewTop && listingY - 48 < listing.viewBottom
                    }
                }
            }
        }
    }
    ShopText {
        objectName: "shop-nothing"
        visible: listing.listingData.nothing !== undefined
        text: listing.listingData.nothing || ""
        ink: 0.7
    }
}
