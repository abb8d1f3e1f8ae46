// One offer's card in the listing: its picture (or a name tag's plate at
// 1.6), its title on one line and its label. The hovered card rises 6 px
// inside its fixed outer box, with the slot's colour on its border and two
// soft shadows; a click opens the offer's item view. A card out of view
// draws nothing but keeps its named box, so it is still found and laid out.
import QtQuick
import Torvane.Kit
import Torvane.Window

Item {
    id: tile
    property var tile: ({})
    readonly property bool hovered: ShopView.hovered === (tile.tile.offer || "")
    readonly property color slotColour: tile.tile.colour || "#6b4bff"
    property bool drawn: true
    width: tile.tile.width || 0
    height: tile.tile.height || 0

    BoxShadow {
        visible: tile.hovered && tile.drawn
        x: -24
        y: body.y - 24
        width: tile.width + 48
        height: tile.height + 48
        margin: 24
        radius: 20
        shadows: [[0, 10, 15, -3, Qt.rgba(0, 0, 0, 0.1)], [0, 4, 6, -4, Qt.rgba(0, 0, 0, 0.1)]]
    }
    Item {
        id: body
        objectName: tile.tile.id || ""
        y: tile.hovered ? -6 : 0
        width: tile.width
        height: tile.height
        // Only a name tag's plate can run wider than its card; the picture keeps
        // to its own box. A clip costs each card its own batches of drawing.
        clip: tile.drawn && tile.tile.nameTag === true

        Item {
            anchors.fill: parent
            visible: tile.drawn
            ShopBackdrop {
                colour: tile.slotColour
                strength: tile.hovered ? 0.5 : 0.36
            }
            Item {
                id: picture
                width: tile.width
                height: tile.tile.pictureHeight || 0
                ShopThumbnail {
                    objectName: (tile.tile.id || "") + "-picture"
                    visible: tile.tile.nameTag !== true
                    anchors.centerIn: parent
                    width: parent.width
                    height: parent.height
                    view: ShopView
                    offer: tile.tile.nameTag === true ? "" : (tile.tile.offer || "")
                    radius: 20
                    corners: ShopThumbnail.TopLeft | ShopThumbnail.TopRight
                }
                ShopPlate {
                    objectName: (tile.tile.id || "") + "-plate"
                    visible: tile.tile.nameTag === true
                    anchors.centerIn: parent
                    plateScale: 1.6
                    plate: tile.tile.plate || ({})
                }
            }
            Column {
                x: 14
                anchors.top: picture.bottom
                width: tile.width - 28
                spacing: 2
                ShopText {
                    objectName: (tile.tile.id || "") + "-title"
                    width: parent.width
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: tile.tile.title || ""
                    size: 15
                    weight: 600
                }
                ShopText {
                    objectName: (tile.tile.id || "") + "-label"
                    width: parent.width
                    elide: Text.ElideRight
                    text: tile.tile.label || ""
                    ink: 0.7
                    weight: 500
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: "transparent"
                border.width: 1
                border.color: tile.hovered ? Qt.rgba(tile.slotColour.r, tile.slotColour.g, tile.slotColour.b, 0.9)
                                           : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.1)
            }
        }
    }
    // On the fixed outer box: the card rising under the pointer never leaves it.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onContainsMouseChanged: ShopView.hover(tile.tile.offer || "", containsMouse)
        onClicked: ShopView.click(tile.tile.id || "")
    }
}
