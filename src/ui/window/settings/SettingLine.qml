// One settings row: the label and its description on the left, the control on
// the right (a switch, a button or nothing), and the status dot when given.
// In the flat look the row is a card of its own, the kit's setting row: the
// title in Bricolage Grotesque 16 px over the caption-sized muted description.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

FlatCard {
    id: line
    property string key: ""
    property string label: ""
    property string description: ""
    // -1: no dot; else the tone: 0 success, 1 accent, 2 neutral, 3 warning.
    property int tone: -1
    property bool isSwitch: false
    property bool on: false
    property string button: ""
    property string buttonLabel: ""
    property int buttonKind: 1
    signal clicked(string id)
    objectName: line.flat && line.key ? line.key + "-row" : ""

    Item {
        width: parent.width
        height: line.flat ? Math.max(texts.implicitHeight, control.height) : Math.max(44, texts.implicitHeight + 12)
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - control.width - 16
            spacing: 2
            SettingText {
                objectName: line.key ? line.key + "-label" : ""
                text: line.label
                weight: 500
                font.family: line.flat ? "Bricolage Grotesque" : "Geist"
                size: line.flat ? 16 : 14
                color: line.flat ? Kit.colours.text : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
            }
            Row {
                spacing: 6
                visible: line.description !== ""
                Rectangle {
                    visible: line.tone >= 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 7
                    height: 7
                    radius: 3.5
                    color: [Kit.colours.success, Kit.colours.accent_text, Kit.colours.text_muted, Kit.colours.warning][Math.max(0, line.tone)]
                }
                SettingText {
                    objectName: line.key ? line.key + "-text" : ""
                    width: texts.width - 13
                    wrapMode: Text.Wrap
                    text: line.description
                    size: line.flat ? 12 : 13
                    ink: 0.6
                    lineHeight: line.flat ? 18 : 1
                    lineHeightMode: line.flat ? Text.FixedHeight : Text.ProportionalHeight
                    color: line.flat ? Kit.colours.text_muted : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
                }
            }
        }
        Item {
            id: control
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: line.isSwitch ? toggle.width : line.button !== "" ? action.width : 0
            height: 36
            ThemedSwitch {
                id: toggle
                visible: line.isSwitch
                anchors.verticalCenter: parent.verticalCenter
                name: line.isSwitch ? line.key : ""
                on: line.on
                onClicked: line.clicked(line.key)
            }
            ThemedButton {
                id: action
                visible: !line.isSwitch && line.button !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: line.button
                label: line.buttonLabel
                kind: line.buttonKind
                onClicked: line.clicked(line.button)
            }
        }
    }
}
