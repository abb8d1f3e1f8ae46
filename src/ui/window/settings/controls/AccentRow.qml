// The accent: the seven preset swatches, the "any colour" swatch, in the glass
// look the hex field, and the hue strip, which follows the pointer and writes
// the file on release.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

LookRow {
    id: root
    property var swatches: { LookPages.revision; return LookPages.swatches() }
    property var hue: { LookPages.revision; return LookPages.hue() }
    objectName: "accent-row"
    // Under its labels when they would keep less than 240 px beside it.
    stacked: width - controlWidth - 2 * padX - 16 < 240
    row: hue.row || ({})

    Row {
        spacing: 4
        Repeater {
            model: root.swatches
            Rectangle {
                id: swatch
                required property var modelData
                objectName: modelData.id
                width: modelData.size
                height: modelData.size
                radius: modelData.radius
                color: modelData.fill !== undefined ? modelData.fill
                       : (mouse.containsMouse ? modelData.hoverFill : "transparent")
                activeFocusOnTab: true
                Keys.onSpacePressed: LookPages.chooseAccent(swatch.modelData.id)
                Keys.onReturnPressed: LookPages.chooseAccent(swatch.modelData.id)
                FocusRings {
                    target: swatch
                    outer: swatch.modelData.focusOuter
                    inner: swatch.modelData.focusInner
                    radius: swatch.modelData.radius
                }
                Rectangle {
                    visible: swatch.modelData.colour !== undefined
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    radius: 9
                    color: swatch.modelData.colour !== undefined ? swatch.modelData.colour : "transparent"
                }
                Icon {
                    visible: swatch.modelData.colour === undefined
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    source: "icons/glass/color-picker.svg"
                    color: swatch.modelData.icon
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: LookPages.chooseAccent(swatch.modelData.id)
                }
            }
        }
        // The glass look's hex field: what is typed counts as soon as it is a
        // colour; left alone, it shows the colour in use.
        LineField {
            id: hex
            objectName: Kit.glass ? "accent-hex" : ""
            visible: Kit.glass
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            height: 36
            placeholder: root.hue.hexPlaceholder || ""
            readonly property string inUse: root.hue.hex || ""
            onInUseChanged: if (!activeFocus) text = inUse
            onActiveFocusChanged: if (!activeFocus) text = inUse
            Component.onCompleted: text = inUse
            onTextChanged: if (activeFocus) LookPages.typeAccent(text)
        }
        Item { width: 8; height: 1 }
        Rectangle {
            id: strip
            objectName: "accent-hue"
            anchors.verticalCenter: parent.verticalCenter
            width: 120
            height: 26
            color: "transparent"
            border.width: 2
            border.color: root.hue.border || "grey"
            Component.onCompleted: LookPages.track(2, strip)
            // Each band starts where the last one ends on a whole pixel: bands
            // a fraction of a pixel wide left gaps of the ground between them.
            Item {
                x: 2
                y: 2
                width: strip.width - 4
                height: strip.height - 4
                Repeater {
                    model: root.hue.bands || []
                    Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "accent-hue-band-" + index
                        readonly property int count: (root.hue.bands || []).length
                        x: Math.round(index * parent.width / count)
                        width: Math.round((index + 1) * parent.width / count) - x
                        height: parent.height
                        color: modelData
                    }
                }
            }
            Rectangle {
                objectName: "accent-hue-marker"
                visible: root.hue.marker !== undefined
                x: strip.width * (root.hue.marker || 0) - 1.5
                width: 3
                height: strip.height
                color: root.hue.markerColour || "white"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onPressed: (mouse) => LookPages.huePress(mapToItem(null, mouse.x, 0).x)
                onPositionChanged: (mouse) => { if (pressed) LookPages.hueMove(mapToItem(null, mouse.x, 0).x) }
                onReleased: LookPages.hueRelease()
            }
        }
    }
}
