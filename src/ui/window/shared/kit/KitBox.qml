// The frame every widget of the kit shares, from a box description: size and
// padding, fill and border, the hover fade, pressed and hover styles, the tab
// stop with its focus ring, and the click.
import QtQuick
import Torvane.Kit
import Torvane.Window

Item {
    id: root
    property var box: ({})
    property var fadeLayer: null       // a hover fade: radius, colour, plateDepth
    property var plate: null       // a plate under the content: fill, edge
    property var stillFill: undefined
    property bool column: false
    // A name for the box's own face (its fill and border), where a caller reads it.
    property string faceName: ""
    // Content centred along the row, as a button's label in a box made wider than it.
    property bool centred: false
    // Each child centred across the row, as a flex row with its items centred
    // lays them: a Row alone stands every child at its top, so a short one
    // beside a tall one would sit high.
    property bool centresAcross: false
    default property alias content: row.data
    property alias trailing: trail.data
    // Children placed by their own x and y, under or over the content.
    property alias underlay: under.data
    property alias overlay: over.data
    readonly property bool hovered: mouse.containsMouse
    // Off for a box whose caller reports its hover itself: a row that stays
    // hovered while the pointer is on a switch or a button inside it, which
    // takes the pointer from this box's own area.
    property bool reportsHover: true
    readonly property bool pressed: mouse.pressed
    readonly property var pad: box.padding || ({ top: 0, right: 0, bottom: 0, left: 0 })
    readonly property real edge: box.border ? box.border.width : 0
    readonly property bool fixedWidth: box.width !== undefined
    // What the trailing children take of the row, their gap included.
    readonly property real trailingRoom: trail.width > 0 ? trail.width + (box.gap || 0) : 0
    // The hover layer as this frame reads it from the hover tracker: fading in
    // while hovered, out over the 150 ms after ("quick"); motion off jumps.
    readonly property var fadeNow: {
        Widgets.hover.frame;
        if (root.fadeLayer === null) return null;
        if (root.box.id) return Widgets.hover.layer(root.box.id, root.fadeLayer);
        return { colour: root.fadeLayer.colour, opacity: root.hovered ? 1 : 0 };
    }
    readonly property bool platedFade: root.fadeLayer !== null && root.fadeLayer.plateDepth !== undefined
    signal clicked()
    function centreAcross(line) {
        if (!root.centresAcross) return;
        for (let i = 0; i < line.children.length; ++i) {
            const child = line.children[i];
            child.y = Qt.binding(() => (line.height - child.height) / 2);
        }
    }
    onCentresAcrossChanged: { centreAcross(row); centreAcross(trail) }
    // Where in the window the press of the last click came down, and whether a
    // mouse made it (a key's click has no point).
    property point pressPoint
    property bool clickedByMouse: false

    objectName: box.id || ""
    implicitWidth: fixedWidth ? box.width
                              : row.implicitWidth + trail.implicitWidth + (trail.children.length > 0 ? (box.gap || 0) : 0)
                                + pad.left + pad.right + 2 * edge
    implicitHeight: box.height !== undefined ? box.height
                                             : Math.max(row.implicitHeight, trail.implicitHeight) + pad.top + pad.bottom + 2 * edge
    width: box.fillWidth && parent ? parent.width : implicitWidth
    height: implicitHeight
    opacity: (box.pressedOpacity !== undefined && pressed) ? box.pressedOpacity
             : (box.hoverOpacity !== undefined && hovered) ? box.hoverOpacity
             : (box.opacity !== undefined ? box.opacity : 1)
    // A disabled box is no Tab stop, as it takes no click.
    activeFocusOnTab: box.tabStop === true && root.enabled
    transform: Translate { y: root.pressed && root.box.pressedSink ? root.box.pressedSink : 0 }
    Keys.onSpacePressed: { root.clickedByMouse = false; root.clicked() }
    Keys.onReturnPressed: { root.clickedByMouse = false; root.clicked() }

    // The two rings: 4 px of the outer colour, 1.5 px of the inner over it.
    Rectangle {
        visible: root.activeFocus && Widgets.keyboardNavigation && root.box.focusOuter !== undefined
        anchors.fill: parent
        anchors.margins: -4
        radius: (root.box.radius || 0) > 0 ? Math.min(root.box.radius, 9999) + 4 : 0
        color: root.box.focusOuter || "transparent"
        antialiasing: true
    }
    Rectangle {
        visible: root.activeFocus && Widgets.keyboardNavigation && root.box.focusInner !== undefined
        anchors.fill: parent
        anchors.margins: -1.5
        radius: (root.box.radius || 0) > 0 ? Math.min(root.box.radius, 9999) + 1.5 : 0
        color: root.box.focusInner || "transparent"
        antialiasing: true
    }
    Rectangle {
        objectName: root.faceName
        anchors.fill: parent
        radius: Math.min(root.box.radius || 0, Math.min(root.width, root.height) / 2)
        color: (root.hovered && root.box.hoverFill !== undefined) ? root.box.hoverFill
               : (root.box.fill !== undefined ? root.box.fill : "transparent")
        border.width: root.edge
        border.color: root.box.border ? root.box.border.colour : "transparent"
        antialiasing: radius > 0
    }
    Plate {
        visible: root.plate !== null
        anchors.fill: parent
        depth: root.plate ? root.plate.depth : 0
        fill: root.plate ? root.plate.fill : "transparent"
        edge: root.plate && root.plate.edge ? root.plate.edge.colour : "transparent"
        edgeWidth: root.plate && root.plate.edge ? root.plate.edge.width : 1
    }
    Rectangle {
        objectName: root.objectName && root.stillFill !== undefined ? root.objectName + "-still" : ""
        visible: root.stillFill !== undefined
        anchors.fill: parent
        radius: root.box.radius || 0
        color: root.stillFill !== undefined ? root.stillFill : "transparent"
    }
    Rectangle {
        objectName: root.objectName && !root.platedFade && root.fadeLayer !== null ? root.objectName + "-fade" : ""
        visible: root.fadeNow !== null && !root.platedFade
        anchors.fill: parent
        radius: root.fadeLayer ? root.fadeLayer.radius : 0
        color: root.fadeNow ? root.fadeNow.colour : "transparent"
        opacity: root.fadeNow ? root.fadeNow.opacity : 0
        antialiasing: radius > 0
    }
    Plate {
        objectName: root.objectName && root.platedFade ? root.objectName + "-fade" : ""
        visible: root.fadeNow !== null && root.platedFade
        anchors.fill: parent
        depth: root.platedFade ? root.fadeLayer.plateDepth : 0
        fill: root.fadeNow ? root.fadeNow.colour : "transparent"
        opacity: root.fadeNow ? root.fadeNow.opacity : 0
    }
    // A box disabled under the pointer misses the pointer's leaving and would
    // stay lit once enabled again: hiding its area a moment asks afresh.
    onEnabledChanged: if (enabled) {
        mouse.visible = false;
        mouse.visible = true;
    }
    // Under the content, so a box inside this one (an option in a strip, a
    // button in a row) takes its own presses.
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        // A dimmed box that takes no click keeps the ordinary arrow.
        cursorShape: root.box.pointingHand && root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: (press) => root.pressPoint = root.mapToItem(null, press.x, press.y)
        onClicked: { root.clickedByMouse = true; root.clicked() }
        onContainsMouseChanged: if (root.reportsHover && (root.box.tracksHover || root.fadeLayer !== null))
                                    Widgets.recordHover(root.box.id || "", containsMouse)
    }
    Item {
        id: under
        anchors.fill: parent
    }
    Row {
        id: row
        x: (root.fixedWidth || root.centred) && trail.children.length === 0 ? (root.width - width) / 2 : root.pad.left + root.edge
        y: root.pad.top + root.edge + (root.height - root.pad.top - root.pad.bottom - 2 * root.edge - height) / 2
        spacing: root.box.gap || 0
        onChildrenChanged: root.centreAcross(row)
    }
    Row {
        id: trail
        x: root.width - root.pad.right - root.edge - width
        y: root.pad.top + root.edge + (root.height - root.pad.top - root.pad.bottom - 2 * root.edge - height) / 2
        spacing: root.box.gap || 0
        onChildrenChanged: root.centreAcross(trail)
    }
    Item {
        id: over
        anchors.fill: parent
    }
}
