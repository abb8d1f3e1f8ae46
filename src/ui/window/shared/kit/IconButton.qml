// The frame's square icon button: a plate behind the icon while active, else
// a half-strength plate that shows under the pointer.
import QtQuick
import Torvane.Kit
import Torvane.Window

Item {
    id: button
    property string icon
    property real size: 40
    property bool active: false
    signal clicked()
    readonly property var look: { Kit.revision; return Kit.iconButton(objectName, icon, size, active) }
    width: size; height: size
    activeFocusOnTab: true

    Plate {
        objectName: button.objectName ? button.objectName + "-plate" : ""
        anchors.fill: parent
        visible: button.active
        fill: button.look.plate ? button.look.plate.fill : "transparent"
        edge: button.look.plate ? button.look.plate.edge : "transparent"
        edgeWidth: 1
    }
    // The hover layer fades as the frame reads it from the hover tracker.
    Plate {
        anchors.fill: parent
        visible: !button.active && !!button.look.hoverPlate
        fill: button.look.hoverPlate || "transparent"
        opacity: {
            Widgets.hover.frame;
            if (!button.objectName) return hover.hovered ? 1 : 0;
            return Widgets.hover.layer(button.objectName, { colour: fill, radius: 0, plateDepth: 1 }).opacity;
        }
    }
    Icon {
        objectName: button.objectName ? button.objectName + "-icon" : ""
        anchors.centerIn: parent
        width: button.look.iconSize; height: width
        source: button.look.icon
        color: button.look.iconColour
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: if (!button.active) Widgets.recordHover(button.objectName, hovered)
    }
    TapHandler { onTapped: button.clicked() }
}
