// The home page's lower half: the selected instance's tabs with their counts
// and the shown tab's panel. Glass: pills on the folder-shaped glass; flat:
// the segmented tabs over the panel. The Overview panel holds the rows of
// instance settings.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: root
    readonly property var tabs: HomeView.tabs
    // Told apart from `tabs`: a click on a tab moves only which one is
    // shown, and the strips keep their delegates.
    readonly property var entries: HomeView.tabEntries
    readonly property var rows: Kit.glass ? (HomeOverviewView.overview.glass || []) : (HomeOverviewView.overview.flat || [])
    readonly property bool overviewShown: tabs.shown === "Overview"
    readonly property color ink: Kit.colours.text
    // The hover and drop states of the elements, in the current look.
    readonly property var stateStyles: PageStyle.homeTabs
    // The open world menu, for the page's press outside it that closes it.
    property Item worldMenu: null
    // The least height of the whole area. Glass: the panel's column under
    // the strip keeps 340 px of its own, so the area adds the 20 px margin,
    // the strip and the column's 8 px holder around it; flat: 340 px.
    readonly property real leastHeight: Kit.glass ? 20 + stripScroll.height + 2 * 8 + 340 : 340

    function repaintGlass() { folder.repaint() }

    // A tab's click: the frame is asked for first, so the render loop's wait
    // before it runs while the click is handled, not after.
    function showTab(name) {
        if (root.Window.window) root.Window.window.update();
        HomeView.setHomeTab(name);
    }

    TabFolder {
        id: folder
        objectName: "home-tabs-folder"
        visible: Kit.glass
        anchors.fill: parent
        anchors.topMargin: 20
        // Narrower than its pills, the strip scrolls sideways: a drag, or the
        // wheel either way. Compact, it spans the folder, whose glass is then
        // one rounded plate with no tab.
        tabs: Flickable {
            id: stripScroll
            objectName: "home-tabs-scroll"
            width: root.tabs.compact ? folder.width : Math.min(pills.width, folder.width)
            height: pills.height
            contentWidth: pills.width
            contentHeight: pills.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width
            clip: true
            MouseArea {
                width: pills.width
                height: pills.height
                acceptedButtons: Qt.NoButton
                onWheel: (wheel) => {
                    const room = stripScroll.contentWidth - stripScroll.width;
                    const step = wheel.pixelDelta.x !== 0 || wheel.pixelDelta.y !== 0
                        ? (Math.abs(wheel.pixelDelta.x) > Math.abs(wheel.pixelDelta.y) ? wheel.pixelDelta.x : wheel.pixelDelta.y)
                        : (Math.abs(wheel.angleDelta.x) > Math.abs(wheel.angleDelta.y) ? wheel.angleDelta.x : wheel.angleDelta.y) / 3;
                    if (room <= 0 || step === 0) {
                        wheel.accepted = false;
                        return;
                    }
                    stripScroll.contentX = Math.max(0, Math.min(room, stripScroll.contentX - step));
                }
            }
            Row {
                id: pills
                topPadding: 8
                rightPadding: 8
                bottomPadding: 4
                leftPadding: 8
                spacing: root.tabs.gap || 4
                Repeater {
                    model: Kit.glass ? root.entries : []
                    // New counts make the pills anew; each takes its place at
                    // once, not at the next frame, so a press meanwhile lands
                    // on the pill under it rather than on the last one made.
                    onItemAdded: pills.forceLayout()
                    delegate: Component {
                        Rectangle {
                            id: pill
                            required property var modelData
                            objectName: modelData.id
                            readonly property bool selected: modelData.name === root.tabs.shown
                            readonly property real pad: root.tabs.sidePadding >= 0 ? root.tabs.sidePadding : 14
                            height: 36
                            width: content.implicitWidth + 2 * pad
                            radius: 10
                            color: pill.selected ? Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.14)
                                 : hover.hovered ? root.stateStyles.tabPill.hover.background : "transparent"
                            Row {
                                id: content
                                anchors.centerIn: parent
                                spacing: 6
                                Icon {
                                    objectName: pill.modelData.id + "-icon"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: pill.modelData.icon !== ""
                                    width: 16
                                    height: 16
                                    source: pill.modelData.icon === "" ? "" : "icons/glass/" + pill.modelData.icon + ".svg"
                                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, pill.selected ? 1 : 0.7)
                                }
                                Text {
                                    objectName: pill.modelData.id + "-label"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: pill.modelData.label
                                    font.family: "Geist"
                                    font.pixelSize: 14
                                    font.weight: pill.selected ? Font.Medium : Font.Normal
                                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, pill.selected ? 1 : 0.7)
                                    renderType: Text.NativeRendering
                                }
                                Text {
                                    objectName: pill.modelData.id + "-count"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: pill.modelData.count >= 0
                                    text: pill.modelData.count
                                    font.family: "Geist"
                                    font.pixelSize: 14
                                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.45)
                                    renderType: Text.NativeRendering
                                }
                            }
                            HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                            TapHandler { onTapped: root.showTab(pill.modelData.name) }
                        }
                    }
                }
            }
        }
        Item {
            objectName: "home-tab-panel"
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            // The Overview scrolls as one: its panels over its rows.
            Flickable {
                id: overviewScroll
                objectName: "overview-scroll"
                visible: Kit.glass && root.overviewShown
                anchors.fill: parent
                contentHeight: overviewColumn.height + 16
                // A panel opened from the instance's menu lies under the pictures
                // and the notes: it scrolls up into view as it opens, and again
                // as it takes its height, until the player scrolls.
                property Item revealing: null
                function reveal(panel) {
                    revealing = panel;
                    Qt.callLater(revealNow);
                }
                function revealNow() {
                    if (revealing === null || !revealing.visible) return;
                    overviewColumn.forceLayout();
                    contentY = Math.max(0, Math.min(overviewColumn.y + revealing.y - 8, contentHeight - height));
                }
                onMovementStarted: revealing = null
                onContentHeightChanged: if (revealing !== null) Qt.callLater(revealNow)
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Column {
                    id: overviewColumn
                    x: 4
                    y: 8
                    width: parent.width - 8
                    spacing: 20
                    TabPanelLoader {
                        panel: "tabs/OverviewPanels.qml"
                        initial: ({ root: root })
                        shown: Kit.glass && (HomeOverviewView.overviewPanels.shown || false)
                        width: parent.width
                    }
                    // The instance's settings follow the game log, the pictures and the
                    // notes; the two panels come first among them, set in as in the flat
                    // look. Opened from the instance's menu: the glass look has no Instance row.
                    TabPanelLoader {
                        panel: "ExportPanel.qml"
                        shown: Kit.glass && (HomeOverviewView.exportPanel.shown || false)
                        x: 40
                        width: parent.width - 40
                        onShownChanged: if (shown) overviewScroll.reveal(this)
                    }
                    TabPanelLoader {
                        panel: "tabs/LaunchPanel.qml"
                        shown: Kit.glass && (HomeOverviewView.launchPanel.shown || false)
                        x: 40
                        width: parent.width - 40
                        onShownChanged: if (shown) overviewScroll.reveal(this)
                    }
                    TabPanelLoader {
                        panel: "tabs/OverviewRows.qml"
                        initial: ({ root: root })
                        shown: Kit.glass
                        width: parent.width
                    }
                }
            }
            // The other tabs' panels scroll when taller than the plate; the
            // Mods tab's list scrolls inside its own room.
            Flickable {
                id: tabScroll
                objectName: "home-tab-scroll"
                visible: Kit.glass && !root.overviewShown && root.tabs.shown !== "Mods"
                anchors.fill: parent
                contentHeight: tabColumn.height + 16
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Column {
                    id: tabColumn
                    x: 4
                    y: 8
                    width: parent.width - 8
                    // The panel hides itself while its tab has nothing to show.
                    TabPanelLoader {
                        panel: "tabs/ShotsPanel.qml"
                        initial: ({ root: root })
                        shown: Kit.glass && root.tabs.shown === "Screenshots"
                        visible: shown && item !== null && (HomeScreenshotsView.screenshots.shown || false)
                        width: parent.width
                    }
                    TabPanelLoader {
                        panel: "tabs/WorldsPanel.qml"
                        initial: ({ root: root })
                        shown: Kit.glass && root.tabs.shown === "Worlds" && (HomeWorldsView.worlds.shown || false)
                        width: parent.width
                    }
                    TabPanelLoader {
                        panel: "tabs/PacksPanel.qml"
                        initial: ({ root: root })
                        shown: Kit.glass && root.tabs.shown === "Packs" && (PacksView.tab.shown || false)
                        width: parent.width
                    }
                    TabPanelLoader {
                        panel: "ServersPanel.qml"
                        shown: Kit.glass && root.tabs.shown === "Multiplayer" && (HomeListsView.servers.shown || false)
                        width: parent.width
                    }
                    TabPanelLoader {
                        panel: "tabs/ConsolePanel.qml"
                        initial: ({ root: root })
                        shown: Kit.glass && (HomeOverviewView.console.shown || false)
                        width: parent.width
                    }
                }
            }
            TabPanelLoader {
                id: glassMods
                panel: "ModsPanel.qml"
                initial: ({ ownLook: Kit.glass, room: parent.height - 16 })
                shown: Kit.glass && root.tabs.shown === "Mods" && (HomeListsView.mods.shown || false)
                x: 4
                y: 8
                width: parent.width - 8
            }
            Binding { target: glassMods.item; property: "ownLook"; value: Kit.glass; when: glassMods.item !== null }
            Binding { target: glassMods.item; property: "room"; value: glassMods.parent.height - 16; when: glassMods.item !== null }
        }
    }

    // The flat look's strip and panel scroll as one when taller than the page.
    // The view reaches 4 px past the tabs on either side, its content set back
    // by as much: the Packs tab's drop zone stands out that far, and the clip
    // would cut its ring.
    Flickable {
        id: flatScroll
        objectName: "home-tabs-flat-scroll"
        visible: !Kit.glass
        anchors.fill: parent
        anchors.leftMargin: -4
        anchors.rightMargin: -4
        contentHeight: flatColumn.height + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: flatColumn
            x: 4
            width: parent.width - 8
            // The strip's row stands 20 px over the tab's body.
            spacing: 20
            // The strip, and the shown tab's actions at the right end of its row.
            Item {
                width: parent.width
                height: Math.max(flatStrip.height, flatActions.height)
                Flow {
                    id: flatStrip
                    objectName: "home-tabs-strip-flat"
                    width: parent.width - (flatActions.width > 0 ? flatActions.width + 16 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Repeater {
                        model: Kit.glass ? [] : root.entries
                        // As the glass pills: each new tab placed as it is made.
                        onItemAdded: flatStrip.forceLayout()
                        delegate: Component {
                            ShellEntry {
                                required property var modelData
                                widget: { Widgets.revision; return Widgets.tabButton(modelData.id, modelData.flatLabel, modelData.name === root.tabs.shown) }
                                onClicked: root.showTab(modelData.name)
                            }
                        }
                    }
                }
                FlatTabActions {
                    id: flatActions
                    objectName: "home-tab-actions"
                    visible: !Kit.glass
                    shown: root.tabs.shown || ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            // The tab's body; the Overview's panels 16 px apart.
            Column {
                width: parent.width
                spacing: 16
                TabPanelLoader {
                    panel: "tabs/InstanceRow.qml"
                    shown: !Kit.glass && root.overviewShown && (HomeOverviewView.instanceCard.shown || false)
                    width: parent.width
                }
                TabPanelLoader {
                    panel: "ExportPanel.qml"
                    shown: !Kit.glass && root.overviewShown && (HomeOverviewView.exportPanel.shown || false)
                    x: 40
                    width: parent.width - 40
                }
                TabPanelLoader {
                    panel: "tabs/LaunchPanel.qml"
                    shown: !Kit.glass && root.overviewShown && (HomeOverviewView.launchPanel.shown || false)
                    x: 40
                    width: parent.width - 40
                }
                TabPanelLoader {
                    panel: "tabs/MemoryCard.qml"
                    shown: !Kit.glass && root.overviewShown && (HomeOverviewView.memoryCard.shown || false)
                    width: parent.width
                }
                TabPanelLoader {
                    panel: "tabs/OverviewRows.qml"
                    initial: ({ root: root })
                    shown: !Kit.glass
                    width: parent.width
                }
                TabPanelLoader {
                    panel: "FlatShots.qml"
                    shown: !Kit.glass && root.tabs.shown === "Screenshots" && (HomeScreenshotsView.screenshots.shown || false)
                    width: parent.width
                }
                // The flat instance tabs show the worlds page.
                TabPanelLoader {
                    panel: "FlatWorlds.qml"
                    initial: ({ tabs: root })
                    shown: !Kit.glass && root.tabs.shown === "Worlds" && (HomeWorldsView.worldsPage.shown || false)
                    width: parent.width
                }
                TabPanelLoader {
                    panel: "FlatPacks.qml"
                    shown: !Kit.glass && root.tabs.shown === "Packs" && (PacksView.tab.shown || false)
                    width: parent.width
                }
                TabPanelLoader {
                    panel: "FlatServers.qml"
                    shown: !Kit.glass && root.tabs.shown === "Multiplayer" && (HomeListsView.servers.shown || false)
                    width: parent.width
                }
                TabPanelLoader {
                    id: flatMods
                    panel: "ModsPanel.qml"
                    initial: ({ ownLook: !Kit.glass, view: flatScroll })
                    shown: !Kit.glass && root.tabs.shown === "Mods" && (HomeListsView.mods.shown || false)
                    width: parent.width
                }
                Binding { target: flatMods.item; property: "ownLook"; value: !Kit.glass; when: flatMods.item !== null }
                TabPanelLoader {
                    panel: "tabs/ConsolePanel.qml"
                    initial: ({ root: root })
                    shown: !Kit.glass && (HomeOverviewView.console.shown || false)
                    width: parent.width
                }
            }
        }
    }
}
