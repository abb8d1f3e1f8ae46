// A sidebar section's header: Widgets.sectionHeader.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    WidgetText {
        objectName: root.objectName ? root.objectName + "-label" : ""
        widget: root.widget.label || ({})
    }
}
