// The flat look's "Instance" row: the kit's setting row, its description the
// name and time played, the last shortcut's outcome, the instance's buttons
// and the question before Delete. Its texts take the description's style.
// The glass look never shows it, so makes none of its buttons.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

ThemedSettingRow {
    id: row
    readonly property var card: HomeOverviewView.instanceCard
    // A text of the description, in its style and colour.
    function styled(text) { return Object.assign({}, row.descriptionStyle, { text: text || "" }) }
    name: "instance-row"
    title: card.title || ""
    descriptionElement: Column {
        width: parent.width
        spacing: 0
        Row {
            spacing: 10
            WidgetText {
                id: instanceName
                objectName: "instance-name"
                widget: row.styled(row.card.name)
            }
            WidgetText {
                objectName: "instance-play-time"
                anchors.baseline: instanceName.baseline
                widget: row.styled(row.card.playTime)
            }
        }
        WidgetText {
            objectName: "instance-notice"
            visible: (row.card.notice || "") !== ""
            width: parent.width
            widget: row.styled(row.card.notice)
            color: row.card.noticeFailed ? Kit.colours.danger : row.descriptionStyle.colour
        }
        // 6 px under the lines above, pulled 14 px left, so the first quiet
        // button's text lines up with the name.
        Flow {
            x: -14
            topPadding: 6
            width: parent.width + 14
            spacing: 8
            RowButtons { model: Kit.glass ? [] : (row.card.buttons || []) }
        }
        // Delete's question and its answers: a row that wraps, 8 px between items
        // and lines, each line's items centred on it (a Flow tops them).
        Item {
            id: confirm
            visible: (row.card.question || "") !== ""
            width: parent.width
            height: lines.height
            // 8 px under the buttons.
            readonly property real above: 8
            readonly property real gap: 8
            property int answersMade: 0
            // Each item's place, from the widths and heights alone, so placing
            // them never asks for their places again.
            readonly property var lines: {
                confirm.answersMade;
                const items = [question];
                for (let i = 0; i < answers.count; ++i)
                    if (answers.itemAt(i)) items.push(answers.itemAt(i));
                const rows = [];
                let line = [], used = 0;
                for (const item of items) {
                    const w = item.width;
                    if (line.length > 0 && used + confirm.gap + w > confirm.width) {
                        rows.push(line);
                        line = [];
                        used = 0;
                    }
                    used += (line.length > 0 ? confirm.gap : 0) + w;
                    line.push(item);
                }
                if (line.length > 0) rows.push(line);
                const places = [];
                let y = confirm.above;
                for (const r of rows) {
                    const tall = Math.max(...r.map(item => item.height));
                    let x = 0;
                    for (const item of r) {
                        places.push({ item: item, x: x, y: y + (tall - item.height) / 2 });
                        x += item.width + confirm.gap;
                    }
                    y += tall + confirm.gap;
                }
                return { places: places, height: rows.length > 0 ? y - confirm.gap : confirm.above };
            }
            function place() {
                for (const one of lines.places) {
                    one.item.x = one.x;
                    one.item.y = one.y;
                }
            }
            onLinesChanged: place()
            Component.onCompleted: place()
            WidgetText {
                id: question
                objectName: "instance-question"
                width: Math.min(implicitWidth, confirm.width)
                widget: row.styled(row.card.question)
                color: Kit.colours.danger
            }
            RowButtons {
                id: answers
                model: Kit.glass ? [] : (row.card.answers || [])
                onItemAdded: confirm.answersMade++
                onItemRemoved: confirm.answersMade++
            }
        }
    }
}
