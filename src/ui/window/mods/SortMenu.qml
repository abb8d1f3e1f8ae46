// The glass Mods page's sort menu, placed under the sort button as it opens.
import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

GlassPanel {
    id: menu
    // The page that shows it: the sorts it offers.
    property Item modsPage
    objectName: "mods-sort-menu"
    visible: modsPage.g.sortOpen === true
    z: 11
    width: 220
    height: menuColumn.height + 12
    radius: 16
    kind: GlassLayer.Strong
    Column {
        id: menuColumn
        x: 6
        y: 6
        width: parent.width - 12
        Repeater {
            model: modsPage.g.sortOpen ? modsPage.g.sorts : []
            Rectangle {
                objectName: modelData.id
                width: menuColumn.width
                height: 36
                radius: 10
                color: pickMouse.containsMouse ? modsPage.styles.pick.hover.background : "transparent"
                ModsLine {
                    objectName: modelData.id + "-label"
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.label
                    size: 14
                }
                Icon {
                    objectName: modelData.selected ? modelData.id + "-tick" : ""
                    visible: modelData.selected
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "icons/glass/tick-02.svg"
                    color: Kit.colours.accent_text
                }
                MouseArea {
                    id: pickMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: FlatPagesView.glassSort(modelData.value)
                }
            }
        }
    }
}
