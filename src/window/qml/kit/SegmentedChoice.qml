// A segmented choice drawn from its tray (Widgets.choice(id)); a click runs the
// option's change through Widgets.choose. `extra` entries follow the options.
import QtQuick
import Torvane.Window

KitBox {
    id: root
    property string trayId: ""
    property var widget: Widgets.choice(trayId)
    box: widget.box || ({})
    Connections {
        target: Widgets
        function onChoices_changed() { root.widget = Widgets.choice(root.trayId) }
    }
    Repeater {
        model: root.widget.options || []
        KitBox {
            id: option
            required property var modelData
            box: modelData.box
            onClicked: Widgets.choose(root.trayId, modelData.position)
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
