// The glass version picker of a Torvane instance: the build it plays, and
// the menu of the installed builds with "Manage versions" last.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: wrapper
    visible: HomeHeroView.picker.shown
    width: visible ? button.width : 0
    height: 56
    readonly property var model: HomeHeroView.picker
    property alias menu: pickerMenu

    MouseArea {
        id: button
        objectName: "picker"
        width: Math.max(wrapper.model.minWidth || 170, labels.implicitWidth + 24 + 18 + 32)
        height: 56
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        activeFocusOnTab: true
        onClicked: (mouse) => {
            const at = mapToItem(null, mouse.x, mouse.y);
            HomeHeroView.togglePicker(Math.round(at.x), Math.round(at.y));
        }
        // A key's click is never the press that closed a menu: it always toggles.
        Keys.onSpacePressed: HomeHeroView.togglePicker(-1, -1)
        Keys.onReturnPressed: HomeHeroView.togglePicker(-1, -1)
        Keys.onEnterPressed: HomeHeroView.togglePicker(-1, -1)
        FocusRings {
            objectName: "picker-focus"
            visible: shown
            radius: 14
            outer: Kit.colours.accent_text
            inner: Kit.colours.background
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: button.containsMouse ? PageStyle.home.button.hover.background
                                         : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.08)
        }
        Column {
            id: labels
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: wrapper.model.caption || ""
                font.family: "Geist"
                font.pixelSize: 12
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
                color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.55)
                renderType: Text.NativeRendering
            }
            Text {
                objectName: "picker-label"
                text: wrapper.model.label || ""
                font.family: "Geist"
                font.pixelSize: 15
                lineHeight: 22
                lineHeightMode: Text.FixedHeight
                font.weight: Font.Medium
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
        }
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            rotation: wrapper.model.open ? 180 : 0
            source: "icons/glass/arrow-down-01.svg"
            color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.6)
        }
    }

    HeroMenu {
        id: pickerMenu
        objectName: "picker-menu"
        visible: wrapper.model.open || false
        width: 300
        entries: (wrapper.model.entries || []).concat([{id: "manage", title: wrapper.model.manageTitle,
                                                       detail: wrapper.model.manageDetail}])
        onPicked: (id) => id === "manage" ? HomeHeroView.manageVersions() : HomeHeroView.pickVersion(id)
    }
}
