// The open language menu, above the page: right-aligned with the picker, 40 px
// (glass) or 38 px (flat) below its top. The glass list scrolls past its
// 360 px, and opens above the picker when there is too little room below;
// the flat menu is as tall as its entries; neither runs past the window.
import QtQuick
import Torvane.Window
import "../../shared/kit"

Rectangle {
    id: root
    property Item picker: null
    property var menu: { LookPages.revision; const d = LookPages.language(); return d.menu }
    readonly property bool glass: menu !== undefined && menu.glass === true
    objectName: "language-menu"
    visible: menu !== undefined
    z: 100
    width: menu ? menu.width : 220
    height: (glass ? list.height : flatList.height) + 12
    x: { LookPages.revision; if (!picker || !parent) return 0; return picker.mapToItem(parent, picker.width, 0).x - width }
    // The picker's top in the parent, and the glass list's room below and above it.
    readonly property real pickerTop: { LookPages.revision; return picker && parent ? picker.mapToItem(parent, 0, 0).y : 0 }
    readonly property real roomBelow: parent && menu ? parent.height - (pickerTop + menu.top) - 12 - 8 : 0
    readonly property real roomAbove: pickerTop - 6 - 12 - 8
    readonly property real glassWanted: menu && menu.maxHeight > 0 ? Math.min(list.contentHeight, menu.maxHeight)
                                                                   : list.contentHeight
    // Too little room under the picker for the glass list: it opens above it instead.
    readonly property bool upward: glass && roomBelow < glassWanted && roomAbove > roomBelow
    y: {
        if (!picker || !parent || !menu) return 0;
        return upward ? pickerTop - 6 - height : pickerTop + menu.top;
    }
    color: menu ? menu.background : "transparent"
    radius: glass ? 16 : 0
    border.width: glass ? 0 : 2
    border.color: menu ? menu.border : "transparent"

    // The glass card's two soft shadows; its frosted fill gives way to the menu's colour.
    BoxShadow {
        visible: root.glass
        x: -40
        y: -40
        z: -1
        width: root.width + 80
        height: root.height + 80
        margin: 40
        radius: 16
        shadows: Glass.cardShadows()
    }
    // Presses inside the menu are its own (the window's filter lets them by).
    MouseArea { anchors.fill: parent }

    Flickable {
        id: list
        objectName: root.glass ? "language-list" : ""
        visible: root.glass
        x: 6
        y: 6
        width: root.width - 12
        contentHeight: glassColumn.implicitHeight
        // At most its 360 px, and never past the window's edge on the side it opens to.
        height: Math.max(0, Math.min(root.glassWanted, root.upward ? root.roomAbove : root.roomBelow))
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: glassColumn
            width: list.width
            Repeater {
                model: root.glass ? root.menu.entries : []
                GlassTickItem {
                    required property var modelData
                    width: glassColumn.width
                    widget: { Widgets.revision; return Widgets.tickItem(modelData.id, modelData.label, modelData.selected) }
                    onClicked: LookPages.chooseLanguage(modelData.id)
                }
            }
        }
    }

    // As tall as its entries, but never past the window's bottom edge: the
    // rest scrolls, so the last of the 87 languages can be picked too.
    Flickable {
        id: flatList
        visible: !root.glass
        x: 6
        y: 6
        width: root.width - 12
        contentHeight: flatColumn.implicitHeight
        readonly property real room: root.parent ? root.parent.height - root.y - 12 - 8 : contentHeight
        height: Math.max(0, Math.min(contentHeight, room))
        clip: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: flatColumn
            width: flatList.width
            Repeater {
                model: !root.glass && root.menu ? root.menu.entries : []
                Rectangle {
                    id: entry
                    required property var modelData
                    objectName: modelData.id
                    width: flatColumn.width
                    height: 30
                    color: hover.containsMouse ? root.menu.entryHover : "transparent"
                    Text {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.label
                        font.family: "Geist"
                        // The type scale's "label" style.
                        font.pixelSize: 13
                        font.weight: 400
                        color: root.menu.entryText
                    }
                    Rectangle {
                        visible: entry.modelData.selected
                        objectName: entry.modelData.selected ? "language-selected-mark" : ""
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        color: root.menu.mark
                    }
                    MouseArea {
                        id: hover
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: LookPages.chooseLanguage(entry.modelData.id)
                    }
                }
            }
        }
    }
}
