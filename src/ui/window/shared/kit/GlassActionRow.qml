// The servers page's action row: a full-width row with a 16 px glass icon and
// its label in ink, filled under the pointer (Themed.glassActionRow).
import QtQuick
import Torvane.Window

Rectangle {
    id: row
    property string name: ""
    property string icon: ""
    property string label: ""
    readonly property var widget: { Themed.revision; return Themed.glassActionRow(name, icon, label) }
    signal clicked()
    objectName: name
    width: parent ? parent.width : implicitWidth
    implicitWidth: content.implicitWidth + 2 * widget.paddingX
    height: content.implicitHeight + 2 * widget.paddingY
    radius: widget.radius
    color: hover.hovered && widget.hoverFill !== undefined ? widget.hoverFill
           : (widget.fill !== undefined ? widget.fill : "transparent")
    antialiasing: true
    activeFocusOnTab: true
    Keys.onSpacePressed: row.clicked()
    Keys.onReturnPressed: row.clicked()
    FocusRings { target: row; outer: row.widget.focusOuter; inner: row.widget.focusInner; radius: row.radius }
    Row {
        id: content
        x: row.widget.paddingX
        anchors.verticalCenter: parent.verticalCenter
        spacing: row.widget.gap
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            objectName: row.name + "-icon"
            widget: row.widget.icon
        }
        WidgetText {
            anchors.verticalCenter: parent.verticalCenter
            objectName: row.name + "-label"
            widget: row.widget.label
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: row.clicked() }
}
