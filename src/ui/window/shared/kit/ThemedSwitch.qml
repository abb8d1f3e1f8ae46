// The on/off switch of either look: Themed.toggle. Glass: the kit's glass
// switch with the same id and state. Flat: a square 44 × 24 track whose thumb
// slides 2 → 22 px over 240 ms, read from the animation store each tick.
import QtQuick
import Torvane.Window

Item {
    id: root
    property string name: ""
    property bool on: false
    // Off while its action waits on something else: no clicks, the plain arrow.
    property bool live: true
    readonly property var widget: { Themed.revision; return Themed.toggle(name, on) }
    signal clicked()
    implicitWidth: shown.item ? shown.item.width : 0
    implicitHeight: shown.item ? shown.item.height : 0
    width: implicitWidth
    height: implicitHeight

    Loader {
        id: shown
        sourceComponent: root.widget.glass ? glassSwitch : flatSwitch
    }
    Component {
        id: glassSwitch
        GlassSwitch {
            widget: { Widgets.revision; return Widgets.toggleSwitch(root.name, root.on) }
            enabled: root.live
            onClicked: root.clicked()
        }
    }
    Component {
        id: flatSwitch
        Rectangle {
            id: track
            readonly property var w: root.widget
            objectName: root.name
            width: w.width
            height: w.height
            color: w.track
            border.width: w.borderWidth
            border.color: w.border
            activeFocusOnTab: true
            Keys.onSpacePressed: if (root.live) root.clicked()
            Keys.onReturnPressed: if (root.live) root.clicked()
            FocusRings { target: track; outer: track.w.focusOuter; inner: track.w.focusInner }
            // Offsets from the inner edge of the border.
            Rectangle {
                objectName: root.name + "-thumb"
                x: track.w.borderWidth + track.w.thumbLeft
                y: track.w.borderWidth + track.w.thumbTop
                width: track.w.thumbSize
                height: track.w.thumbSize
                color: track.w.thumb
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: track.w.stripHeight
                    color: track.w.thumbStrip
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.live
                cursorShape: Qt.PointingHandCursor
                onClicked: root.clicked()
            }
        }
    }
}
