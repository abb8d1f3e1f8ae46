// The glass Mods page's sort menu, hanging under the sort button.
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
    // The sort button: the menu hangs 52 px below its top, flush with its
    // right edge, and follows it as the rows scroll and the page changes width.
    property Item button
    readonly property point hangsFrom: {
        if (!visible || !button || !parent) return Qt.point(0, 0);
        // Read every place between the button and this menu's parent, so that
        // a move of any of them (a scroll, a wider window) places it again.
        for (let item = button; item && item !== parent; item = item.parent) { item.x; item.y; }
        button.width;
        return button.mapToItem(parent, button.width, 52);
    }
    x: hangsFrom.x - width
    y: hangsFrom.y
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
