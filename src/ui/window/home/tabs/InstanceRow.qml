// The flat look's "Instance" row: the name and time played, the last
// shortcut's outcome, the instance's buttons and the question before Delete.
// The glass look never shows it, so makes none of its buttons.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Column {
    readonly property var card: HomeView.instanceCard
    spacing: 6
    Text {
        text: parent.card.title || ""
        font.family: "Geist"
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Kit.colours.text
        renderType: Text.NativeRendering
    }
    Row {
        spacing: 10
        Text {
            id: instanceName
            objectName: "instance-name"
            text: parent.parent.card.name || ""
            font.family: "Geist"
            font.pixelSize: 14
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        Caption {
            objectName: "instance-play-time"
            anchors.baseline: instanceName.baseline
            text: parent.parent.card.playTime || ""
        }
    }
    Caption {
        objectName: "instance-notice"
        visible: text !== ""
        text: parent.card.notice || ""
        color: parent.card.noticeFailed ? Kit.colours.danger : Kit.colours.text_muted
    }
    // Pulled 14 px left, so the first quiet button's text lines up with the name.
    Flow {
        x: -14
        width: parent.width + 14
        spacing: 8
        RowButtons { model: Kit.glass ? [] : (parent.parent.card.buttons || []) }
    }
    // Delete's question and its answers: a row that wraps, 8 px between items
    // and lines, each line's items centred on it (a Flow tops them).
    Item {
        id: confirm
        visible: (parent.card.question || "") !== ""
        width: parent.width
        height: lines.height
        // 8 px under the buttons: the column's 6 and 2 of its own.
        readonly property real above: 2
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
            let row = [], used = 0;
            for (const item of items) {
                const w = item.width;
                if (row.length > 0 && used + confirm.gap + w > confirm.width) {
                    rows.push(row);
                    row = [];
                    used = 0;
                }
                used += (row.length > 0 ? confirm.gap : 0) + w;
                row.push(item);
            }
            if (row.length > 0) rows.push(row);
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
        Caption {
            id: question
            objectName: "instance-question"
            width: Math.min(implicitWidth, confirm.width)
            wrapMode: Text.Wrap
            text: confirm.parent.card.question || ""
            color: Kit.colours.danger
        }
        RowButtons {
            id: answers
            model: Kit.glass ? [] : (confirm.parent.card.answers || [])
            onItemAdded: confirm.answersMade++
            onItemRemoved: confirm.answersMade++
        }
    }
}
