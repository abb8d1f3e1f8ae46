// The frame's large button: Widgets.largeButton; `label` is its text block.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    property string label: ""
    box: widget.box || ({})
    plate: widget.plate || null
    fadeLayer: widget.layer || null
    WidgetText {
        objectName: root.objectName + "-label"
        widget: Object.assign({}, root.widget.textStyle || ({}), { text: root.label })
    }
}
