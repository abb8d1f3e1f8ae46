// A home tab: the navigation pill with an optional icon, its label and an
// optional count (Themed.countPill).
import QtQuick
import Torvane.Window

Rectangle {
    id: pill
    property string name: ""
    property string icon: ""
    property string label: ""
    property var count: undefined  // a whole number, or none
    property bool selected: false
    readonly property var widget: {
        Themed.revision
        return Themed.countPill(name, icon, label, count === undefined ? -1 : count, selected)
    }
    signal clicked()
    objectName: name
    height: widget.height
    width: content.implicitWidth + 2 * widget.padding
    radius: widget.radius
    color: widget.fill !== undefined ? widget.fill : "transparent"
    activeFocusOnTab: true
    Keys.onSpacePressed: pill.clicked()
    Keys.onReturnPressed: pill.clicked()
    FocusRings { target: pill; outer: pill.widget.focusOuter; inner: pill.widget.focusInner; radius: pill.radius }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: pill.widget.gap
        KitIcon {
            visible: pill.widget.icon !== undefined
            anchors.verticalCenter: parent.verticalCenter
            objectName: pill.widget.icon !== undefined ? pill.name + "-icon" : ""
            widget: pill.widget.icon || ({})
        }
        WidgetText {
            anchors.verticalCenter: parent.verticalCenter
            objectName: pill.name + "-label"
            widget: pill.widget.label
            color: hover.hovered && pill.widget.hoverText !== undefined ? pill.widget.hoverText
                   : (pill.widget.label.colour !== undefined ? pill.widget.label.colour : "white")
        }
        WidgetText {
            visible: pill.widget.count !== undefined
            anchors.verticalCenter: parent.verticalCenter
            objectName: pill.widget.count !== undefined ? pill.name + "-count" : ""
            widget: pill.widget.count || ({})
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: pill.clicked() }
}
