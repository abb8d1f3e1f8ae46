// The data-collection question's rows: title and description beside a switch.
import QtQuick
import Torvane.Kit

Column {
    id: rows
    Repeater {
        model: { Kit.consent; Kit.revision; return Kit.consentRows() }
        Item {
            width: rows.width
            height: Math.max(texts.implicitHeight, 24) + 2 * modelData.padding
            Column {
                id: texts
                y: modelData.padding
                width: parent.width - 36 - modelData.gap
                spacing: 2
                KitText { block: modelData.title; width: parent.width; wrapMode: Text.Wrap }
                KitText { block: modelData.description; width: parent.width; wrapMode: Text.Wrap }
            }
            // The switch itself is the kit's switch widget; this stand-in keeps its id and state.
            Rectangle {
                objectName: modelData.switchId
                x: parent.width - 36; y: modelData.padding
                width: 36; height: 20; radius: 10
                color: modelData.on ? Kit.colours.accent_text : Kit.colours.divider
                TapHandler { onTapped: Kit.click(modelData.switchId) }
            }
            Rectangle { y: parent.height - 1; width: parent.width; height: 1; color: modelData.border }
        }
    }
}
