// A settings row's title: in the flat look the kit's row title, Bricolage
// Grotesque 16 px in the text colour; in the glass look Geist 14 px, or, for
// a row drawn as the kit's glass settings row, that row's title (15 px,
// weight 600, on a 21 px line).
import QtQuick
import Torvane.Kit
import Torvane.Window

SettingText {
    property bool flat: !Kit.glass
    property bool glassRow: false
    readonly property var kitTitle: { Themed.revision; return glassRow && !flat ? Widgets.settingRow("", false, false).title : null }
    weight: kitTitle ? kitTitle.weight : 500
    font.family: flat ? "Bricolage Grotesque" : "Geist"
    size: flat ? 16 : kitTitle ? kitTitle.size : 14
    lineHeight: kitTitle ? kitTitle.lineHeight : 1
    lineHeightMode: kitTitle ? Text.FixedHeight : Text.ProportionalHeight
    // Whole lines: Qt gives the last line the font's own height.
    height: kitTitle ? Math.max(lineCount, 1) * lineHeight : implicitHeight
    color: flat ? Kit.colours.text : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
}
