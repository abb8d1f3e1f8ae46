// The glass on/off switch: Widgets.toggleSwitch. A change slides the knob for
// 200 ms from where that change starts; the same state drawn again stands still.
import QtQuick
import Torvane.Window

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    readonly property var knobSpec: widget.knob || ({ left: 4, from: 4, to: 4, sliding: false, key: "" })
    overlay: [
        Rectangle {
            id: knob
            objectName: root.objectName + "-knob"
            y: 4
            width: 16
            height: 16
            radius: 8
            x: root.knobSpec.left
            color: root.widget.knobFill !== undefined ? root.widget.knobFill : "white"
            antialiasing: true
        }
    ]
    NumberAnimation {
        id: slide
        target: knob
        property: "x"
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.4, 0.0, 0.2, 1.0, 1, 1]
    }
    onKnobSpecChanged: {
        slide.stop()
        if (knobSpec.sliding && !Widgets.motionOff && knobSpec.left !== knobSpec.to) {
            // Goes on from where this frame's description has it.
            const span = Math.abs(knobSpec.to - knobSpec.from)
            const left = Math.abs(knobSpec.to - knobSpec.left)
            slide.from = knobSpec.left
            slide.to = knobSpec.to
            slide.duration = span > 0 ? 200 * left / span : 0
            slide.start()
        } else {
            knob.x = knobSpec.to
        }
    }
}
