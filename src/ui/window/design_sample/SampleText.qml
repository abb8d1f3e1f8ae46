// One text of the design sample page in its style (family, weight, size, line height, colour).
import QtQuick

Text {
    property var look: ({})
    text: look.text || ""
    color: look.colour || "transparent"
    font.family: look.family || ""
    // A weight of 0 inherits the regular one.
    font.weight: look.weight || Font.Normal
    font.pixelSize: look.size || 12
    lineHeightMode: look.lineHeight ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: look.lineHeight || 1
}
