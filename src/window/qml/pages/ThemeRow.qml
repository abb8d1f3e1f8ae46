// The launcher theme: the kit's tray of the three options, the current one marked.
import QtQuick
import Torvane.Window
import "../kit"

LookRow {
    id: root
    property var data_: { LookPages.revision; return LookPages.theme() }
    readonly property var strip: data_.strip || ({})
    objectName: "theme-row"
    row: data_.row || ({})

    KitBox {
        box: root.strip.box || ({})
        Repeater {
            model: root.strip.options || []
            KitBox {
                id: option
                required property var modelData
                box: modelData.box
                onClicked: LookPages.chooseTheme(modelData.position)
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
}
