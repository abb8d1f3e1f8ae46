// The data collection section: one switch per kind, the always-on ping, the
// install ID with what waits to be sent, the view of what would be sent and
// deleting everything, then the note of what is never sent.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: part
    readonly property var pane: SettingsView.collection
    width: parent ? parent.width : 0
    spacing: 12

    // The glass panel's heading names the pane; the flat column has no
    // section heading over it, so the pane names itself there.
    SettingText {
        objectName: "data-heading"
        visible: !Kit.glass
        text: part.pane.heading || ""
        font.family: "Bricolage Grotesque"
        size: 20
        weight: 500
    }
    SettingText {
        width: Math.min(600, part.width)
        wrapMode: Text.Wrap
        text: part.pane.intro || ""
    }
    Repeater {
        model: part.pane.rows || []
        SettingLine {
            required property var modelData
            width: part.width
            framed: false
            key: modelData.id
            label: modelData.title
            description: modelData.description
            isSwitch: true
            on: modelData.on === true
            onClicked: (id) => SettingsView.click(id)
        }
    }
    Item {
        width: part.width
        height: Math.max(44, ping.implicitHeight + 12)
        Column {
            id: ping
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - always.width - 16
            spacing: 2
            SettingText { text: part.pane.pingTitle || ""; weight: 500 }
            SettingText { width: ping.width; wrapMode: Text.Wrap; text: part.pane.pingText || ""; size: 13; ink: 0.6 }
        }
        SettingText {
            id: always
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: part.pane.alwaysOn || ""
            size: 12
            ink: 0.6
        }
    }
    Item {
        width: part.width
        height: Math.max(44, yours.implicitHeight + 12)
        Column {
            id: yours
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - buttons.width - 16
            spacing: 2
            SettingText { text: part.pane.dataTitle || ""; weight: 500 }
            SettingText {
                objectName: "data-line"
                width: yours.width
                wrapMode: Text.Wrap
                text: part.pane.dataLine || ""
                font.family: "Geist Mono"
                size: 12
                ink: 0.6
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ThemedButton {
                name: "data-view"
                label: part.pane.viewLabel || ""
                kind: ButtonKind.Quiet
                onClicked: SettingsView.click("data-view")
            }
            ThemedButton {
                name: "data-delete"
                label: part.pane.deleteLabel || ""
                kind: ButtonKind.Secondary
                onClicked: SettingsView.click("data-delete")
            }
        }
    }
    SettingText {
        width: Math.min(600, part.width)
        wrapMode: Text.Wrap
        text: part.pane.note || ""
        size: 12
        ink: 0.6
    }
    SettingText {
        objectName: "collection-message"
        visible: text !== ""
        width: part.width
        wrapMode: Text.Wrap
        text: part.pane.message || ""
    }
    Column {
        visible: (part.pane.preview || []).length > 0
        width: part.width
        spacing: 8
        SettingText {
            objectName: "data-preview-header"
            width: part.width
            wrapMode: Text.Wrap
            text: part.pane.previewHeader || ""
            size: 12
            ink: 0.6
        }
        Flickable {
            id: json
            objectName: "data-json"
            width: part.width
            height: Math.min(260, lines.implicitHeight + 32)
            contentHeight: lines.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: lines
                x: 16
                y: 16
                width: parent.width - 32
                Repeater {
                    model: part.pane.preview || []
                    SettingText {
                        required property var modelData
                        text: modelData
                        font.family: "Geist Mono"
                        size: 12
                        lineHeight: 18
                        lineHeightMode: Text.FixedHeight
                    }
                }
            }
            // What is left below the box's 260 px: a thin bar beside the lines.
            ScrollBar {
                objectName: "data-json-scrollbar"
                parent: json
                anchors.right: parent.right
                anchors.rightMargin: 2
                y: 2
                width: 12
                height: json.height - 4
                visible: json.contentHeight > json.height
                target: json
                trackColor: Kit.colours.scrollbar_track
                thumbColor: Kit.colours.scrollbar_thumb
            }
        }
    }
}
