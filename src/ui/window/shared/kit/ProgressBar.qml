// The progress bar: a fill that grows over 240 ms from the fraction shown
// before (1 - (1 - p)^5, also with motion off), or a shuttle crossing the
// track every 1.6 s while the job cannot tell how far it is.
import QtQuick
import Torvane.Kit

Rectangle {
    id: track
    property bool known: false
    property real from: 0
    property real to: 0
    readonly property var look: { Kit.revision; return Kit.progress(known, from, to) }
    implicitHeight: look.height
    height: look.height
    radius: look.radius > height ? height / 2 : look.radius
    color: look.track
    clip: true

    Rectangle {
        id: fill
        objectName: track.objectName ? track.objectName + "-fill" : ""
        height: parent.height
        radius: track.radius
        color: track.look.fill
        // The growth moves the fraction, not the width: a track that changes
        // its width meanwhile still ends with the fill at its fraction.
        property real part: track.look.known ? track.look.to : 0.3
        width: track.width * part
        x: 0
    }
    // A new key restarts the growth from `from`; the same key keeps the end state.
    // The shuttle leaves the fill wherever it stopped, so a known fill is put
    // back at the left edge.
    property string key: look.animation
    onKeyChanged: if (look.known) {
        fill.x = 0
        grow.restart()
    }
    NumberAnimation {
        id: grow
        target: fill; property: "part"
        from: track.look.from; to: track.look.to
        duration: 240; easing.type: Easing.OutQuint
    }
    NumberAnimation {
        target: fill; property: "x"
        running: !track.look.known && track.visible
        loops: Animation.Infinite
        from: -0.3 * track.width; to: track.width
        duration: 1600; easing.type: Easing.InOutQuad
    }
}
