// One row of the side list: a picture or tile the caller adds at the left,
// the title and the status line beside it, and the selected fill.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

MouseArea {
    id: row
    property string title
    property string status
    property color statusColour
    // The status line's dot; the flat look's rows of other kinds than a game instance have none.
    property bool dot: true
    // The status line's own name where a caller wants it found.
    property string statusName
    property bool selected: false
    // Room kept at the right for what the caller lays over the row's end.
    property real trailing: 8
    height: 56
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    activeFocusOnTab: true
    Keys.onSpacePressed: row.clicked(null)
    Keys.onReturnPressed: row.clicked(null)
    Keys.onEnterPressed: row.clicked(null)
    ShellFocus { objectName: row.objectName + "-focus"; radius: 12 }

    // The glass look's row is the kit's row surface: ink at 10 % while
    // selected, else a 5 % ink that fades in under the pointer and out after.
    readonly property var surface: { Kit.revision; return Kit.glass ? Kit.rowSurface(objectName, selected, trailing) : null }
    readonly property var hoverLayer: {
        Widgets.hover.frame;
        if (!surface || surface.hoverAlpha === undefined) return null;
        return Widgets.hover.layer(objectName, { fade: "icon", radius: surface.radius,
                                                 colour: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b,
                                                                 surface.hoverAlpha) });
    }
    onContainsMouseChanged: if (surface) Widgets.recordHover(objectName, containsMouse)

    Rectangle {
        objectName: row.objectName !== "" && !row.surface ? row.objectName + "-fill" : ""
        anchors.fill: parent
        radius: 12
        visible: row.surface ? true : row.selected || row.containsMouse
        color: row.surface ? (row.surface.fill !== undefined ? row.surface.fill
                                                             : (row.hoverLayer ? row.hoverLayer.colour : "transparent"))
                           : row.selected ? Kit.colours.hover : Qt.rgba(Kit.colours.hover.r, Kit.colours.hover.g,
                                                                       Kit.colours.hover.b, Kit.colours.hover.a / 2)
        opacity: row.surface && row.surface.fill === undefined && row.hoverLayer ? row.hoverLayer.opacity : 1
    }
    Column {
        x: 58
        width: row.width - 58 - row.trailing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.title
            elide: Text.ElideRight
            font.family: "Geist"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        // Cut with "…" short of the room kept at the right (the menu button's).
        Row {
            width: parent.width
            spacing: 6
            Rectangle {
                objectName: row.objectName !== "" ? row.objectName + "-dot" : ""
                visible: row.dot
                width: 6
                height: 6
                radius: 3
                anchors.verticalCenter: parent.verticalCenter
                color: row.statusColour
            }
            Text {
                // A state line is cut with "…" by design; the window's checks know it by this name.
                objectName: row.statusName !== "" ? row.statusName : "side-row-state"
                width: parent.width - (row.dot ? 12 : 0)
                elide: Text.ElideRight
                text: row.status
                font.family: "Geist"
                font.pixelSize: 12
                color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.6)
                renderType: Text.NativeRendering
            }
        }
    }
}
