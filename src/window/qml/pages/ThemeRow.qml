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

    // The tray's own frame: a KitBox would take its options' clicks.
    Rectangle {
        id: tray
        readonly property var box: root.strip.box || ({})
        readonly property var pad: box.padding || ({ top: 0, right: 0, bottom: 0, left: 0 })
        readonly property real edge: box.border ? box.border.width : 0
        objectName: box.id || ""
        width: Math.max(box.minWidth || 0, options.implicitWidth + pad.left + pad.right + 2 * edge)
        height: Math.max(box.minHeight || 0, options.implicitHeight + pad.top + pad.bottom + 2 * edge)
        radius: box.radius || 0
        color: box.fill !== undefined ? box.fill : "transparent"
        border.width: edge
        border.color: box.border ? box.border.colour : "transparent"
        Row {
            id: options
            x: tray.pad.left + tray.edge
            y: tray.pad.top + tray.edge
            spacing: tray.box.gap || 0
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
}
