// One run of text from a text description; `hovered` switches to its hover colour.
import QtQuick

Text {
    property var widget: ({})
    property bool hovered: false
    text: widget.text || ""
    font.family: widget.family ? widget.family : Qt.application.font.family
    font.pixelSize: widget.size > 0 ? widget.size : 14
    font.weight: widget.weight !== undefined ? widget.weight : Font.Normal
    lineHeightMode: widget.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: widget.lineHeight > 0 ? widget.lineHeight : 1.0
    // Qt gives the last line the font's own height; the box is whole lines.
    height: widget.lineHeight > 0 ? Math.max(lineCount, 1) * widget.lineHeight : implicitHeight
    color: hovered && widget.hoverColour !== undefined ? widget.hoverColour
           : (widget.colour !== undefined ? widget.colour : "white")
    elide: widget.oneLine ? Text.ElideRight : Text.ElideNone
    wrapMode: widget.oneLine ? Text.NoWrap : Text.Wrap
    maximumLineCount: widget.oneLine ? 1 : 1000
    verticalAlignment: Text.AlignVCenter
}
