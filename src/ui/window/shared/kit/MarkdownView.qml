// A Markdown text as its blocks, each text a layout with the spans' format ranges.
import QtQuick
import Torvane.Kit

Column {
    id: view
    property string source
    readonly property var look: { Kit.revision; return Kit.markdown(source) }
    spacing: look.gap

    Repeater {
        model: view.look.blocks
        Loader {
            width: view.width
            property var block: modelData
            sourceComponent: [heading, paragraph, listItem, code, rule, table][modelData.kind]
        }
    }
    Component {
        id: heading
        Item {
            width: parent ? parent.width : 0
            implicitHeight: t.implicitHeight + block.paddingTop
            RichText { id: t; y: block.paddingTop; width: parent.width; text: block.text.text; ranges: block.text.ranges
                       size: block.textSize || view.look.textSize; weight: block.weight || 400
                       lineHeight: view.look.lineHeight; colour: block.colour || view.look.colour }
        }
    }
    Component {
        id: paragraph
        RichText { width: parent ? parent.width : 0; text: block.text.text; ranges: block.text.ranges
                   size: view.look.textSize; lineHeight: view.look.lineHeight; colour: view.look.colour }
    }
    Component {
        id: listItem
        Item {
            width: parent ? parent.width : 0
            implicitHeight: t.implicitHeight
            Item {
                id: marker
                x: block.paddingLeft
                width: block.markerWidth; height: 1
                Rectangle { visible: block.markerDot; y: block.markerTop; width: block.markerWidth; height: block.markerHeight; color: block.markerColour }
                Text { visible: !block.markerDot; text: block.markerLabel; color: block.markerColour; font.pixelSize: view.look.textSize }
            }
            RichText { id: t; x: marker.x + marker.width + block.markerGap; width: parent.width - x
                       text: block.text.text; ranges: block.text.ranges
                       size: view.look.textSize; lineHeight: view.look.lineHeight; colour: view.look.colour }
        }
    }
    Component {
        id: code
        Rectangle {
            width: parent ? parent.width : 0
            implicitHeight: t.implicitHeight + 2 * block.padding
            radius: block.radius; color: block.background
            RichText { id: t; x: block.padding; y: block.padding; width: parent.width - 2 * block.padding
                       text: block.text.text; family: block.fontFamily; size: block.textSize || 12
                       lineHeight: block.lineHeight; colour: block.colour }
        }
    }
    Component {
        id: rule
        Item {
            width: parent ? parent.width : 0
            implicitHeight: block.height + block.marginTop + block.marginBottom
            Rectangle { y: block.marginTop; width: parent.width; height: block.height; color: Kit.colours.divider }
        }
    }
    Component {
        id: table
        Column {
            width: parent ? parent.width : 0
            Repeater {
                model: block.rows
                Row {
                    id: tableRow
                    width: parent.width
                    spacing: modelData.gap
                    property var cells: modelData.cells
                    Repeater {
                        model: tableRow.cells
                        RichText {
                            // Fixed columns first; the last cell takes the rest.
                            width: modelData.fixedWidth !== undefined && modelData.fixedWidth !== null ? modelData.fixedWidth
                                   : tableRow.width - (tableRow.cells.length > 1 ? 180 + (tableRow.cells.length - 2) * 56 : 0)
                                     - (tableRow.cells.length - 1) * tableRow.spacing
                            text: modelData.text.text; ranges: modelData.text.ranges
                            size: modelData.textSize || view.look.textSize; weight: modelData.weight || 400
                            lineHeight: view.look.lineHeight; colour: modelData.colour || view.look.colour
                        }
                    }
                }
            }
        }
    }
}
