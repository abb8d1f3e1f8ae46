// The Shop's body while no offer is open: the hero, then each section's
// title and its wrapping row of tiles, or that nothing is on sale.
import QtQuick
import Torvane.Kit

Column {
    id: listing
    readonly property var listingData: shopPage.page.listing || ({})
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
                font.family: "Bricolage Grotesque"
                size: 22
                weight: 600
            }
            Flow {
                width: listing.width
                spacing: 12
                Repeater {
                    model: modelData.tiles
                    ShopTile {
                        required property var modelData
                        tile: modelData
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
