// One run of text from a text description; `hovered` switches to its hover colour.
import QtQuick

Text {
    property var spec: ({})
    property bool hovered: false
    text: spec.text || ""
    font.family: spec.family ? spec.family : Qt.application.font.family
    font.pixelSize: spec.size > 0 ? spec.size : 14
    font.weight: spec.weight !== undefined ? spec.weight : Font.Normal
    lineHeightMode: spec.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: spec.lineHeight > 0 ? spec.lineHeight : 1.0
    // Qt gives the last line the font's own height; the box is whole lines.
    height: spec.lineHeight > 0 ? Math.max(lineCount, 1) * spec.lineHeight : implicitHeight
    color: hovered && spec.hoverColour !== undefined ? spec.hoverColour
           : (spec.colour !== undefined ? spec.colour : "white")
    elide: spec.oneLine ? Text.ElideRight : Text.ElideNone
    wrapMode: spec.oneLine ? Text.NoWrap : Text.Wrap
    maximumLineCount: spec.oneLine ? 1 : 1000
    verticalAlignment: Text.AlignVCenter
}
