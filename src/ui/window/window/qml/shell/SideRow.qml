// One row of the side list: a picture or tile the caller adds at the left,
// the title and the status line beside it, and the selected fill.
import QtQuick
import Torvane.Kit

MouseArea {
    id: row
    property string title
    property string status
    property color statusColour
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
    ShellFocus { objectName: row.objectName + "-focus"; radius: 12 }

    Rectangle {
        anchors.fill: parent
        radius: 12
        visible: row.selected || row.containsMouse
        color: row.selected ? Kit.colours.hover : Qt.rgba(Kit.colours.hover.r, Kit.colours.hover.g, Kit.colours.hover.b,
                                                          Kit.colours.hover.a / 2)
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
                width: 6
                height: 6
                radius: 3
                anchors.verticalCenter: parent.verticalCenter
                color: row.statusColour
            }
            Text {
                // A state line is cut with "…" by design; the window's checks know it by this name.
                objectName: row.statusName !== "" ? row.statusName : "side-row-state"
                width: parent.width - 12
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
