// The flat look's button: filled with the accent colour, plain on the field
// colour, or text only; inert (dimmed, no hand) while `enabled` is false.
import QtQuick
import Torvane.Kit
import Torvane.Window

MouseArea {
    id: button
    enum Style { Accent, Plain, TextOnly }
    property string label
    property int style: FlatButton.Accent
    property bool active: true
    property bool danger: false  // the label in the palette's danger colour
    property string icon: ""  // a 14 px icon after the label ("icons/close.svg")
    width: caption.implicitWidth + 28 + (icon !== "" ? 20 : 0)
    height: 34
    hoverEnabled: true
    opacity: active ? 1 : 0.4
    cursorShape: active ? Qt.PointingHandCursor : Qt.ArrowCursor
    signal activated()
    onClicked: if (active) activated()
    Rectangle {
        anchors.fill: parent
        radius: 8
        visible: button.style !== FlatButton.TextOnly
        color: button.style === FlatButton.Accent ? Kit.colours.accent_fill
                                  : (button.containsMouse && button.active ? Kit.colours.hover : Kit.colours.field)
        border.color: button.style === FlatButton.Accent ? "transparent" : Kit.colours.border
    }
    Text {
        id: caption
        objectName: button.objectName !== "" ? button.objectName + "-label" : ""
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: button.icon !== "" ? -10 : 0
        text: button.label
        font.family: "Geist"
        font.pixelSize: 13
        font.weight: Font.Medium
        color: button.style === FlatButton.Accent ? Kit.colours.on_accent : button.danger ? Kit.colours.danger : Kit.colours.text
        renderType: Text.NativeRendering
    }
    Icon {
        objectName: button.objectName !== "" && button.icon !== "" ? button.objectName + "-icon" : ""
        visible: button.icon !== ""
        anchors.left: caption.right
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: button.icon
        color: caption.color
    }
}
