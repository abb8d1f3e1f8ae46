// A large Secondary glass button with its translated label, the same in both
// looks: Widgets.labelledSecondaryButton. The caller takes `clicked`.
import QtQuick
import Torvane.Window

KitBox {
    id: root
    property string name: ""
    property string text: ""
    readonly property var widget: { Widgets.revision; return Widgets.labelledSecondaryButton(root.name, root.text) }
    objectName: name
    box: widget.box || ({})
    fadeLayer: widget.layer || null
    WidgetText {
        objectName: root.name + "-label"
        widget: root.widget.label || ({})
    }
}
