// A settings row whose control is a choice: the label and description, then
// its options as the kit's option strip, the chosen one filled. In the flat
// look the row is a card of its own with the strip on the right of the texts;
// in the glass look it is the kit's glass settings row: the glass strip 40 px
// right of a label column at least 240 px wide, or 12 px under the column
// when the row is too narrow for both.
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
    readonly property real gap: line.flat ? 16 : line.glass.box.gap
    // The glass row's strip under the label column, when the column would be
    // narrower than its least width beside it.
    readonly property bool wraps: !line.flat && body.width - options.width - gap < line.glass.labelColumn.minWidth
    Item {
        id: body
        width: parent.width
        height: line.wraps ? texts.height + line.glass.box.rowGap + options.height : Math.max(texts.height, options.height)
        Column {
            id: texts
            y: line.wraps ? 0 : (parent.height - height) / 2
            width: line.wraps ? parent.width : Math.max(0, parent.width - options.width - line.gap)
            spacing: line.flat ? 2 : line.glass.labelColumn.gap
            SettingTitle { objectName: line.key + "-label"; flat: line.flat; glassRow: true; width: parent.width; text: line.row.label || "" }
            SettingCaption {
                objectName: line.key + "-text"
                flat: line.flat
                glassRow: true
                width: line.flat ? parent.width : Math.min(parent.width, line.glass.descriptionBox.width)
                text: line.row.description || ""
            }
        }
        Item {
            id: options
            x: line.wraps ? 0 : parent.width - width
            y: line.wraps ? texts.height + line.glass.box.rowGap : (parent.height - height) / 2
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
                    if (position >= 0 && position < choices.length) SettingsView.click(choices[position].id)
                }
            }
        }
    }
}
