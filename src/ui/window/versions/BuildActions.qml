// A build's action area: buttons, the bin, the install's bar with its
// percentage, "Removing…" or a note, as versions.row gives them.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Row {
    id: area
    property var actions: []
    property string tag: ""
    spacing: Kit.glass ? 8 : 4

    Repeater {
        model: area.actions
        Item {
            id: slot
            required property var modelData
            readonly property int kind: modelData.kind
            width: kind === 4 ? 180 : kind === 5 ? note.implicitWidth : kind === 3 ? 36 : button.width
            height: 36
            // 0 button, 1 danger, 2 text, 3 bin: a control, faded and inert when it may not act now.
            ThemedButton {
                id: button
                visible: slot.kind <= 2
                anchors.verticalCenter: parent.verticalCenter
                name: slot.kind <= 2 ? slot.modelData.id : ""
                label: slot.modelData.label
                kind: slot.kind === 2 ? ButtonKind.Quiet : ButtonKind.Secondary
                opacity: slot.modelData.enabled ? 1 : 0.4
                enabled: slot.modelData.enabled
                onClicked: if (slot.modelData.enabled) VersionsView.click(slot.modelData.id)
            }
            // Glass, the bin is the kit's icon button.
            GlassIconButton {
                visible: slot.kind === 3 && Kit.glass
                widget: {
                    Widgets.revision;
                    return slot.kind === 3 && Kit.glass ? Widgets.iconButton(slot.modelData.id, "delete-02", 36, 17, 10, false) : ({});
                }
                onClicked: VersionsView.click(slot.modelData.id)
            }
            MouseArea {
                objectName: slot.kind === 3 && !Kit.glass ? slot.modelData.id : ""
                visible: slot.kind === 3 && !Kit.glass
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: VersionsView.click(slot.modelData.id)
                Rectangle {
                    anchors.fill: parent
                    color: parent.containsMouse ? Kit.colours.hover : Kit.colours.field
                    border.color: Kit.colours.border
                }
                Icon {
                    anchors.centerIn: parent
                    width: 17
                    height: 17
                    source: "icons/glass/delete-02.svg"
                    color: Kit.colours.text
                }
            }
            Row {
                visible: slot.kind === 4
                anchors.verticalCenter: parent.verticalCenter
                width: 180
                spacing: 10
                ProgressBar {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 180 - 10 - progressLabel.implicitWidth
                    known: slot.modelData.fraction >= 0
                    from: Math.max(0, slot.modelData.previous)
                    to: Math.max(0, slot.modelData.fraction)
                }
                VersionText {
                    id: progressLabel
                    objectName: slot.kind === 4 ? "progress-" + area.tag : ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: slot.modelData.label
                    size: 13
                    ink: 0.55
                }
            }
            VersionText {
                id: note
                objectName: slot.kind === 5 ? "note-" + area.tag : ""
                visible: slot.kind === 5
                anchors.verticalCenter: parent.verticalCenter
                text: slot.modelData.label
                size: 13
                ink: 0.55
            }
        }
    }
}
