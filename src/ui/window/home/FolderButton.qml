// The glass folder button: its icon opens the instance's folder; while the
// pointer is over it (or its menu is open) a "more" part opens the folder menu.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: wrapper
    visible: HomeHeroView.folder.shown
    width: visible ? group.width : 0
    height: 56
    readonly property var model: HomeHeroView.folder
    property alias menu: folderMenu

    Rectangle {
        id: group
        objectName: "folder-group"
        width: row.width
        height: 56
        radius: 14
        // The pointer over either part, or the gap around "more".
        readonly property bool hovered: folderArea.containsMouse || more.containsMouse || moreBox.containsMouse
        onHoveredChanged: HomeHeroView.setFolderHovered(hovered)
        // From the keyboard: Space or Enter opens the folder; Tab goes on to
        // the "more" part, shown while either has the focus.
        activeFocusOnTab: true
        Keys.onSpacePressed: HomeHeroView.openFolder()
        Keys.onReturnPressed: HomeHeroView.openFolder()
        Keys.onEnterPressed: HomeHeroView.openFolder()
        FocusRings {
            objectName: "folder-group-focus"
            visible: shown
            radius: 14
            outer: Kit.colours.accent_text
            inner: Kit.colours.background
        }
        color: hovered ? PageStyle.home.button.hover.background : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.08)
        Row {
            id: row
            MouseArea {
                id: folderArea
                objectName: "home-folder"
                width: 56
                height: 56
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: HomeHeroView.openFolder()
                Icon {
                    anchors.centerIn: parent
                    width: 21
                    height: 21
                    source: "icons/glass/folder-01.svg"
                    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.8)
                }
            }
            // Revealed over the folder group as its group-hover style says.
            MouseArea {
                id: moreBox
                readonly property var reveal: PageStyle.home.moreButton.groupHover
                visible: wrapper.model.more || group.activeFocus || more.activeFocus
                width: visible ? reveal.width + reveal.marginRight : 0
                opacity: visible ? reveal.opacity : 0
                height: 56
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
                MouseArea {
                    id: more
                    objectName: "folder-more"
                    y: 8
                    width: moreBox.reveal.width
                    height: 40
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    activeFocusOnTab: true
                    onClicked: (mouse) => {
                        const at = mapToItem(null, mouse.x, mouse.y);
                        HomeHeroView.toggleFolderMenu(Math.round(at.x), Math.round(at.y));
                    }
                    // A key's click is never the press that closed a menu: it always toggles.
                    Keys.onSpacePressed: HomeHeroView.toggleFolderMenu(-1, -1)
                    Keys.onReturnPressed: HomeHeroView.toggleFolderMenu(-1, -1)
                    Keys.onEnterPressed: HomeHeroView.toggleFolderMenu(-1, -1)
                    FocusRings {
                        visible: shown
                        radius: 10
                        outer: Kit.colours.accent_text
                        inner: Kit.colours.background
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: more.containsMouse || wrapper.model.open ? PageStyle.home.moreButton.hover.background : "transparent"
                    }
                    Icon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        source: "icons/glass/more-horizontal.svg"
                        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.8)
                    }
                }
            }
        }
    }

    HeroMenu {
        id: folderMenu
        objectName: "folder-menu"
        visible: wrapper.model.open || false
        width: 290
        entries: wrapper.model.entries || []
        onPicked: (id) => HomeHeroView.folderEntry(id)
    }
}
