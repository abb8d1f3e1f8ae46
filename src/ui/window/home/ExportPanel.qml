// The export panel of the shown instance: the file's kind, the worlds to put
// in, Export and its outcome. The same panel in both looks.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

BlockCard {
    id: panel
    readonly property var model: HomeOverviewView.exportPanel
    objectName: "export-panel"
    height: visible ? body.implicitHeight + 24 : 0
    component Caption: Text {
        font.family: "Geist"
        font.pixelSize: 12
        color: Kit.colours.text_muted
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }
    component Micro: Text {
        font.family: "Geist"
        font.pixelSize: 11
        font.weight: Font.Medium
        font.capitalization: Font.AllUppercase
        color: Kit.colours.text_muted
        renderType: Text.NativeRendering
    }
    Column {
        id: body
        x: 14
        y: 12
        width: panel.width - 28
        spacing: 12
        Micro { text: panel.model.heading || "" }
        Row {
            spacing: 6
            Repeater {
                model: panel.model.formats || []
                delegate: Component {
                    ThemedButton {
                        required property var modelData
                        name: modelData.id
                        label: modelData.label
                        kind: modelData.kind
                        AccentOutline { anchors.fill: parent; visible: modelData.chosen }
                        onClicked: HomeOverviewView.exportButton(modelData.id)
                    }
                }
            }
        }
        Caption { objectName: "export-description"; width: body.width; text: panel.model.description || "" }
        Micro { text: panel.model.worldsHeading || "" }
        Caption {
            objectName: "export-no-worlds"
            visible: text !== ""
            text: panel.model.noWorlds || ""
        }
        Column {
            spacing: 6
            Repeater {
                model: panel.model.worlds || []
                // The row flips its world wherever it is clicked, the gap
                // between the switch and the name too.
                delegate: Component {
                    Item {
                        id: worldRow
                        required property var modelData
                        required property int index
                        objectName: "export-world-" + index
                        width: worldLine.implicitWidth
                        height: worldLine.implicitHeight
                        Row {
                            id: worldLine
                            spacing: 10
                            ThemedSwitch {
                                name: "export-world-switch-" + worldRow.index
                                on: worldRow.modelData.chosen
                                anchors.verticalCenter: parent.verticalCenter
                                onClicked: HomeOverviewView.exportButton("export-world-" + worldRow.index)
                            }
                            Text {
                                objectName: "export-world-" + worldRow.index + "-name"
                                anchors.verticalCenter: parent.verticalCenter
                                text: worldRow.modelData.name
                                font.family: "Geist"
                                font.pixelSize: 14
                                color: Kit.colours.text
                                renderType: Text.NativeRendering
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: HomeOverviewView.exportButton("export-world-" + worldRow.index)
                        }
                    }
                }
            }
        }
        Caption { width: body.width; text: panel.model.carried || "" }
        Row {
            spacing: 10
            ThemedButton {
                name: "export-run"
                label: panel.model.runLabel || ""
                kind: ButtonKind.Secondary
                dimmed: panel.model.running === true
                onClicked: if (!panel.model.running) HomeOverviewView.exportButton("export-run")
            }
            Caption {
                objectName: "export-running"
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: panel.model.runningText || ""
            }
        }
        InfoBox {
            objectName: "export-failure"
            visible: (panel.model.failure || "") !== ""
            width: body.width
            message: panel.model.failure || ""
        }
        Row {
            visible: (panel.model.outcome || "") !== ""
            spacing: 10
            Caption {
                objectName: "export-outcome"
                anchors.verticalCenter: parent.verticalCenter
                text: panel.model.outcome || ""
            }
            ThemedButton {
                name: "export-show"
                label: panel.model.showLabel || ""
                kind: ButtonKind.Quiet
                onClicked: HomeOverviewView.exportButton("export-show")
            }
        }
    }
}
