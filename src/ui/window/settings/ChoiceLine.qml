// A settings row whose control is a choice: the label and description, then
// its options as the kit's option strip, the chosen one filled. In the flat
// look the row is a card of its own with the strip on the right of the texts;
// in the glass look the glass strip stands under them.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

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
            width: strip.width
            height: strip.height
            // The option strip of either look: an option's id is the row's key,
            // "-" and its English label.
            OptionStrip {
                id: strip
                readonly property var choices: line.row.options || []
                widget: {
                    Themed.revision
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
        }
    }
}
