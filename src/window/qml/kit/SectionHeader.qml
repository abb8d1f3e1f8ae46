// A sidebar section's header: Widgets.sectionHeader.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    SpecText {
        objectName: root.objectName ? root.objectName + "-label" : ""
        spec: root.spec.label || ({})
    }
}
