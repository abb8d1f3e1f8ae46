// A settings row whose control is a choice: the label and description, then
// its options, the chosen one filled. In the flat look the row is a card of
// its own with the kit's option strip on the right of the texts; in the glass
// look the options are buttons under them.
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
        Item {
            id: options
            x: line.flat ? parent.width - width : 0
            y: line.flat ? (parent.height - height) / 2 : texts.height + 6
            width: line.flat ? strip.width : buttons.width
            height: line.flat ? strip.height : buttons.height
            // The flat look's option strip: an option's id is the row's key, "-"
            // and its English label, the same id the buttons carry.
            OptionStrip {
                id: strip
                visible: line.flat
                readonly property var choices: line.row.options || []
                widget: {
                    Themed.revision
                    if (!line.flat) return ({})
                    let chosen = ""
                    const labels = []
                    for (const o of choices) {
                        labels.push({ value: o.id, label: o.id.substring(line.key.length + 1) })
                        if (o.selected) chosen = o.id
                    }
                    return Themed.strip(line.key, labels, chosen)
                }
                onChosen: (position) => {
                    if (position >= 0 && position < choices.length) settingsPage.click(choices[position].id)
                }
            }
            Row {
                id: buttons
                visible: !line.flat
                spacing: 8
                Repeater {
                    model: line.flat ? [] : (line.row.options || [])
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
}
