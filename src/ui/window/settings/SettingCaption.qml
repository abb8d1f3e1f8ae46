// A settings row's description: in the flat look the caption style (12 px on
// an 18 px line, muted); in the glass look 13 px at 60 % ink, on the kit's
// 19.5 px line for a row drawn as the kit's glass settings row.
import QtQuick
import Torvane.Kit
import Torvane.Window

SettingText {
    property bool flat: !Kit.glass
    property bool glassRow: false
    readonly property var kitText: { Themed.revision; return glassRow && !flat ? Widgets.settingRow("", true, false).description : null }
    wrapMode: Text.Wrap
    size: flat ? 12 : kitText ? kitText.size : 13
    ink: 0.6
    lineHeight: flat ? 18 : kitText ? kitText.lineHeight : 1
    lineHeightMode: flat || kitText ? Text.FixedHeight : Text.ProportionalHeight
    // Whole lines: Qt gives the last line the font's own height.
    height: kitText ? Math.max(lineCount, 1) * lineHeight : implicitHeight
    color: flat ? Kit.colours.text_muted : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
}
