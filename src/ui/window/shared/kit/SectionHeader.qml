// A sidebar section's header: Widgets.sectionHeader.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    // The label's own name, where a caller finds the heading by its text.
    property string labelName: root.objectName ? root.objectName + "-label" : ""
    box: widget.box || ({})
    WidgetText {
        objectName: root.labelName
        widget: root.widget.label || ({})
    }
}
