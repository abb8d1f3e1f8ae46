// The glass standard and primary buttons: Widgets.button or Widgets.primaryButton.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    KitIcon {
        visible: root.widget.icon !== undefined
        widget: root.widget.icon || ({})
        objectName: root.widget.icon ? root.objectName + "-icon" : ""
    }
    WidgetText {
        objectName: root.objectName + "-label"
        widget: root.widget.label || ({})
    }
}
