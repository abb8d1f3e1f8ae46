// A settings row whose control is a one-line field: the label, the field (a
// 300 px box in the flat look, up to 560 px wide in the glass look) and the
// line under it, in the warning colour when it says what is wrong. The field
// opens with the stored text and tells every change and its focus.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../kit"

Column {
    id: line
    property string key: ""
    property var row: ({})
    property bool mono: false
    signal typed(string text)
    signal focused(bool on)
    width: parent ? parent.width : 0
    spacing: 6

    SettingText { objectName: line.key + "-label"; text: line.row.label || ""; weight: 500 }
    LineField {
        id: field
        objectName: line.key
        width: Kit.glass ? Math.min(560, line.width) : 300
        height: Kit.glass ? 44 : 30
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
    SettingText {
        objectName: line.key + "-text"
        width: line.width
        wrapMode: Text.Wrap
        text: line.row.description || ""
        size: 13
        ink: line.row.problem === true ? 1 : 0.6
        color: line.row.problem === true ? Kit.colours.warning : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.6)
    }
}
