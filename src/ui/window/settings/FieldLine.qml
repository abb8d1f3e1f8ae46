// A settings row whose control is a one-line field: the label, the line under
// it (in the warning colour when it says what is wrong) and the field. The
// field opens with the stored text and tells every change and its focus. In
// the flat look the row is a card of its own, the 300 px field on the right
// of the label and the line; in the glass look it is the kit's wide settings
// row: the label over the line, and the field, up to 560 px wide, 16 px under
// them.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

FlatCard {
    id: line
    property string key: ""
    property var row: ({})
    objectName: (line.flat || line.glassPadded) && line.key ? line.key + "-row" : ""
    glassRow: true
    readonly property var wide: { Themed.revision; return line.flat ? ({}) : Widgets.settingRowWide("", true) }
    property bool mono: false
    signal typed(string text)
    signal focused(bool on)

    Item {
        width: parent.width
        height: line.flat ? Math.max(texts.height, field.height) : texts.height + line.wide.box.gap + field.height
        Column {
            id: texts
            y: line.flat ? (parent.height - height) / 2 : 0
            width: line.flat ? Math.max(0, parent.width - field.width - 16) : parent.width
            spacing: line.flat ? 2 : line.wide.labelColumn.gap
            SettingTitle { objectName: line.key + "-label"; flat: line.flat; glassRow: true; width: parent.width; text: line.row.label || "" }
            // The line takes this place; it is placed on its own so that its
            // width follows the look.
            Item { width: 1; height: caption.height }
        }
        LineField {
            id: field
            x: line.flat ? parent.width - width : 0
            y: line.flat ? (parent.height - height) / 2 : texts.height + line.wide.box.gap
            objectName: line.key
            width: Kit.glass ? Math.min(560, parent.width) : 300
            height: Kit.glass ? 44 : 30
            // The glass input frame; the flat box's 2 px border marks the focus.
            padding: Kit.glass ? 16 : 12
            ownRadius: Kit.glass ? 12 : 0
            ownBorderWidth: Kit.glass ? 0 : 2
            ownBorder: field.activeFocus ? Kit.colours.accent_text : Kit.colours.border
            placeholder: line.row.placeholder || ""
            textFont: line.mono ? Qt.font({ family: "Geist Mono", pixelSize: 12 })
                                : Qt.font({ family: "Geist", pixelSize: Kit.glass ? 14 : 12 })
            // Changes count only once the stored text is in: the field's first
            // empty draw, before the page has its settings, must not clear what
            // is stored.
            property bool opened: false
            function open() {
                if (opened || line.row.text === undefined) return
                field.text = line.row.text
                opened = true
            }
            Component.onCompleted: open()
            Connections {
                target: line
                function onRowChanged() { field.open() }
            }
            onTextChanged: if (opened) line.typed(field.text)
            onActiveFocusChanged: line.focused(field.activeFocus)
            // Tab leaves the field, so its line says what is wrong with it.
            Keys.onTabPressed: line.forceActiveFocus()
        }
        SettingCaption {
            id: caption
            objectName: line.key + "-text"
            flat: line.flat
            glassRow: true
            x: texts.x
            y: texts.y + texts.height - height
            width: line.flat ? texts.width : Math.min(texts.width, line.wide.descriptionBox.width)
            text: line.row.description || ""
            ink: line.row.problem === true ? 1 : 0.6
            color: line.row.problem === true ? Kit.colours.warning
                 : line.flat ? Kit.colours.text_muted : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.6)
        }
    }
}
