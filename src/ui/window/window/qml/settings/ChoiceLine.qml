// A settings row whose control is a choice: the label and description, then
// one button per option, the chosen one filled.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../kit"

Column {
    id: line
    property string key: ""
    property var row: ({})
    width: parent ? parent.width : 0
    spacing: 6
    SettingText { objectName: line.key + "-label"; text: line.row.label || ""; weight: 500 }
    SettingText {
        objectName: line.key + "-text"
        width: line.width
        wrapMode: Text.Wrap
        text: line.row.description || ""
        size: 13
        ink: 0.6
    }
    Row {
        spacing: 8
        Repeater {
            model: line.row.options || []
            ThemedButton {
                required property var modelData
                name: modelData.id
                label: modelData.label
                kind: modelData.selected ? 0 : 2
                onClicked: settingsPage.click(modelData.id)
            }
        }
    }
}
