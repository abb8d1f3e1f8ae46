// A selectable entry, tab or chip of the frame: Widgets.selectableItem, tabButton, chipButton.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    plate: widget.plate || null
    fadeLayer: widget.layer || null
    WidgetText {
        visible: root.widget.label !== undefined
        objectName: root.widget.label ? root.objectName + "-label" : ""
        widget: root.widget.label || ({})
    }
}
