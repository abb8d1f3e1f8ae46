// The glass create dialog's text: Geist 14 in the dialog's ink (`ink`, a
// function of the alpha) at `alpha`, wrapped.
import QtQuick

Text {
    property var ink: function (a) { return "white" }
    property real alpha: 1
    font.family: "Geist"
    font.pixelSize: 14
    color: ink(alpha)
    wrapMode: Text.Wrap
    renderType: Text.NativeRendering
}
