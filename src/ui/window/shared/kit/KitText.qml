// A text block of the kit: family, size, line height, weight and colour as the
// builder gave them; unset fields inherit.
import QtQuick

Text {
    property var block: ({})
    text: block.text || ""
    font.family: block.family || font.family
    font.pixelSize: block.size > 0 ? block.size : 14
    font.weight: block.weight > 0 ? block.weight : Font.Normal
    lineHeightMode: Text.FixedHeight
    lineHeight: block.lineHeight > 0 ? block.lineHeight : Math.round(font.pixelSize * 1.4)
    color: block.colour !== undefined && block.colour !== null ? block.colour : "white"
}
