// A choice's title over its description: the title on one line, cut with
// "…", the description wrapping under it.
import QtQuick

Column {
    id: block
    property string title: ""
    property string detail: ""
    property string name: ""
    property var ink: function (a) { return Qt.rgba(1, 1, 1, a) }
    Text {
        objectName: block.name ? block.name + "-title" : ""
        width: parent.width
        text: block.title
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: "Geist"
        font.pixelSize: 15
        font.weight: 600
        lineHeight: Math.round(15 * 1.4)
        lineHeightMode: Text.FixedHeight
        color: block.ink(1)
    }
    Text {
        objectName: block.name ? block.name + "-detail" : ""
        visible: text !== ""
        width: parent.width
        text: block.detail
        wrapMode: Text.Wrap
        font.family: "Geist"
        font.pixelSize: 13
        lineHeight: 18
        lineHeightMode: Text.FixedHeight
        color: block.ink(0.55)
    }
}
