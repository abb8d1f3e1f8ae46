// A text block from a page's data: text, size, line height, family, weight, colour.
import QtQuick

Text {
    property var block: ({})
    text: block.text || ""
    font.pixelSize: block.size || 14
    font.family: block.family || "Geist"
    font.weight: block.weight || Font.Normal
    color: block.colour !== undefined ? block.colour : "white"
    lineHeightMode: Text.FixedHeight
    lineHeight: block.lineHeight || Math.round((block.size || 14) * 1.4)
    wrapMode: Text.WordWrap
}
