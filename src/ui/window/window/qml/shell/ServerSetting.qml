// One row of a hosted server's settings: its label and description, and its
// control (a field with Save, a choice, a stepper or a switch). The rows stay
// put while the page's data changes, so a field keeps its focus and text.
import QtQuick
import Torvane.Kit

Rectangle {
    id: setting
    property var row: ({})
    readonly property int control: row.control === undefined ? -1 : row.control
    visible: row.label !== undefined
    width: parent ? parent.width : 0
    height: visible ? Math.max(words.implicitHeight, 34) + 24 : 0
    color: "transparent"
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Kit.colours.border
    }
    Column {
        id: words
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - controls.width - 24
        spacing: 4
        Text {
            text: setting.row.label || ""
            font.family: "Geist"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        Text {
            objectName: (setting.row.key || "") + "-description"
            width: parent.width
            wrapMode: Text.Wrap
            text: setting.row.description || ""
            font.family: "Geist"
            font.pixelSize: 12
            color: setting.row.danger ? Kit.colours.danger : Kit.colours.text_muted
            renderType: Text.NativeRendering
        }
    }
    Row {
        id: controls
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        // A text field and its Save.
        Rectangle {
            visible: setting.control === 0
            width: setting.row.width || 100
            height: 34
            radius: 8
            color: Kit.colours.field
            border.color: input.activeFocus ? Kit.colours.accent_text : Kit.colours.border
            TextInput {
                id: input
                objectName: setting.row.field || ""
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                clip: true
                text: setting.row.text || ""
                font.family: "Geist"
                font.pixelSize: 13
                color: Kit.colours.text
                selectByMouse: true
                onTextEdited: flatPages.serversField(setting.row.field, text)
                onAccepted: flatPages.serversSubmit(setting.row.field)
                Text {
                    visible: input.text === ""
                    text: setting.row.placeholder || ""
                    font: input.font
                    color: Kit.colours.text_muted
                    renderType: Text.NativeRendering
                }
            }
        }
        FlatButton {
            visible: setting.control === 0
            objectName: setting.row.save || ""
            label: shell.translated("Save")
            style: 1
            onActivated: flatPages.serversSubmit(setting.row.field)
        }
        // A choice of a few values.
        Repeater {
            model: setting.control === 1 ? setting.row.options : []
            FlatButton {
                objectName: modelData.id
                label: modelData.label
                style: modelData.selected ? 0 : 1
                onActivated: flatPages.serversChoose(setting.row.key, modelData.value)
            }
        }
        // A stepper: minus, the number, plus.
        FlatButton {
            visible: setting.control === 2
            objectName: setting.control === 2 ? setting.row.less.id : ""
            width: 36
            label: "\u2212"
            style: 1
            active: setting.control === 2 && setting.row.less.active
            onActivated: flatPages.serversStep(setting.row.less.id)
        }
        Text {
            visible: setting.control === 2
            objectName: (setting.row.key || "") + "-value"
            width: 44
            height: 34
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: setting.control === 2 ? String(setting.row.number) : ""
            font.family: "Geist"
            font.pixelSize: 14
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        FlatButton {
            visible: setting.control === 2
            objectName: setting.control === 2 ? setting.row.more.id : ""
            width: 36
            label: "+"
            style: 1
            active: setting.control === 2 && setting.row.more.active
            onActivated: flatPages.serversStep(setting.row.more.id)
        }
        ServerSwitch {
            visible: setting.control === 3
            objectName: setting.control === 3 ? setting.row.key : ""
            on: setting.row.on === true
            active: setting.row.active !== false
        }
    }
}
