// The selected Java Edition instance's maximum memory: the slider saves
// on release (wherever the pointer is then), the field on Enter or when
// it loses the focus.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

BlockCard {
    id: memoryCard
    readonly property var card: HomeOverviewView.memoryCard
    objectName: "launch-memory-card"
    height: memoryColumn.implicitHeight + 24
    Column {
        id: memoryColumn
        x: 14
        y: 12
        width: parent.width - 28
        spacing: 8
        Text {
            text: memoryCard.card.title || ""
            font.family: Kit.glass ? "Bricolage Grotesque" : "Geist"
            font.pixelSize: 16
            font.weight: 500
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: memoryCard.card.description || ""
            font.family: "Geist"
            font.pixelSize: 12
            color: Kit.colours.text_secondary
            renderType: Text.NativeRendering
        }
        Row {
            width: parent.width
            spacing: 12
            Item {
                id: memorySlider
                objectName: "launch-memory"
                width: parent.width - memoryField.width - memoryUnit.width - 24
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                readonly property real fraction: memoryCard.card.fraction || 0
                Rectangle {
                    width: parent.width
                    height: 6
                    anchors.verticalCenter: parent.verticalCenter
                    color: Kit.colours.border
                    Rectangle {
                        objectName: "launch-memory-fill"
                        width: parent.width * memorySlider.fraction
                        height: parent.height
                        color: Kit.colours.accent_text
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    acceptedButtons: Qt.LeftButton
                    // A sideways drag is the slider's, never the page's scroll.
                    preventStealing: true
                    onPressed: (mouse) => HomeOverviewView.pressMemory(mouse.x / width)
                    onPositionChanged: (mouse) => { if (pressed) HomeOverviewView.moveMemory(mouse.x / width) }
                    // The grab brings the release here even off the slider: one save.
                    onReleased: HomeOverviewView.releaseMemory()
                    onCanceled: HomeOverviewView.cancelMemory()
                }
            }
            LineField {
                id: memoryField
                // The instance dialog's row shares the field: only the shown one carries its name.
                objectName: memoryCard.visible ? "field-MemoryLimit" : ""
                fieldId: FieldId.MemoryLimit
                width: 120
                placeholder: "4096"
                onActiveFocusChanged: HomeOverviewView.memoryFocus(activeFocus)
            }
            Text {
                id: memoryUnit
                anchors.verticalCenter: parent.verticalCenter
                text: "MB"
                font.family: "Geist"
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
        }
        Text {
            objectName: "launch-memory-status"
            visible: (memoryCard.card.status || "") !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: memoryCard.card.status || ""
            font.family: "Geist"
            font.pixelSize: 12
            color: memoryCard.card.statusFailed ? Kit.colours.danger : Kit.colours.text_secondary
            renderType: Text.NativeRendering
        }
    }
}
