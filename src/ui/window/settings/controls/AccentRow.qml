// The accent: the seven preset swatches, the "any colour" swatch, in the glass
// look the hex field, and the hue strip, which follows the pointer and writes
// the file on release. In the Settings page the strip stands 12 px under the
// swatches: always in the flat look (whose swatches are the presets alone,
// each filled with its own accent), in the glass look while the "any colour"
// swatch has it open.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

LookRow {
    id: root
    property var swatches: { LookPages.revision; Kit.glass; return LookPages.swatches(root.settingsCards) }
    property var hue: { LookPages.revision; return LookPages.hue() }
    objectName: "accent-row"
    // Under its labels when they would keep less than 240 px beside it; in the
    // glass Settings page under them in a window narrower than the wide layout.
    stacked: (root.settingsCards && Kit.glass && Window.window && Window.window.width < Kit.wideWidth)
             || width - controlWidth - 2 * padX - 16 < 240
    row: hue.row || ({})
    readonly property bool stripUnder: root.settingsCards
    readonly property bool stripShown: !root.settingsCards || !Kit.glass || root.hue.open === true

    Item {
        width: implicitWidth
        height: implicitHeight
        implicitWidth: root.stripUnder ? Math.max(swatchRow.width, root.stripShown ? strip.width : 0)
                                       : swatchRow.width + 16 + strip.width
        implicitHeight: root.stripUnder ? swatchRow.height + (root.stripShown ? 12 + strip.height : 0)
                                        : Math.max(swatchRow.height, strip.height)
        Row {
            id: swatchRow
            y: root.stripUnder ? 0 : (parent.height - height) / 2
            spacing: root.settingsCards && !Kit.glass ? 6 : 4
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
                           : (mouse.containsMouse ? PageStyle.themes.accentSwatch.hover.background : "transparent")
                    border.width: modelData.borderWidth || 0
                    border.color: modelData.borderColour || "transparent"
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
                        objectName: swatch.modelData.id + "-chip"
                        visible: swatch.modelData.colour !== undefined
                        anchors.centerIn: parent
                        width: swatch.modelData.chip
                        height: swatch.modelData.chip
                        radius: swatch.modelData.chipRadius
                        color: swatch.modelData.colour !== undefined ? swatch.modelData.colour : "transparent"
                    }
                    Rectangle {
                        objectName: swatch.modelData.id + "-dot"
                        visible: swatch.modelData.dot !== undefined
                        anchors.centerIn: parent
                        width: 8
                        height: 8
                        color: swatch.modelData.dot !== undefined ? swatch.modelData.dot : "transparent"
                    }
                    Icon {
                        objectName: swatch.modelData.id + "-icon"
                        visible: swatch.modelData.id === "accent-any" && swatch.modelData.colour === undefined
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
                objectName: Kit.glass ? "field-AccentHex" : ""
                fieldId: FieldId.AccentHex
                visible: Kit.glass
                anchors.verticalCenter: parent.verticalCenter
                width: 96
                placeholder: root.hue.hexPlaceholder || ""
                readonly property string inUse: root.hue.hex || ""
                onInUseChanged: if (!activeFocus) text = inUse
                onActiveFocusChanged: if (!activeFocus) text = inUse
                Component.onCompleted: text = inUse
                onTextChanged: if (activeFocus) LookPages.typeAccent(text)
            }
        }
        Rectangle {
            id: strip
            objectName: "accent-hue"
            visible: root.stripShown
            x: root.stripUnder ? 0 : swatchRow.width + 16
            y: root.stripUnder ? swatchRow.height + 12 : (parent.height - height) / 2
            width: 120
            height: 26
            color: "transparent"
            border.width: 2
            border.color: root.hue.border || "grey"
            Component.onCompleted: LookPages.track(LookSlider.Hue, strip)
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
