// The error line under a home list's header, in the danger colour.
import QtQuick
import Torvane.Kit

Text {
    property string message: ""
    visible: message !== ""
    leftPadding: 12
    rightPadding: 12
    bottomPadding: 8
    wrapMode: Text.Wrap
    text: message
    font.family: "Geist"
    font.pixelSize: 13
    font.weight: Font.Normal
    color: Kit.colours.danger
    renderType: Text.NativeRendering
}
