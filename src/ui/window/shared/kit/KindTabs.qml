// The content-kind tab strip: the selected tab is taller and reaches 2 px into
// what lies below; a click goes to the page through the builder's action.
import QtQuick
import Torvane.Kit
import Torvane.Window

// Given a width, tabs that do not fit on the line go on to the next one, so
// a long translation is never cut off at the page's edge.
Flow {
    id: strip
    property string prefix: "mods-kind"
    readonly property var tabs: { Kit.modsKind; Kit.revision; return Kit.kindTabs(prefix) }
    spacing: 4

    Repeater {
        model: strip.tabs
        // The tab's line: the tallest margin box, a selected tab being 42 px with a -2 px bottom margin.
        Item {
            width: tab.width
            height: 40
            Item {
                id: tab
                objectName: modelData.id
                width: row.implicitWidth + 2 * modelData.padding
                height: modelData.height
                y: parent.height - modelData.height - modelData.bottomMargin
                activeFocusOnTab: true
                Keys.onSpacePressed: Kit.click(modelData.id)
                Keys.onReturnPressed: Kit.click(modelData.id)
                Keys.onEnterPressed: Kit.click(modelData.id)

                FocusRings {
                    objectName: modelData.id + "-focus"
                    visible: shown
                    target: tab
                    outer: modelData.ring.outer
                    inner: modelData.ring.inner
                }

                Rectangle {
                    width: parent.width; height: modelData.height
                    color: hover.hovered && modelData.hoverFill ? modelData.hoverFill : modelData.fill
                    // 2 px on the top, left and right; none below.
                    Rectangle { width: parent.width; height: 2; color: modelData.border }
                    Rectangle { width: 2; height: parent.height; color: modelData.border }
                    Rectangle { x: parent.width - 2; width: 2; height: parent.height; color: modelData.border }
                    Rectangle {
                        objectName: modelData.id + "-strip"
                        x: 2; y: 2; width: parent.width - 4; height: modelData.strip.height
                        color: modelData.strip.fill
                    }
                }
                Row {
                    id: row
                    x: modelData.padding
                    height: modelData.height
                    spacing: modelData.gap
                    Icon {
                        objectName: modelData.id + "-icon"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18; height: 18
                        source: modelData.icon
                        color: modelData.iconColour
                    }
                    KitText {
                        objectName: modelData.id + "-label"
                        anchors.verticalCenter: parent.verticalCenter
                        block: modelData.label
                    }
                }
                HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: Kit.click(modelData.id) }
            }
        }
    }
}
