// A settings row whose control is a choice: the label and description, then
// one button per option, the chosen one filled. In the flat look the row is a
// card of its own with the options on the right of the texts; in the glass
// look they stand under them.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../kit"

FlatCard {
    id: line
    property string key: ""
    property var row: ({})
    objectName: line.flat && line.key ? line.key + "-row" : ""
    Item {
        width: parent.width
        height: line.flat ? Math.max(texts.height, options.height) : texts.height + 6 + options.height
        Column {
            id: texts
            y: line.flat ? (parent.height - height) / 2 : 0
            width: line.flat ? Math.max(0, parent.width - options.width - 16) : parent.width
            spacing: line.flat ? 2 : 6
            SettingTitle { objectName: line.key + "-label"; flat: line.flat; width: parent.width; text: line.row.label || "" }
            SettingCaption {
                objectName: line.key + "-text"
                flat: line.flat
                width: parent.width
                text: line.row.description || ""
            }
        }
        Row {
            id: options
            x: line.flat ? parent.width - width : 0
            y: line.flat ? (parent.height - height) / 2 : texts.height + 6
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
}
