// An option strip from its tray description (the kit's tray, either look):
// `chosen` gives the clicked option's position; the caller draws the new
// selection on its next build.
import QtQuick
import Torvane.Window

KitBox {
    id: root
    property var widget: ({})
    signal chosen(int position)
    box: widget.box || ({})
    Repeater {
        model: root.widget.options || []
        KitBox {
            id: option
            required property var modelData
            box: modelData.box
            onClicked: root.chosen(modelData.position)
            underlay: [
                Repeater {
                    model: option.modelData.strips
                    Rectangle {
                        required property var modelData
                        width: option.width
                        height: modelData.height
                        y: modelData.bottom ? option.height - modelData.height : 0
                        color: modelData.colour
                    }
                }
            ]
            WidgetText {
                objectName: option.objectName + "-label"
                widget: option.modelData.label
                hovered: option.hovered
            }
        }
    }
}
