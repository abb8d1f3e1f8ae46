// One row of the side list: a picture or tile the caller adds at the left,
// the title and the status line beside it, and the selected fill. A flat
// theme's row is the kit's selectable item holding the kit's sidebar text.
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
    height: Kit.glass ? 56 : (entryBox.box ? entryBox.box.height : 52)
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    activeFocusOnTab: true
    Keys.onSpacePressed: row.clicked(null)
    Keys.onReturnPressed: row.clicked(null)
    Keys.onEnterPressed: row.clicked(null)
    ShellFocus { objectName: row.objectName + "-focus"; radius: Kit.glass ? 12 : 0 }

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
    onContainsMouseChanged: if (surface || !Kit.glass) Widgets.recordHover(objectName, containsMouse)

    // Flat: a plate while selected, else the row's hover plate fading in and out.
    readonly property var entryBox: { Widgets.revision; return Kit.glass ? ({}) : Widgets.selectableItem(objectName, selected) }
    readonly property var entryFade: {
        Widgets.hover.frame;
        return entryBox.layer ? Widgets.hover.layer(objectName, entryBox.layer) : null;
    }
    // Where the flat row's text starts: the box's padding, the 36 px picture and the gap.
    readonly property real flatTextX: entryBox.box ? entryBox.box.padding.left + 36 + entryBox.box.gap : 56
    Plate {
        objectName: visible && row.objectName !== "" ? row.objectName + "-plate" : ""
        visible: !!row.entryBox.plate
        anchors.fill: parent
        depth: row.entryBox.plate ? row.entryBox.plate.depth : 0
        fill: row.entryBox.plate ? row.entryBox.plate.fill : "transparent"
        edge: row.entryBox.plate && row.entryBox.plate.edge ? row.entryBox.plate.edge.colour : "transparent"
        edgeWidth: row.entryBox.plate && row.entryBox.plate.edge ? row.entryBox.plate.edge.width : 1
    }
    Plate {
        objectName: row.entryFade && row.objectName !== "" ? row.objectName + "-fade" : ""
        visible: row.entryFade !== null && row.entryFade.opacity > 0
        anchors.fill: parent
        depth: row.entryBox.layer ? row.entryBox.layer.plateDepth : 0
        fill: row.entryFade ? row.entryFade.colour : "transparent"
        opacity: row.entryFade ? row.entryFade.opacity : 0
    }
    SidebarText {
        visible: !Kit.glass
        x: row.flatTextX
        anchors.verticalCenter: parent.verticalCenter
        name: visible && row.objectName !== "" ? row.objectName + "-text" : ""
        statusName: visible ? (row.statusName !== "" ? row.statusName : "side-row-state") : ""
        swatchName: visible && row.objectName !== "" ? row.objectName + "-dot" : ""
        maxWidth: row.width - x - (row.entryBox.box ? row.entryBox.box.padding.right : 8)
        widget: { Widgets.revision; return Kit.glass ? ({}) : Widgets.sidebarItemText(row.title, row.status, row.dot ? row.statusColour : null) }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        visible: row.surface !== null
        color: !row.surface ? "transparent"
                            : row.surface.fill !== undefined ? row.surface.fill
                                                             : (row.hoverLayer ? row.hoverLayer.colour : "transparent")
        opacity: row.surface && row.surface.fill === undefined && row.hoverLayer ? row.hoverLayer.opacity : 1
    }
    Column {
        visible: Kit.glass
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
                objectName: Kit.glass && row.objectName !== "" ? row.objectName + "-dot" : ""
                visible: row.dot
                width: 6
                height: 6
                radius: 3
                anchors.verticalCenter: parent.verticalCenter
                color: row.statusColour
            }
            Text {
                // A state line is cut with "…" by design; the window's checks know it by this name.
                objectName: !Kit.glass ? "" : row.statusName !== "" ? row.statusName : "side-row-state"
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
