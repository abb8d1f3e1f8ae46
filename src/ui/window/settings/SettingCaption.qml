// A settings row's description: in the flat look the caption style (12 px on
// an 18 px line, muted); in the glass look 13 px at 60 % ink.
import QtQuick
import Torvane.Kit

SettingText {
    property bool flat: !Kit.glass
    wrapMode: Text.Wrap
    size: flat ? 12 : 13
    ink: 0.6
    lineHeight: flat ? 18 : 1
    lineHeightMode: flat ? Text.FixedHeight : Text.ProportionalHeight
    color: flat ? Kit.colours.text_muted : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
}
