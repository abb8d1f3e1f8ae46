// What runs around the instance's game: four hooks saved together, and
// a switch a tool this computer has, each saved at once.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

BlockCard {
    id: launch
    readonly property var panel: HomeOverviewView.launchPanel
    objectName: "launch-panel"
    height: launchColumn.implicitHeight + 24
    // The kit's small label, the look's own; a flat theme's takes the secondary text colour.
    component MicroLabel: KitText {
        property string label
        block: { Widgets.revision; return Widgets.microLabel(label) }
        color: Kit.glass && block.colour !== undefined ? block.colour : Kit.colours.text_secondary
        renderType: Text.NativeRendering
    }
    Column {
        id: launchColumn
        x: 14
        y: 12
        width: parent.width - 28
        spacing: 14
        MicroLabel {
            objectName: "launch-title"
            label: launch.panel.title || ""
        }
        Repeater {
            // Only the shown look's panel makes its fields and switches.
            model: launch.visible ? (launch.panel.fields || []) : []
            delegate: Component {
                Column {
                    required property var modelData
                    spacing: 6
                    MicroLabel {
                        objectName: parent.modelData.id + "-label"
                        label: parent.modelData.label
                    }
                    LineField {
                        objectName: parent.modelData.id
                        fieldId: parent.modelData.fieldId
                        width: 520
                        placeholder: parent.modelData.placeholder
                        onSubmitted: HomeOverviewView.launchSave()
                    }
                    // The "caption" style: 12 px on an 18 px line.
                    Text {
                        objectName: parent.modelData.id + "-help"
                        text: parent.modelData.help
                        font.family: "Geist"
                        font.pixelSize: 12
                        lineHeight: 18
                        lineHeightMode: Text.FixedHeight
                        color: Kit.colours.text_secondary
                        renderType: Text.NativeRendering
                    }
                }
            }
        }
        Column {
            visible: (launch.panel.tools || []).length > 0
            spacing: 8
            MicroLabel {
                objectName: "launch-tools-title"
                label: launch.panel.toolsTitle || ""
            }
            Column {
                spacing: 10
                Repeater {
                    model: launch.visible ? (launch.panel.tools || []) : []
                    delegate: Component {
                        Row {
                            id: toolRow
                            required property var modelData
                            objectName: modelData.id
                            spacing: 10
                            ThemedSwitch {
                                name: toolRow.modelData.id + "-s"
                                on: toolRow.modelData.on
                                anchors.verticalCenter: parent.verticalCenter
                                onClicked: HomeOverviewView.launchTool(toolRow.modelData.index)
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                // The "label" style: 13 px at 400 on a 20 px line.
                                Text {
                                    objectName: toolRow.modelData.id + "-title"
                                    text: toolRow.modelData.title
                                    font.family: "Geist"
                                    font.pixelSize: 13
                                    lineHeight: 20
                                    lineHeightMode: Text.FixedHeight
                                    color: Kit.colours.text
                                    renderType: Text.NativeRendering
                                }
                                Text {
                                    objectName: toolRow.modelData.id + "-description"
                                    text: toolRow.modelData.description
                                    font.family: "Geist"
                                    font.pixelSize: 12
                                    lineHeight: 18
                                    lineHeightMode: Text.FixedHeight
                                    color: Kit.colours.text_secondary
                                    renderType: Text.NativeRendering
                                }
                            }
                            TapHandler { onTapped: HomeOverviewView.launchTool(toolRow.modelData.index) }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                        }
                    }
                }
            }
        }
        Row {
            spacing: 12
            ThemedButton {
                name: "launch-save"
                label: launch.panel.saveLabel || ""
                kind: ButtonKind.Secondary
                onClicked: HomeOverviewView.launchSave()
            }
            Text {
                objectName: "launch-status"
                anchors.verticalCenter: parent.verticalCenter
                text: launch.panel.status || ""
                font.family: "Geist"
                font.pixelSize: 12
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
                color: launch.panel.failed ? Kit.colours.danger : Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
        }
    }
}
