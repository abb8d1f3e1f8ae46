// One row of a hosted server's settings: its label and description, and its
// control (a field with Save, a choice, a stepper or a switch). The rows stay
// put while the page's data changes, so a field keeps its focus and text.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Rectangle {
    id: setting
    property var row: ({})
    // A switch row: in the flat look its switch comes first, the words after it.
    property bool leading: false
    readonly property bool switchFirst: leading && !Kit.glass
    readonly property int control: row.control === undefined ? -1 : row.control
    visible: row.label !== undefined

    // A stepper's minus or plus: the flat look's plain button with its sign,
    // the glass look's square with its line icon; inert while its target is
    // out of bounds or the value itself.
    component StepButton: Item {
        id: step
        property var target: ({})
        property string sign
        property string icon
        readonly property bool live: setting.control === SettingControl.Stepper && target.active === true
        visible: setting.control === SettingControl.Stepper
        objectName: setting.control === SettingControl.Stepper ? (target.id || "") : ""
        width: 36
        height: Kit.glass ? 36 : 34
        opacity: live ? 1 : Kit.glass ? 0.35 : 0.4
        FlatButton {
            visible: !Kit.glass
            anchors.fill: parent
            opacity: 1
            label: step.sign
            style: FlatButton.Plain
            active: step.live
            onActivated: FlatPagesView.serversStep(step.target.id)
        }
        MouseArea {
            id: glassStep
            visible: Kit.glass
            anchors.fill: parent
            hoverEnabled: true
            activeFocusOnTab: visible && step.live
            cursorShape: step.live ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: if (step.live) FlatPagesView.serversStep(step.target.id)
            Keys.onSpacePressed: if (step.live) FlatPagesView.serversStep(step.target.id)
            ShellFocus { radius: 10 }
            Rectangle {
                objectName: step.objectName !== "" ? step.objectName + "-hover" : ""
                anchors.fill: parent
                radius: 10
                color: parent.containsMouse && step.live ? PageStyle.servers.stepButton.hover.background : "transparent"
            }
            Icon {
                anchors.centerIn: parent
                width: 16
                height: 16
                source: "icons/glass/" + step.icon + ".svg"
                color: Kit.colours.text
            }
        }
    }
    width: parent ? parent.width : 0
    // The flat row: 12 px above and below, at least 64 px, a line under it;
    // the glass row: 16 px above and below, no line.
    // A flat switch row is only as tall as its words, with no line.
    height: !visible ? 0 : Kit.glass ? Math.max(words.implicitHeight, controls.implicitHeight) + 32
                         : switchFirst ? Math.max(words.implicitHeight, controls.implicitHeight)
                                       : Math.max(Math.max(words.implicitHeight, controls.implicitHeight, 34) + 24, 64)
    color: "transparent"
    Rectangle {
        visible: !Kit.glass && !setting.switchFirst
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Kit.colours.border
    }
    Column {
        id: words
        x: setting.switchFirst ? controls.width + 18 : Kit.glass ? 0 : 4
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - controls.width - (Kit.glass ? 40 : setting.switchFirst ? 22 : 20)
        spacing: Kit.glass ? 4 : 2
        Text {
            text: setting.row.label || ""
            font.family: "Geist"
            font.pixelSize: Kit.glass ? 15 : 14
            font.weight: Kit.glass ? Font.DemiBold : Font.Normal
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        Text {
            objectName: (setting.row.key || "") + "-description"
            // Enter's refusal is the field's own error; the row prints its message.
            readonly property string refusal: field.visible ? field.errorMessage : ""
            width: parent.width
            wrapMode: Text.Wrap
            text: refusal !== "" ? refusal : setting.row.description || ""
            font.family: "Geist"
            font.pixelSize: Kit.glass ? 13 : 12
            lineHeightMode: Kit.glass ? Text.FixedHeight : Text.ProportionalHeight
            lineHeight: Kit.glass ? 19.5 : 1
            color: refusal !== "" ? (Kit.glass ? "#ff8a8a" : Kit.colours.danger)
                 : Kit.glass ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.6) : Kit.colours.text_muted
            renderType: Text.NativeRendering
        }
    }
    Row {
        id: controls
        x: 4
        anchors.right: setting.switchFirst ? undefined : parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        // A text field and its Save: the window's shared field, whose Enter
        // saves it; what is typed reaches the page as it changes.
        LineField {
            id: field
            visible: setting.control === SettingControl.Field
            objectName: setting.row.field || ""
            fieldId: setting.row.field === "field-Port" ? FieldId.Port : FieldId.Motd
            width: setting.row.width || 100
            placeholder: setting.row.placeholder || ""
            // The page's own text fills it once it holds the shared state, and
            // again when that text changes while the player is not typing. A
            // row of another control holds the field too, hidden: it leaves
            // the shared text alone.
            readonly property string given: setting.row.text || ""
            onGivenChanged: if (!activeFocus && (setting.row.field || "") !== "") text = given
            Component.onCompleted: if ((setting.row.field || "") !== "") text = given
            onTextChanged: if (activeFocus) FlatPagesView.serversField(setting.row.field, text)
        }
        FlatButton {
            visible: setting.control === SettingControl.Field
            objectName: setting.row.save || ""
            label: ShellView.translated("Save")
            style: FlatButton.Plain
            onActivated: FlatPagesView.serversSubmit(setting.row.field)
        }
        // A choice of a few values: the look's option strip.
        OptionStrip {
            visible: setting.control === SettingControl.Choice
            anchors.verticalCenter: parent.verticalCenter
            widget: {
                Themed.revision;
                if (setting.control !== SettingControl.Choice) return ({});
                const options = setting.row.options || [];
                const chosen = options.find(o => o.selected);
                return Themed.strip(setting.row.prefix, options.map(o => ({ value: o.value, label: o.name })),
                                    chosen ? chosen.value : "");
            }
            onChosen: (position) => FlatPagesView.serversChoose(setting.row.key, setting.row.options[position].value)
        }
        // A stepper: minus, the number, plus.
        StepButton {
            anchors.verticalCenter: parent.verticalCenter
            target: setting.control === SettingControl.Stepper ? setting.row.less : ({})
            sign: "\u2212"
            icon: "minus-sign"
        }
        Text {
            visible: setting.control === SettingControl.Stepper
            objectName: (setting.row.key || "") + "-value"
            width: 44
            height: 34
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: setting.control === SettingControl.Stepper ? String(setting.row.number) : ""
            font.family: "Geist"
            font.pixelSize: 14
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        StepButton {
            anchors.verticalCenter: parent.verticalCenter
            target: setting.control === SettingControl.Stepper ? setting.row.more : ({})
            sign: "+"
            icon: "plus-sign"
        }
        ServerSwitch {
            visible: setting.control === SettingControl.Switch
            objectName: setting.control === SettingControl.Switch ? setting.row.key : ""
            on: setting.row.on === true
            active: setting.row.active !== false
        }
    }
}
