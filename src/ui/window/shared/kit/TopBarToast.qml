// The toast of wide windows: one line at the top bar's end, ink at 70 %.
import QtQuick
import Torvane.Kit

Item {
    id: toast
    readonly property var pump: Kit.toast
    implicitHeight: label.implicitHeight
    visible: pump.shown
    KitText {
        id: label
        objectName: toast.objectName ? toast.objectName + "-text" : ""
        x: 16
        width: parent.width - 16
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideLeft
        block: ({ text: toast.pump.message, family: "Geist", size: 13, weight: 400, lineHeight: 18 })
        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.7)
    }
}
