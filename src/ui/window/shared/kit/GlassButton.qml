// The glass standard and primary buttons: Widgets.button or Widgets.primaryButton.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    // A page may tint the label (the danger ink of an armed removal).
    property var labelColour: undefined
    box: widget.box || ({})
    centred: true
    KitIcon {
        visible: root.widget.icon !== undefined
        widget: root.widget.icon || ({})
        objectName: root.widget.icon ? root.objectName + "-icon" : ""
    }
    WidgetText {
        objectName: root.objectName + "-label"
        widget: root.labelColour === undefined ? (root.widget.label || ({}))
                                               : Object.assign({}, root.widget.label || ({}), { colour: root.labelColour })
    }
}
