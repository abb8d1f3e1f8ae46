// A settings row's title: in the flat look the kit's row title, Bricolage
// Grotesque 16 px in the text colour; in the glass look Geist 14 px.
import QtQuick
import Torvane.Kit

SettingText {
    property bool flat: !Kit.glass
    weight: 500
    font.family: flat ? "Bricolage Grotesque" : "Geist"
    size: flat ? 16 : 14
    color: flat ? Kit.colours.text : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
}
