// The partner's discount code as a chip: the code, a dot and the offer, in
// the partner's colours.
import QtQuick
import Torvane.Kit
import Torvane.Window

Rectangle {
    property int size: 12
    radius: Kit.glass ? 6 : 0
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(0x5D / 255, 0xD4 / 255, 0xFB / 255, 0.7)
    Row {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 20)
        spacing: 6
        Text {
            text: "NTJFQXQ92"
            font.family: "Geist Mono"
            font.pixelSize: size
            font.weight: Font.DemiBold
            color: "#F1F5F9"
            renderType: Text.NativeRendering
        }
        Text {
            text: "\u00B7"
            font.family: "Geist Mono"
            font.pixelSize: size
            color: "#9AA6B2"
            renderType: Text.NativeRendering
        }
        Text {
            text: ShellView.translated("15% off")
            font.family: "Geist Mono"
            font.pixelSize: size
            color: "#5DD4FB"
            renderType: Text.NativeRendering
        }
    }
}
