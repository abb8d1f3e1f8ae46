// The glass standard and primary buttons: Widgets.button or Widgets.primaryButton.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    KitIcon {
        visible: root.spec.icon !== undefined
        spec: root.spec.icon || ({})
        objectName: root.spec.icon ? root.objectName + "-icon" : ""
    }
    SpecText {
        objectName: root.objectName + "-label"
        spec: root.spec.label || ({})
    }
}
