// One settings row: the label and its description on the left, the control on
// the right (a switch, a button or nothing), and the status dot when given.
// In the flat look the row is a card of its own, the kit's setting row: the
// title in Bricolage Grotesque 16 px over the caption-sized muted description.
// In the glass look it is the kit's glass settings row: the label column at
// least 240 px wide and 40 px from the control, which wraps 12 px under the
// column when the row is too narrow for both.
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
    property int buttonKind: ButtonKind.Secondary
    // Controls of the row's own (several buttons, a label), in place of the one button.
    property alias controls: others.data
    signal clicked(string id)
    objectName: (line.flat || line.glassPadded) && line.key ? line.key + "-row" : ""
    glassRow: framed
    readonly property bool kitRow: line.glassPadded
    readonly property real gap: kitRow ? line.glass.box.gap : 16
    // The glass row's control under the label column, when the column would
    // be narrower than its least width beside it.
    readonly property bool wraps: kitRow && control.width > 0
                                  && body.width - control.width - gap < line.glass.labelColumn.minWidth

    Item {
        id: body
        width: parent.width
        height: line.wraps ? texts.implicitHeight + line.glass.box.rowGap + control.height
              : line.flat || line.kitRow ? Math.max(texts.implicitHeight, control.height)
              : Math.max(44, texts.implicitHeight + 12)
        Column {
            id: texts
            y: line.wraps ? 0 : (parent.height - implicitHeight) / 2
            width: line.wraps ? parent.width : parent.width - control.width - line.gap
            spacing: line.kitRow ? line.glass.labelColumn.gap : 2
            SettingTitle {
                objectName: line.key ? line.key + "-label" : ""
                flat: line.flat
                glassRow: line.kitRow
                width: line.kitRow ? parent.width : implicitWidth
                wrapMode: line.kitRow ? Text.Wrap : Text.NoWrap
                text: line.label
            }
            Row {
                spacing: 6
                visible: line.description !== ""
                Rectangle {
                    id: dot
                    visible: line.tone >= 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 7
                    height: 7
                    radius: 3.5
                    color: [Kit.colours.success, Kit.colours.accent_text, Kit.colours.text_muted, Kit.colours.warning][Math.max(0, line.tone)]
                }
                SettingCaption {
                    objectName: line.key ? line.key + "-text" : ""
                    flat: line.flat
                    glassRow: line.kitRow
                    readonly property real room: texts.width - (dot.visible ? 13 : 0)
                    width: line.kitRow ? Math.min(room, line.glass.descriptionBox.width) : texts.width - 13
                    text: line.description
                }
            }
        }
        Item {
            id: control
            x: line.wraps ? 0 : parent.width - width
            y: line.wraps ? texts.implicitHeight + line.glass.box.rowGap : (parent.height - height) / 2
            width: line.isSwitch ? toggle.width : line.button !== "" ? action.width : others.width
            height: line.kitRow ? (line.isSwitch ? toggle.height : line.button !== "" ? action.height : others.height) : 36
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
            Item {
                id: others
                visible: !line.isSwitch && line.button === ""
                anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width
                height: childrenRect.height
            }
        }
    }
}
