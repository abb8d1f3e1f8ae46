// The focus rings of a shell control: shown only while the player moves
// through the window with Tab, gone at the next press.
import QtQuick
import Torvane.Kit

FocusRings {
    property color accent: Kit.colours.accent_text
    outer: accent
    inner: Kit.colours.background
    visible: shown
}
