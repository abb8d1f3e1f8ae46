// The four preparation steps: done (a check), current (an accent dot), pending.
import QtQuick
import Torvane.Kit
import Torvane.Window

Flow {
    id: steps
    property int phase: 0
    spacing: 12
    Repeater {
        model: { Kit.revision; return Kit.preparationSteps(steps.phase) }
        Row {
            objectName: steps.objectName ? steps.objectName + "-" + index : ""
            spacing: modelData.gap
            Icon {
                visible: modelData.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 12; height: 12
                source: modelData.icon
                color: modelData.marker
            }
            Rectangle {
                visible: modelData.icon === ""
                anchors.verticalCenter: parent.verticalCenter
                width: modelData.dot; height: modelData.dot
                color: modelData.marker
            }
            KitText { block: modelData.label; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
