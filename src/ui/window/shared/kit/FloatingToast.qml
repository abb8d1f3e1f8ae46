// The toast of narrow windows: a strong glass panel 16 px from the left, right
// and bottom edges that fades in while rising 6 px ("pop", 200 ms).
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../look"

Item {
    id: toast
    readonly property var pump: Kit.toast
    visible: pump.shown
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 16
    height: label.implicitHeight + 24

    GlassPanel {
        id: panel
        width: parent.width; height: parent.height
        kind: GlassLayer.Strong
        radius: 20
        opacity: 1
        KitText {
            id: label
            objectName: toast.objectName ? toast.objectName + "-text" : ""
            x: 16; y: 12
            width: parent.width - 32
            elide: Text.ElideRight
            block: ({ text: toast.pump.message, family: "Geist", size: 13, weight: 400, lineHeight: 18,
                      colour: Kit.colours.text })
        }
    }
    // Each new toast plays the pop again; with motion off it shows at once.
    Connections {
        target: toast.pump
        function onToastChanged() { if (toast.pump.shown && !Widgets.motionOff) pop.restart() }
    }
    ParallelAnimation {
        id: pop
        NumberAnimation { target: panel; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.7, 0.2, 1.0, 1, 1] }
        NumberAnimation { target: panel; property: "y"; from: 6; to: 0; duration: 200; easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.7, 0.2, 1.0, 1, 1] }
    }
}
