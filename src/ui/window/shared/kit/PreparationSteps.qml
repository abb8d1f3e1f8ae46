// The four preparation steps: done (a check), current (an accent dot), pending.
// Children given to it follow the steps in the same wrapping row.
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
            // Named by the untranslated step, the same in every language.
            objectName: steps.objectName ? steps.objectName + "-" + modelData.name : ""
            spacing: modelData.gap
            Icon {
                objectName: steps.objectName && visible ? steps.objectName + "-check-" + modelData.name : ""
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
            KitText {
                objectName: steps.objectName ? steps.objectName + "-state-" + modelData.name : ""
                block: modelData.label
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
