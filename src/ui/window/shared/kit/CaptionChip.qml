// One caption on a small card: Themed.captionChip.
import QtQuick
import Torvane.Window

Item {
    id: root
    property string text: ""
    readonly property var widget: { Themed.revision; return Themed.captionChip(text) }
    readonly property var look: widget.card
    implicitWidth: caption.implicitWidth + 2 * widget.paddingX
    implicitHeight: caption.height + 2 * widget.paddingY
    width: implicitWidth
    height: implicitHeight
    CardFace {
        anchors.fill: parent
        look: root.look
    }
    WidgetText {
        id: caption
        objectName: root.objectName ? root.objectName + "-caption" : ""
        x: root.widget.paddingX
        y: root.widget.paddingY
        widget: root.widget.caption
    }
}
