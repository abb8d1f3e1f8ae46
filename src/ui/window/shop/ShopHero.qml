// The wide card featuring one set: its picture, name, number of items, price
// and Buy, over the violet backdrop and a warm-to-violet wash at 100 degrees.
// A click anywhere opens the set's item view.
import QtQuick
import QtQuick.Shapes
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: hero
    property var hero: ({})
    objectName: "shop-hero"
    height: 320

    ShopBackdrop {
        colour: "#6b4bff"
        strength: 0
        radius: 28
    }
    // The CSS angle's gradient line: through the centre, as long as the box
    // reaches along it.
    Shape {
        id: wash
        anchors.fill: parent
        readonly property real angle: 100 * Math.PI / 180
        readonly property real dx: Math.sin(angle)
        readonly property real dy: -Math.cos(angle)
        readonly property real reach: (Math.abs(width * dx) + Math.abs(height * dy)) / 2
        readonly property real r: 28
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: wash.width / 2 - wash.dx * wash.reach
                y1: wash.height / 2 - wash.dy * wash.reach
                x2: wash.width / 2 + wash.dx * wash.reach
                y2: wash.height / 2 + wash.dy * wash.reach
                GradientStop { position: 0; color: Qt.rgba(0xf2 / 255, 0xa1 / 255, 0x3b / 255, 0.38) }
                GradientStop { position: 1; color: Qt.rgba(0x6b / 255, 0x4b / 255, 0xff / 255, 0.34) }
            }
            startX: wash.r; startY: 0
            PathLine { x: wash.width - wash.r; y: 0 }
            PathArc { x: wash.width; y: wash.r; radiusX: wash.r; radiusY: wash.r }
            PathLine { x: wash.width; y: wash.height - wash.r }
            PathArc { x: wash.width - wash.r; y: wash.height; radiusX: wash.r; radiusY: wash.r }
            PathLine { x: wash.r; y: wash.height }
            PathArc { x: 0; y: wash.height - wash.r; radiusX: wash.r; radiusY: wash.r }
            PathLine { x: 0; y: wash.r }
            PathArc { x: wash.r; y: 0; radiusX: wash.r; radiusY: wash.r }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: ShopView.click("shop-hero")
    }
    Row {
        anchors.fill: parent
        ShopThumbnail {
            objectName: "shop-hero-picture"
            width: 560
            height: 320
            view: ShopView
            offer: hero.hero.offer || ""
            radius: 28
            corners: ShopThumbnail.TopLeft | ShopThumbnail.BottomLeft
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, hero.width - 560 - 36)
            spacing: 10
            ShopText {
                objectName: "shop-hero-title"
                width: parent.width
                wrapMode: Text.Wrap
                text: hero.hero.title || ""
                font.family: "Bricolage Grotesque Display"
                size: 40
                weight: 600
                lineHeightMode: Text.FixedHeight
                lineHeight: 44
            }
            ShopText {
                objectName: "shop-hero-count"
                text: hero.hero.count || ""
                size: 15
                weight: 500
                ink: 0.7
            }
            Item { width: 1; height: 0 }
            Row {
                spacing: 18
                ShopText {
                    objectName: "shop-hero-price"
                    anchors.verticalCenter: parent.verticalCenter
                    text: hero.hero.price || ""
                    size: 26
                    weight: 600
                }
                ThemedButton {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "shop-hero-buy"
                    label: hero.hero.buy || ""
                    kind: ButtonKind.Primary
                    onClicked: ShopView.click("shop-hero-buy")
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 28
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.12)
    }
}
