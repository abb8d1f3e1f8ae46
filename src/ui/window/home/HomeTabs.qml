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
    readonly property var tabs: home.tabs
    // Told apart from `tabs`: a click on a tab moves only which one is
    // shown, and the strips keep their delegates.
    readonly property var entries: home.tabEntries
    readonly property var rows: Kit.glass ? (home.overview.glass || []) : (home.overview.flat || [])
    readonly property bool overviewShown: tabs.shown === "Overview"
    readonly property color ink: Kit.colours.text
    // The hover and drop states of the elements, in the current look.
    readonly property var stateStyles: PageStyle.homeTabs
    // The open world menu, for the page's press outside it that closes it.
    property Item worldMenu: null

    // A tab's click: the frame is asked for first, so the render loop's wait
    // before it runs while the click is handled, not after.
    function showTab(name) {
        if (root.Window.window) root.Window.window.update();
        home.setHomeTab(name);
    }

    component RowButtons: Repeater {
        delegate: Component {
            ThemedButton {
                required property var modelData
                name: modelData.id
                label: modelData.label
                kind: modelData.kind
                opacity: modelData.enabled ? 1 : 0.4
                onClicked: home.instanceButton(modelData.id)
            }
        }
    }
    component Caption: Text {
        font.family: "Geist"
        font.pixelSize: 12
        color: Kit.colours.text_muted
        renderType: Text.NativeRendering
    }

    // What runs around the instance's game: four hooks saved together, and
    // a switch a tool this computer has, each saved at once.
    // The selected Java Edition instance's maximum memory: the slider saves
    // on release (wherever the pointer is then), the field on Enter or when
    // it loses the focus.
    component MemoryCard: BlockCard {
        id: memoryCard
        readonly property var card: home.memoryCard
        objectName: "launch-memory-card"
        height: memoryColumn.implicitHeight + 24
        Column {
            id: memoryColumn
            x: 14
            y: 12
            width: parent.width - 28
            spacing: 8
            Text {
                text: memoryCard.card.title || ""
                font.family: Kit.glass ? "Bricolage Grotesque" : "Geist"
                font.pixelSize: 16
                font.weight: 500
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: memoryCard.card.description || ""
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
            Row {
                width: parent.width
                spacing: 12
                Item {
                    id: memorySlider
                    objectName: "launch-memory"
                    width: parent.width - memoryField.width - memoryUnit.width - 24
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    readonly property real fraction: memoryCard.card.fraction || 0
                    Rectangle {
                        width: parent.width
                        height: 6
                        anchors.verticalCenter: parent.verticalCenter
                        color: Kit.colours.border
                        Rectangle {
                            objectName: "launch-memory-fill"
                            width: parent.width * memorySlider.fraction
                            height: parent.height
                            color: Kit.colours.accent_text
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        acceptedButtons: Qt.LeftButton
                        // A sideways drag is the slider's, never the page's scroll.
                        preventStealing: true
                        onPressed: (mouse) => home.pressMemory(mouse.x / width)
                        onPositionChanged: (mouse) => { if (pressed) home.moveMemory(mouse.x / width) }
                        // The grab brings the release here even off the slider: one save.
                        onReleased: home.releaseMemory()
                        onCanceled: home.cancelMemory()
                    }
                }
                LineField {
                    id: memoryField
                    // The instance dialog's row shares the field: only the shown one carries its name.
                    objectName: memoryCard.visible ? "field-MemoryLimit" : ""
                    fieldId: 20
                    width: 120
                    placeholder: "4096"
                    onActiveFocusChanged: home.memoryFocus(activeFocus)
                }
                Text {
                    id: memoryUnit
                    anchors.verticalCenter: parent.verticalCenter
                    text: "MB"
                    font.family: "Geist"
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
            }
            Text {
                objectName: "launch-memory-status"
                visible: (memoryCard.card.status || "") !== ""
                width: parent.width
                wrapMode: Text.Wrap
                text: memoryCard.card.status || ""
                font.family: "Geist"
                font.pixelSize: 12
                color: memoryCard.card.statusFailed ? Kit.colours.danger : Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
        }
    }

    component LaunchPanel: BlockCard {
        id: launch
        readonly property var panel: home.launchPanel
        objectName: "launch-panel"
        height: launchColumn.implicitHeight + 24
        Column {
            id: launchColumn
            x: 14
            y: 12
            width: parent.width - 28
            spacing: 14
            Text {
                text: (launch.panel.title || "").toUpperCase()
                font.family: "Geist"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
            Repeater {
                // Only the shown look's panel makes its fields and switches.
                model: launch.visible ? (launch.panel.fields || []) : []
                delegate: Component {
                    Column {
                        required property var modelData
                        spacing: 6
                        Text {
                            text: parent.modelData.label.toUpperCase()
                            font.family: "Geist"
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            font.letterSpacing: 0.6
                            color: Kit.colours.text_secondary
                            renderType: Text.NativeRendering
                        }
                        LineField {
                            objectName: parent.modelData.id
                            fieldId: parent.modelData.fieldId
                            width: 520
                            placeholder: parent.modelData.placeholder
                            onSubmitted: home.launchSave()
                        }
                        Text {
                            text: parent.modelData.help
                            font.family: "Geist"
                            font.pixelSize: 12
                            color: Kit.colours.text_secondary
                            renderType: Text.NativeRendering
                        }
                    }
                }
            }
            Column {
                visible: (launch.panel.tools || []).length > 0
                spacing: 8
                Text {
                    text: (launch.panel.toolsTitle || "").toUpperCase()
                    font.family: "Geist"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
                Column {
                    spacing: 10
                    Repeater {
                        model: launch.visible ? (launch.panel.tools || []) : []
                        delegate: Component {
                            Row {
                                id: toolRow
                                required property var modelData
                                objectName: modelData.id
                                spacing: 10
                                ThemedSwitch {
                                    name: toolRow.modelData.id + "-s"
                                    on: toolRow.modelData.on
                                    anchors.verticalCenter: parent.verticalCenter
                                    onClicked: home.launchTool(toolRow.modelData.index)
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    Text {
                                        text: toolRow.modelData.title
                                        font.family: "Geist"
                                        font.pixelSize: 13
                                        font.weight: Font.Medium
                                        color: Kit.colours.text
                                        renderType: Text.NativeRendering
                                    }
                                    Text {
                                        text: toolRow.modelData.description
                                        font.family: "Geist"
                                        font.pixelSize: 12
                                        color: Kit.colours.text_secondary
                                        renderType: Text.NativeRendering
                                    }
                                }
                                TapHandler { onTapped: home.launchTool(toolRow.modelData.index) }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                            }
                        }
                    }
                }
            }
            Row {
                spacing: 12
                ThemedButton {
                    name: "launch-save"
                    label: launch.panel.saveLabel || ""
                    kind: 1
                    onClicked: home.launchSave()
                }
                Text {
                    objectName: "launch-status"
                    anchors.verticalCenter: parent.verticalCenter
                    text: launch.panel.status || ""
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: launch.panel.failed ? Kit.colours.danger : Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
            }
        }
    }

    // The flat look's "Instance" row: the name and time played, the last
    // shortcut's outcome, the instance's buttons and the question before Delete.
    // The glass look never shows it, so makes none of its buttons.
    component InstanceRow: Column {
        readonly property var card: home.instanceCard
        spacing: 6
        Text {
            text: parent.card.title || ""
            font.family: "Geist"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        Row {
            spacing: 10
            Text {
                objectName: "instance-name"
                text: parent.parent.card.name || ""
                font.family: "Geist"
                font.pixelSize: 14
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
            Caption { objectName: "instance-play-time"; text: parent.parent.card.playTime || "" }
        }
        Caption {
            objectName: "instance-notice"
            visible: text !== ""
            text: parent.card.notice || ""
            color: parent.card.noticeFailed ? Kit.colours.danger : Kit.colours.text_muted
        }
        Flow {
            width: parent.width
            spacing: 8
            RowButtons { model: Kit.glass ? [] : (parent.parent.card.buttons || []) }
        }
        Flow {
            visible: (parent.card.question || "") !== ""
            width: parent.width
            spacing: 8
            Caption {
                objectName: "instance-question"
                width: Math.min(implicitWidth, parent.width)
                wrapMode: Text.Wrap
                text: parent.parent.card.question || ""
                color: Kit.colours.danger
            }
            RowButtons { model: Kit.glass ? [] : (parent.parent.card.answers || []) }
        }
    }

    // The Screenshots tab: the count with the folder, the grid of pictures
    // with their names, and the button that shows them all or fewer.
    component ShotsPanel: Column {
        id: shots
        readonly property var panel: home.screenshots
        visible: root.tabs.shown === "Screenshots" && (panel.shown || false)
        leftPadding: 12
        rightPadding: 12
        spacing: 12
        readonly property real inner: width - leftPadding - rightPadding
        Item {
            width: shots.inner
            height: 32
            Text {
                objectName: "screenshots-count"
                anchors.verticalCenter: parent.verticalCenter
                text: shots.panel.countText || ""
                font.family: "Geist"
                font.pixelSize: 13
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                renderType: Text.NativeRendering
            }
            PrivacyButton {
                anchors.right: shotsFolder.left
                anchors.rightMargin: 4
            }
            Rectangle {
                id: shotsFolder
                objectName: "screenshots-folder"
                anchors.right: parent.right
                width: 32
                height: 32
                radius: 10
                color: folderHover.hovered ? root.stateStyles.iconButton.hover.background : "transparent"
                Icon {
                    anchors.centerIn: parent
                    width: 17
                    height: 17
                    source: "icons/glass/folder-01.svg"
                    color: root.ink
                }
                HoverHandler { id: folderHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: home.openScreenshotsFolder() }
            }
        }
        Text {
            objectName: "screenshots-failure"
            visible: text !== ""
            width: shots.inner
            wrapMode: Text.Wrap
            text: shots.panel.failure || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: Kit.colours.danger
            renderType: Text.NativeRendering
        }
        Grid {
            id: grid
            width: shots.inner
            columns: shots.panel.columns || 2
            columnSpacing: 12
            rowSpacing: 16
            Repeater {
                model: shots.visible ? (shots.panel.cells || []) : []
                delegate: Component {
                    Column {
                        required property var modelData
                        required property int index
                        objectName: modelData.id
                        width: (grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns
                        // The picture opens large over the window.
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        TapHandler { onTapped: screenshotViewer.show(parent.index) }
                        Rectangle {
                            width: parent.width
                            height: width / 1.7778
                            radius: 12
                            clip: true
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.05)
                            ShotImage {
                                anchors.fill: parent
                                source: parent.parent.modelData.url
                            }
                        }
                        Text {
                            width: parent.width
                            topPadding: 8
                            elide: Text.ElideMiddle
                            text: parent.modelData.name
                            font.family: "Geist"
                            font.pixelSize: 12
                            lineHeight: 18
                            lineHeightMode: Text.FixedHeight
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                            renderType: Text.NativeRendering
                        }
                    }
                }
            }
        }
        // 16 px under the grid: the column's gap and 4 more.
        Item {
            visible: (shots.panel.allButton || "") !== ""
            width: allButton.width
            height: allButton.height + 4
            ThemedButton {
                id: allButton
                y: 4
                name: "screenshots-all"
                label: shots.panel.allButton || ""
                kind: 1
                onClicked: home.toggleShowAllScreenshots()
            }
        }
    }

    // The Worlds tab: one row a world, a click plays it; else how to make one.
    component WorldsPanel: Column {
        id: worlds
        readonly property var panel: home.worlds
        readonly property var rows: panel.rows || []
        spacing: 4
        // The last world action's outcome: its failure, or what it did with
        // the back-up's folder to open.
        Row {
            visible: (worlds.panel.notice || "") !== ""
            spacing: 12
            bottomPadding: 8
            Text {
                objectName: "worlds-notice"
                anchors.verticalCenter: parent.verticalCenter
                text: worlds.panel.notice || ""
                font.family: "Geist"
                font.pixelSize: 13
                color: worlds.panel.noticeFailed ? Kit.colours.danger : root.ink
                renderType: Text.NativeRendering
            }
            ThemedButton {
                visible: worlds.panel.backups || false
                name: "world-backups"
                label: worlds.panel.backupsLabel || ""
                kind: 1
                onClicked: home.openBackups()
            }
        }
        Row {
            visible: worlds.rows.length === 0
            topPadding: 40
            bottomPadding: 40
            leftPadding: 12
            rightPadding: 12
            spacing: 4
            Text {
                objectName: "worlds-empty"
                text: worlds.panel.emptyText || ""
                font.family: "Geist"
                font.pixelSize: 14
                lineHeight: 21
                lineHeightMode: Text.FixedHeight
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                renderType: Text.NativeRendering
            }
            TextLink {
                objectName: "worlds-folder"
                label: worlds.panel.folderLink || ""
                font.family: "Geist"
                lineHeight: 21
                renderType: Text.NativeRendering
                onClicked: home.openSavesFolder()
            }
        }
        Repeater {
            model: worlds.visible ? worlds.rows : []
            delegate: Component {
              // The row, and under it its world's data-pack panel while open.
              Column {
                id: holder
                required property var modelData
                // The row with the open menu lies over the rows below it.
                z: modelData.menuOpen ? 5 : 0
                width: worlds.width
                Rectangle {
                    id: row
                    readonly property var modelData: holder.modelData
                    objectName: modelData.id
                    readonly property bool playable: worlds.panel.clickable === true
                    // Its menu lies over the panel below it.
                    z: 1
                    width: holder.width
                    height: 56
                    radius: 12
                    color: packDrop.containsDrag ? root.stateStyles.worldRow.fileDragOver.background
                         : rowHover.hovered ? root.stateStyles.worldRow.hover.background : "transparent"
                    // Files dragged in onto the row become its world's data packs, whatever its state.
                    DropArea {
                        id: packDrop
                        anchors.fill: parent
                        keys: ["text/uri-list"]
                        onDropped: (drop) => {
                            home.dropDatapacks(row.modelData.folder, drop.urls);
                            drop.accept(Qt.CopyAction);
                        }
                    }
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        // The row's tile: the world's own picture, else the earth.
                        Rectangle {
                            objectName: row.modelData.id + "-icon"
                            visible: worlds.panel.icons === true
                            anchors.verticalCenter: parent.verticalCenter
                            readonly property bool pictured: row.modelData.icon.toString() !== ""
                            width: 36
                            height: 36
                            radius: 9
                            clip: true
                            color: pictured ? "transparent" : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.08)
                            Image {
                                anchors.fill: parent
                                visible: parent.pictured
                                source: row.modelData.icon
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }
                            Icon {
                                objectName: row.modelData.id + "-earth"
                                anchors.centerIn: parent
                                visible: !parent.pictured
                                width: 17
                                height: 17
                                source: "icons/glass/earth.svg"
                                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                objectName: row.modelData.id + "-title"
                                text: row.modelData.title
                                font.family: "Geist"
                                font.pixelSize: 14
                                font.weight: Font.Medium
                                color: root.ink
                                renderType: Text.NativeRendering
                            }
                            Text {
                                objectName: row.modelData.id + "-detail"
                                text: row.modelData.detail
                                font.family: "Geist"
                                font.pixelSize: 12
                                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                                renderType: Text.NativeRendering
                            }
                        }
                    }
                    Text {
                        objectName: row.modelData.id + "-working"
                        visible: row.modelData.busy
                        anchors.right: more.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: worlds.panel.workingLabel || ""
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                        renderType: Text.NativeRendering
                    }
                    // The "more" button while hovered or while its menu is open.
                    Rectangle {
                        id: more
                        objectName: row.modelData.id + "-more"
                        visible: rowHover.hovered || row.modelData.menuOpen
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: visible ? 36 : 0
                        height: 36
                        radius: 10
                        color: row.modelData.menuOpen || moreHover.hovered ? root.stateStyles.moreButton.hover.background
                                                                           : "transparent"
                        Icon {
                            anchors.centerIn: parent
                            width: 17
                            height: 17
                            source: "icons/glass/more-horizontal.svg"
                            color: root.ink
                        }
                        HoverHandler { id: moreHover }
                        // A mouse area takes the press, so the row under it does not play.
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: (mouse) => {
                                const at = mapToItem(null, mouse.x, mouse.y);
                                home.toggleWorldMenu(row.modelData.folder, Math.round(at.x), Math.round(at.y));
                            }
                        }
                    }
                    Rectangle {
                        id: menu
                        objectName: "world-menu"
                        visible: row.modelData.menuOpen
                        z: 10
                        // A row is made anew with each read of the list, its menu open from the start.
                        Component.onCompleted: if (row.modelData.menuOpen) root.worldMenu = menu
                        onVisibleChanged: {
                            if (visible) root.worldMenu = menu;
                            else if (root.worldMenu === menu) root.worldMenu = null;
                        }
                        // Under the row's more button when it fits in the clipped view
                        // holding the list (presses past that view's edge reach nothing),
                        // else beside the button, moved up as far as it must to fit.
                        readonly property real roomBelow: {
                            if (!row.modelData.menuOpen) return height + 52;
                            let view = holder.parent;
                            while (view && !view.clip) view = view.parent;
                            // The holder's own y keeps this current as the list lays its rows out.
                            return view ? view.height - holder.y - holder.parent.mapToItem(view, 0, 0).y : height + 52;
                        }
                        readonly property bool fitsBelow: roomBelow >= height + 52
                        x: fitsBelow ? row.width - width : more.x - width - 4
                        y: fitsBelow ? 52 : Math.min(0, roomBelow - height - 4)
                        width: 230
                        height: menuItems.height + 12
                        radius: 14
                        color: Kit.colours.card
                        border.width: 1
                        border.color: Kit.colours.border
                        Column {
                            id: menuItems
                            x: 6
                            y: 6
                            width: parent.width - 12
                            Repeater {
                                model: row.modelData.menuOpen ? (worlds.panel.menu || []) : []
                                delegate: Component {
                                    Rectangle {
                                        required property var modelData
                                        objectName: modelData.id
                                        width: menuItems.width
                                        height: 36
                                        radius: 8
                                        color: itemHover.hovered ? root.stateStyles.menuItem.hover.background : "transparent"
                                        Row {
                                            x: 10
                                            anchors.verticalCenter: parent.verticalCenter
                                            spacing: 10
                                            Icon {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 16
                                                height: 16
                                                source: "icons/glass/" + parent.parent.modelData.icon + ".svg"
                                                color: root.ink
                                            }
                                            Text {
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: parent.parent.modelData.label
                                                font.family: "Geist"
                                                font.pixelSize: 13
                                                color: root.ink
                                                renderType: Text.NativeRendering
                                            }
                                        }
                                        HoverHandler { id: itemHover }
                                        MouseArea {
                                            anchors.fill: parent
                                            cursorShape: Qt.PointingHandCursor
                                            onClicked: home.worldMenuItem(row.modelData.folder, parent.modelData.id)
                                        }
                                    }
                                }
                            }
                            Item { width: 1; height: 4 }
                            Rectangle {
                                objectName: "world-menu-delete"
                                width: menuItems.width
                                height: 36
                                radius: 8
                                color: deleteHover.hovered ? Qt.rgba(Kit.colours.danger.r, Kit.colours.danger.g, Kit.colours.danger.b, 0.12)
                                                           : "transparent"
                                Row {
                                    x: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 10
                                    Icon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 16
                                        height: 16
                                        source: "icons/glass/delete-02.svg"
                                        color: Kit.colours.danger
                                    }
                                    Text {
                                        objectName: "world-menu-delete-label"
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: row.modelData.armed ? (worlds.panel.armedLabel || "") : (worlds.panel.deleteLabel || "")
                                        font.family: "Geist"
                                        font.pixelSize: 13
                                        color: Kit.colours.danger
                                        renderType: Text.NativeRendering
                                    }
                                }
                                HoverHandler { id: deleteHover }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: home.worldMenuItem(row.modelData.folder, "world-menu-delete")
                                }
                            }
                        }
                    }
                    Text {
                        objectName: row.modelData.id + "-size"
                        visible: !row.modelData.busy && !(rowHover.hovered && row.playable)
                        anchors.right: more.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.size
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                        renderType: Text.NativeRendering
                    }
                    Row {
                        objectName: row.modelData.id + "-play"
                        visible: rowHover.hovered && row.playable
                        anchors.right: more.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            text: worlds.panel.playLabel || ""
                            font.family: "Geist"
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: root.ink
                            renderType: Text.NativeRendering
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15
                            height: 15
                            source: "icons/glass/arrow-right-01.svg"
                            color: root.ink
                        }
                    }
                    HoverHandler { id: rowHover; cursorShape: row.playable ? Qt.PointingHandCursor : Qt.ArrowCursor }
                    TapHandler { onTapped: if (row.playable) home.playWorld(row.modelData.folder) }
                }
                DatapacksPanel {
                    x: 12
                    width: holder.width - 24
                    packs: holder.modelData.datapacks
                }
              }
            }
        }
    }

    // A world's data packs: the header with Add and the folder, the last
    // add's or trash's outcome, and a card a pack with its two-click removal.
    component DatapacksPanel: Column {
        id: panel
        property var packs: ({})
        readonly property var cards: packs.cards || []
        objectName: "world-packs"
        visible: packs.title !== undefined
        spacing: 8
        topPadding: 4
        bottomPadding: 12
        Row {
            spacing: 12
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: (panel.packs.title || "").toUpperCase()
                font.family: "Geist"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                renderType: Text.NativeRendering
            }
            Repeater {
                model: panel.packs.header || []
                delegate: Component {
                    ThemedButton {
                        required property var modelData
                        name: modelData.id
                        label: modelData.label
                        kind: modelData.kind
                        onClicked: home.datapacksClick(modelData.id)
                    }
                }
            }
        }
        Text {
            objectName: "world-packs-notice"
            visible: (panel.packs.notice || "") !== "" && !panel.packs.noticeFailed
            width: panel.width
            wrapMode: Text.Wrap
            text: panel.packs.notice || ""
            font.family: "Geist"
            font.pixelSize: 12
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.7)
            renderType: Text.NativeRendering
        }
        InfoBox {
            objectName: "world-packs-failure"
            visible: panel.packs.noticeFailed === true
            width: panel.width
            message: panel.packs.noticeFailed ? panel.packs.notice : ""
        }
        Text {
            objectName: "world-packs-empty"
            visible: (panel.packs.emptyText || "") !== ""
            width: panel.width
            wrapMode: Text.Wrap
            text: panel.packs.emptyText || ""
            font.family: "Geist"
            font.pixelSize: 12
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
            renderType: Text.NativeRendering
        }
        Repeater {
            model: panel.cards
            delegate: Component {
                BlockCard {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "world-pack-" + index
                    width: panel.width
                    height: Math.max(cardText.implicitHeight, cardButtons.height) + 24
                    Row {
                        x: 12
                        y: 12
                        spacing: 10
                        Icon {
                            width: 16
                            height: 16
                            source: "icons/glass/package-01.svg"
                            color: root.ink
                        }
                        Column {
                            id: cardText
                            width: card.width - 24 - 26 - cardButtons.width - 12
                            spacing: 2
                            Text {
                                objectName: card.objectName + "-name"
                                width: parent.width
                                elide: Text.ElideRight
                                text: card.modelData.name
                                font.family: "Geist"
                                font.pixelSize: 13
                                font.weight: Font.Medium
                                color: root.ink
                                renderType: Text.NativeRendering
                            }
                            Text {
                                visible: card.modelData.description !== ""
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: card.modelData.description
                                font.family: "Geist"
                                font.pixelSize: 12
                                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                                renderType: Text.NativeRendering
                            }
                            Text {
                                objectName: card.objectName + "-caption"
                                visible: card.modelData.caption !== ""
                                text: card.modelData.caption
                                font.family: "Geist"
                                font.pixelSize: 12
                                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.7)
                                renderType: Text.NativeRendering
                            }
                        }
                    }
                    Row {
                        id: cardButtons
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Repeater {
                            model: card.modelData.buttons
                            delegate: Component {
                                ThemedButton {
                                    required property var modelData
                                    name: modelData.id
                                    label: modelData.label
                                    kind: modelData.kind
                                    onClicked: home.datapacksClick(modelData.id)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The Packs tab: the count with the folder, the last change's outcome,
    // the running game's note, and a row a pack with its switch and remove.
    component PacksPanel: Column {
        id: packs
        objectName: "packs"
        readonly property var panel: home.packs
        readonly property var rows: panel.rows || []
        readonly property bool idle: panel.running !== true
        spacing: 8
        Row {
            visible: packs.rows.length === 0
            topPadding: 40
            bottomPadding: 40
            leftPadding: 12
            rightPadding: 12
            spacing: 4
            Text {
                objectName: "packs-empty"
                text: packs.panel.emptyText || ""
                font.family: "Geist"
                font.pixelSize: 14
                lineHeight: 21
                lineHeightMode: Text.FixedHeight
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                renderType: Text.NativeRendering
            }
            TextLink {
                objectName: "packs-add"
                visible: packs.rows.length === 0
                label: packs.panel.addLabel || ""
                font.family: "Geist"
                lineHeight: 21
                renderType: Text.NativeRendering
                onClicked: home.addPacks()
            }
        }
        Item {
            visible: packs.rows.length > 0
            width: packs.width
            height: 40
            Text {
                objectName: "packs-count"
                anchors.verticalCenter: parent.verticalCenter
                text: packs.panel.header || ""
                font.family: "Geist"
                font.pixelSize: 13
                color: root.ink
                renderType: Text.NativeRendering
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                // The kit's glass buttons, 36 px high; adding carries the plus icon.
                GlassButton {
                    widget: { Widgets.revision; return Widgets.button("packs-folder", "", packs.panel.folderLabel || "", 36) }
                    onClicked: home.openPacksFolder()
                }
                GlassButton {
                    visible: packs.rows.length > 0
                    widget: { Widgets.revision; return Widgets.button("packs-add", "plus-sign", packs.panel.addLabel || "", 36) }
                    onClicked: home.addPacks()
                }
            }
        }
        Text {
            objectName: "packs-notice"
            visible: packs.rows.length > 0 && text !== ""
            width: packs.width
            wrapMode: Text.Wrap
            text: packs.panel.notice || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: packs.panel.noticeFailed ? Kit.colours.danger : root.ink
            renderType: Text.NativeRendering
        }
        Text {
            objectName: "packs-running"
            visible: packs.rows.length > 0 && !packs.idle
            width: packs.width
            wrapMode: Text.Wrap
            text: packs.panel.runningNote || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.7)
            renderType: Text.NativeRendering
        }
        Repeater {
            model: packs.visible ? packs.rows : []
            delegate: Component {
                Rectangle {
                    id: pack
                    required property var modelData
                    objectName: modelData.key
                    width: packs.width
                    height: 56
                    radius: 12
                    color: packHover.hovered || modelData.armed ? root.stateStyles.packRow.hover.background
                                                                : "transparent"
                    HoverHandler { id: packHover }
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        // The pack's own picture, else the package icon on the row's tile.
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 36
                            height: 36
                            radius: 9
                            clip: true
                            color: (pack.modelData.icon || "") !== "" ? "transparent"
                                                                      : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.08)
                            Image {
                                objectName: pack.modelData.key + "-picture"
                                anchors.fill: parent
                                visible: (pack.modelData.icon || "") !== ""
                                source: pack.modelData.icon || ""
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                smooth: false
                            }
                            Icon {
                                anchors.centerIn: parent
                                visible: (pack.modelData.icon || "") === ""
                                width: 17
                                height: 17
                                source: "icons/glass/package-01.svg"
                                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                objectName: pack.modelData.key + "-title"
                                text: pack.modelData.title
                                font.family: "Geist"
                                font.pixelSize: 14
                                font.weight: Font.Medium
                                color: root.ink
                                renderType: Text.NativeRendering
                            }
                            Text {
                                objectName: pack.modelData.key + "-detail"
                                text: pack.modelData.detail
                                font.family: "Geist"
                                font.pixelSize: 12
                                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                                renderType: Text.NativeRendering
                            }
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Rectangle {
                            objectName: pack.modelData.armed ? pack.modelData.key + "-trash" : pack.modelData.key + "-remove"
                            visible: packs.idle && (packHover.hovered || pack.modelData.armed)
                            anchors.verticalCenter: parent.verticalCenter
                            width: pack.modelData.armed ? trashLabel.implicitWidth + 24 : 36
                            height: 36
                            radius: 10
                            color: pack.modelData.armed ? (removeHover.hovered ? root.stateStyles.armedRemove.hover.background : "transparent")
                                                        : removeHover.hovered ? root.stateStyles.iconButton.hover.background
                                                                              : "transparent"
                            Icon {
                                anchors.centerIn: parent
                                visible: !pack.modelData.armed
                                width: 17
                                height: 17
                                source: "icons/glass/delete-02.svg"
                                color: root.ink
                            }
                            Text {
                                id: trashLabel
                                anchors.centerIn: parent
                                visible: pack.modelData.armed
                                text: packs.panel.trashLabel || ""
                                font.family: "Geist"
                                font.pixelSize: 13
                                font.weight: Font.Medium
                                color: Kit.colours.danger
                                renderType: Text.NativeRendering
                            }
                            HoverHandler { id: removeHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler { onTapped: home.removePack(pack.modelData.key) }
                        }
                        Rectangle {
                            objectName: pack.modelData.key + "-toggle"
                            anchors.verticalCenter: parent.verticalCenter
                            opacity: packs.idle ? 1 : 0.4
                            width: 40
                            height: 24
                            radius: 12
                            color: pack.modelData.on ? Kit.colours.accent_text : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.18)
                            Rectangle {
                                x: pack.modelData.on ? parent.width - width - 3 : 3
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                radius: 9
                                color: "white"
                            }
                            HoverHandler { cursorShape: packs.idle ? Qt.PointingHandCursor : Qt.ArrowCursor }
                            TapHandler { onTapped: if (packs.idle) home.switchPack(pack.modelData.key) }
                        }
                    }
                }
            }
        }
        // Files dropped anywhere on the tab are added as packs; the whole tab
        // lights up while they are dragged over it.
        Item {
            width: packs.width
            height: 0
            DropArea {
                id: packsDrop
                objectName: "packs-drop"
                // Files from the system only, as the world rows take them.
                keys: ["text/uri-list"]
                y: -parent.y
                width: packs.width
                height: packs.height
                onDropped: (drop) => {
                    home.packFilesChosen(drop.urls);
                    drop.accept();
                }
            }
            Rectangle {
                y: -parent.y
                width: packs.width
                height: packs.height
                radius: 12
                visible: packsDrop.containsDrag
                color: root.stateStyles.packsArea.fileDragOver.background
            }
        }
    }

    // The Console tab: the last run's lines, searched, followed as they
    // come, copied, and the logs folder.
    component ConsolePanel: Column {
        id: consolePanel
        readonly property var model: home.console
        readonly property var lines: model.lines || []
        readonly property var share: home.share
        spacing: 12
        Text {
            objectName: "console-count"
            text: consolePanel.model.countText || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
            renderType: Text.NativeRendering
        }
        Item {
            width: consolePanel.width
            height: 36
            LineField {
                id: search
                objectName: "console-search"
                fieldId: 15
                width: Kit.glass ? 240 : 260
                anchors.verticalCenter: parent.verticalCenter
                placeholder: consolePanel.model.placeholder || ""
                readonly property string typed: text
                onTypedChanged: home.consoleTyped()
            }
            Row {
                objectName: "console-follow"
                x: search.width + 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                ThemedSwitch {
                    name: "console-follow-switch"
                    on: consolePanel.model.follow || false
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: home.toggleConsoleFollow()
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: consolePanel.model.followLabel || ""
                    font.family: "Geist"
                    font.pixelSize: 14
                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.7)
                    renderType: Text.NativeRendering
                    TapHandler { onTapped: home.toggleConsoleFollow() }
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                ThemedButton {
                    name: "console-copy"
                    label: consolePanel.model.copyLabel || ""
                    kind: 1
                    onClicked: home.copyConsole()
                }
                ThemedButton {
                    name: "console-share"
                    label: consolePanel.share.shareLabel || ""
                    kind: 1
                    opacity: consolePanel.share.busy ? 0.4 : 1
                    onClicked: if (!consolePanel.share.busy) home.askShare()
                }
                // Glass draws the folder as its icon; flat spells it out.
                GlassIconButton {
                    visible: Kit.glass
                    anchors.verticalCenter: parent.verticalCenter
                    widget: { Widgets.revision; return Kit.glass ? Widgets.iconButton("console-folder", "folder-01", 36, 17, 10, false) : ({}) }
                    onClicked: home.openLogsFolder()
                }
                ThemedButton {
                    visible: !Kit.glass
                    name: Kit.glass ? "" : "console-folder"
                    label: consolePanel.model.folderLabel || ""
                    kind: 2
                    onClicked: home.openLogsFolder()
                }
            }
        }
        // The upload question, then what the last share left.
        Rectangle {
            objectName: "console-share-question"
            visible: consolePanel.share.asking || false
            width: consolePanel.width
            height: question.height + answers.height + 36
            radius: 12
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.04)
            Text {
                id: question
                objectName: "console-share-text"
                x: 12
                y: 12
                width: parent.width - 24
                wrapMode: Text.Wrap
                text: consolePanel.share.question || ""
                font.family: "Geist"
                font.pixelSize: 13
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.75)
                renderType: Text.NativeRendering
            }
            Row {
                id: answers
                x: 12
                y: question.height + 24
                spacing: 8
                ThemedButton {
                    name: "console-share-no"
                    label: consolePanel.share.cancelLabel || ""
                    kind: 1
                    onClicked: home.cancelShare()
                }
                ThemedButton {
                    name: "console-share-yes"
                    label: consolePanel.share.uploadLabel || ""
                    kind: 0
                    onClicked: home.uploadLog()
                }
            }
        }
        Text {
            objectName: "console-share-sending"
            visible: consolePanel.share.busy || false
            text: consolePanel.share.sending || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.7)
            renderType: Text.NativeRendering
        }
        Text {
            objectName: "console-share-error"
            visible: text !== ""
            width: consolePanel.width
            wrapMode: Text.Wrap
            text: consolePanel.share.failed || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: Kit.colours.danger
            renderType: Text.NativeRendering
        }
        Flow {
            visible: consolePanel.share.shared || false
            width: consolePanel.width
            spacing: 8
            Text {
                objectName: "console-shared"
                height: 36
                verticalAlignment: Text.AlignVCenter
                text: consolePanel.share.sharedText || ""
                font.family: "Geist"
                font.pixelSize: 13
                color: root.ink
                renderType: Text.NativeRendering
            }
            ThemedButton {
                name: "console-link-copy"
                label: consolePanel.share.copyLinkLabel || ""
                kind: Kit.glass ? 1 : 2
                onClicked: home.copyShareLink()
            }
            ThemedButton {
                name: "console-link-open"
                label: consolePanel.share.openLabel || ""
                kind: Kit.glass ? 1 : 2
                onClicked: home.openShareLink()
            }
            ThemedButton {
                name: "console-unshare"
                label: consolePanel.share.deleteLabel || ""
                kind: Kit.glass ? 1 : 2
                onClicked: home.unshareLog()
            }
        }
        Rectangle {
            width: consolePanel.width
            height: 320
            radius: 12
            color: Kit.glass ? Qt.rgba(0, 0, 0, 0.25) : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.04)
            ListView {
                id: consoleLines
                objectName: "console-lines"
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: consolePanel.visible ? consolePanel.lines : []
                // Follow keeps the newest line in view as lines come and the
                // search changes; turning it on jumps there at once. With
                // nothing new, a scrolled-up view stays where the player left it.
                readonly property bool following: consolePanel.model.follow || false
                property real seenTotal: -1
                property string seenQuery: ""
                function follow(force) {
                    const total = consolePanel.model.total || 0
                    const query = search.text.trim()
                    if (following && (force || total !== seenTotal || query !== seenQuery)) positionViewAtEnd()
                    seenTotal = total
                    seenQuery = query
                }
                onCountChanged: follow(false)
                onModelChanged: Qt.callLater(follow, false)
                onFollowingChanged: if (following) Qt.callLater(follow, true)
                delegate: Component {
                    Text {
                        required property var modelData
                        required property int index
                        objectName: "console-line-" + index
                        width: consoleLines.width
                        text: modelData.text
                        elide: Text.ElideRight
                        font.family: "Geist Mono"
                        font.pixelSize: 12
                        lineHeight: 21
                        lineHeightMode: Text.FixedHeight
                        color: modelData.kind === 2 ? Kit.colours.danger
                             : modelData.kind === 1 ? Kit.colours.warning
                             : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.75)
                        renderType: Text.NativeRendering
                    }
                }
            }
        }
    }

    component PanelTitle: Text {
        font.family: "Geist"
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: root.ink
        renderType: Text.NativeRendering
    }
    component PanelLink: Text {
        id: link
        signal clicked()
        font.family: "Geist"
        font.pixelSize: 13
        color: linkHover.hovered ? root.stateStyles.link.hover.text : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
        renderType: Text.NativeRendering
        HoverHandler { id: linkHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: link.clicked() }
    }

    // A screenshot's picture; while privacy is on, read a few pixels wide and
    // stretched, so nothing in it can be made out.
    component ShotImage: Image {
        readonly property bool veiled: home.shotsPrivacy.active === true
        property int sharpWidth: 480
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        sourceSize.width: veiled ? 16 : sharpWidth
        Rectangle {
            objectName: "shot-veil"
            anchors.fill: parent
            visible: parent.veiled
            color: Qt.rgba(0, 0, 0, 0.25)
        }
    }

    // Hides or shows the screenshots' pictures.
    component PrivacyButton: Rectangle {
        readonly property var button: home.shotsPrivacy
        objectName: button.id || "shots-privacy"
        width: 32
        height: 32
        radius: 10
        color: button.active ? Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.14)
             : privacyHover.hovered ? root.stateStyles.iconButton.hover.background : "transparent"
        Icon {
            anchors.centerIn: parent
            width: 17
            height: 17
            source: "icons/glass/" + (parent.button.icon || "view") + ".svg"
            color: root.ink
        }
        HoverHandler { id: privacyHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: home.toggleShotsPrivacy() }
    }

    component OverviewShot: Rectangle {
        property int index
        property url url
        objectName: "overview-shot-" + index
        radius: 12
        clip: true
        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.05)
        ShotImage {
            anchors.fill: parent
            source: parent.url
            sharpWidth: 640
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: home.openScreenshotsTab() }
    }

    // The glass Overview's panels: the game log of this instance's start or
    // game, the newest screenshots beside the patch log of the played release.
    component OverviewPanels: Column {
        id: panels
        readonly property var model: home.overviewPanels
        readonly property var log: model.log || {}
        readonly property var shots: model.shots || {}
        readonly property var patch: model.patch || {}
        readonly property var cells: shots.cells || []
        readonly property var texts: model.texts || {}
        spacing: 20
        Column {
            objectName: "game-log"
            visible: panels.log.shown || false
            width: panels.width
            leftPadding: 12
            rightPadding: 12
            spacing: 12
            Item {
                width: parent.width - 24
                height: 24
                PanelTitle { text: (panels.texts.gameLog || ""); anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "game-log-count"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: panels.log.countText || ""
                    font.family: "Geist"
                    font.pixelSize: 13
                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                    renderType: Text.NativeRendering
                }
            }
            Rectangle {
                width: parent.width - 24
                height: logLines.height + 32
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.25)
                Column {
                    id: logLines
                    x: 16
                    y: 16
                    width: parent.width - 32
                    Repeater {
                        model: panels.log.lines || []
                        delegate: Component {
                            Text {
                                required property var modelData
                                required property int index
                                objectName: "game-log-line-" + index
                                width: logLines.width
                                text: modelData
                                elide: Text.ElideRight
                                font.family: "Geist Mono"
                                font.pixelSize: 12
                                lineHeight: 21
                                lineHeightMode: Text.FixedHeight
                                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.75)
                                renderType: Text.NativeRendering
                            }
                        }
                    }
                }
            }
        }

        Grid {
            id: pair
            width: panels.width
            columns: panels.model.stacked ? 1 : 2
            spacing: 20
            readonly property real notesWidth: panels.model.stacked ? width : 380
            Column {
                id: shotsSection
                objectName: "overview-shots"
                width: panels.model.stacked ? pair.width : pair.width - pair.notesWidth - pair.spacing
                leftPadding: 12
                rightPadding: 12
                readonly property real inner: width - 24
                readonly property int count: panels.shots.count || 0
                Item {
                    width: shotsSection.inner
                    height: 32
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        PanelTitle { text: (panels.texts.screenshots || "") }
                        Text {
                            objectName: "overview-shots-count"
                            visible: shotsSection.count > 0
                            text: shotsSection.count
                            font.family: "Geist"
                            font.pixelSize: 16
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.45)
                            renderType: Text.NativeRendering
                        }
                    }
                    Row {
                        visible: shotsSection.count > 0
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        PrivacyButton { anchors.verticalCenter: parent.verticalCenter }
                        PanelLink {
                            objectName: "shots-see-all"
                            anchors.verticalCenter: parent.verticalCenter
                            text: (panels.texts.seeAll || "")
                            onClicked: home.openScreenshotsTab()
                        }
                    }
                }
                Text {
                    objectName: "overview-shots-empty"
                    visible: panels.cells.length === 0
                    topPadding: 8
                    text: (panels.texts.noShots || "")
                    font.family: "Geist"
                    font.pixelSize: 14
                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                    renderType: Text.NativeRendering
                }
                Item { width: 1; height: 12; visible: panels.cells.length > 0 }
                // One or two: a grid of two 16:9 cells.
                Grid {
                    visible: panels.cells.length > 0 && panels.cells.length < 3
                    columns: 2
                    spacing: 8
                    Repeater {
                        model: panels.cells.length < 3 ? panels.cells.length : 0
                        delegate: Component {
                            OverviewShot {
                                required property int modelData
                                index: modelData
                                url: panels.cells[modelData] ? panels.cells[modelData].url : ""
                                width: (shotsSection.inner - 8) / 2
                                height: width * 9 / 16
                            }
                        }
                    }
                }
                // Three: a large one and two stacked beside it, 8:3 in all.
                Item {
                    visible: panels.cells.length === 3
                    width: shotsSection.inner
                    height: width * 3 / 8
                    OverviewShot {
                        index: 0
                        url: panels.cells[0] ? panels.cells[0].url : ""
                        width: parent.width - parent.width / 3 - 8
                        height: parent.height
                    }
                    OverviewShot {
                        index: 1
                        url: panels.cells[1] ? panels.cells[1].url : ""
                        x: parent.width - width
                        width: parent.width / 3
                        height: (parent.height - 8) / 2
                    }
                    OverviewShot {
                        index: 2
                        url: panels.cells[2] ? panels.cells[2].url : ""
                        x: parent.width - width
                        y: parent.height - height
                        width: parent.width / 3
                        height: (parent.height - 8) / 2
                    }
                }
            }
            // As high as the screenshots beside it (340 px at least); longer
            // notes scroll inside it instead of stretching the page.
            Rectangle {
                objectName: "patch-log"
                width: pair.notesWidth
                height: panels.model.stacked ? 340 : Math.max(340, shotsSection.height)
                radius: 14
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.04)
                Flickable {
                    id: notesScroll
                    objectName: "patch-log-scroll"
                    anchors.fill: parent
                    contentHeight: notesColumn.height + 32
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height
                    clip: true
                    Column {
                        id: notesColumn
                        x: 16
                        y: 16
                        width: notesScroll.width - 32
                        Item {
                            width: parent.width
                            height: 24
                            PanelTitle { text: (panels.texts.patchLog || ""); anchors.verticalCenter: parent.verticalCenter }
                            PanelLink {
                                objectName: "patch-log-all"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: (panels.texts.allNotes || "")
                                onClicked: home.openAllNotes()
                            }
                        }
                        Text {
                            objectName: "patch-log-heading"
                            topPadding: 2
                            width: parent.width
                            elide: Text.ElideRight
                            text: panels.patch.heading || ""
                            font.family: "Geist"
                            font.pixelSize: 13
                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                            renderType: Text.NativeRendering
                        }
                        Column {
                            topPadding: 16
                            width: parent.width
                            spacing: 16
                            Repeater {
                                model: panels.patch.sections || []
                                delegate: Component {
                                    Column {
                                        id: section
                                        required property var modelData
                                        required property int index
                                        objectName: "patch-section-" + index
                                        width: notesColumn.width
                                        Text {
                                            objectName: section.objectName + "-title"
                                            visible: panels.patch.headings || false
                                            text: section.modelData.title
                                            font.family: "Geist"
                                            font.pixelSize: 13
                                            font.weight: Font.Medium
                                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.55)
                                            renderType: Text.NativeRendering
                                        }
                                        Column {
                                            topPadding: 6
                                            width: parent.width
                                            spacing: 6
                                            Repeater {
                                                model: section.modelData.lines
                                                delegate: Component {
                                                    // A round bullet beside the line, which wraps under itself.
                                                    Row {
                                                        required property var modelData
                                                        required property int index
                                                        width: notesColumn.width
                                                        spacing: 10
                                                        Rectangle {
                                                            objectName: section.objectName + "-bullet-" + parent.index
                                                            y: 9
                                                            width: 5
                                                            height: 5
                                                            radius: 2.5
                                                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.4)
                                                        }
                                                        Text {
                                                            objectName: section.objectName + "-line-" + parent.index
                                                            width: parent.width - 15
                                                            wrapMode: Text.Wrap
                                                            text: parent.modelData
                                                            font.family: "Geist"
                                                            font.pixelSize: 14
                                                            lineHeight: 21
                                                            lineHeightMode: Text.FixedHeight
                                                            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.8)
                                                            renderType: Text.NativeRendering
                                                        }
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    component OverviewRows: Column {
        spacing: 0
        Repeater {
            model: root.overviewShown ? root.rows : []
            delegate: Component {
                ThemedSettingRow {
                    required property var modelData
                    name: modelData.id
                    title: modelData.title
                    description: modelData.description
                    descriptionFamily: modelData.mono ? "Geist Mono" : ""
                    Row {
                        spacing: 8
                        Repeater {
                            model: modelData.buttons
                            delegate: Component {
                                ThemedButton {
                                    required property var modelData
                                    name: modelData.id
                                    label: modelData.label
                                    kind: modelData.kind
                                    opacity: modelData.enabled ? 1 : 0.4
                                    onClicked: home.overviewButton(modelData.id)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    TabFolder {
        id: folder
        objectName: "home-tabs-folder"
        visible: Kit.glass
        anchors.fill: parent
        anchors.topMargin: 20
        // Narrower than its pills, the strip scrolls sideways: a drag, or the
        // wheel either way.
        tabs: Flickable {
            id: stripScroll
            objectName: "home-tabs-scroll"
            width: Math.min(pills.width, folder.width)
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
                objectName: "overview-scroll"
                visible: Kit.glass && root.overviewShown
                anchors.fill: parent
                contentHeight: overviewColumn.height + 16
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Column {
                    id: overviewColumn
                    x: 4
                    y: 8
                    width: parent.width - 8
                    spacing: 20
                    ExportPanel {
                        visible: Kit.glass && (home.exportPanel.shown || false)
                        width: parent.width
                    }
                    // Opened from the instance's menu: the glass look has no Instance row.
                    LaunchPanel {
                        visible: Kit.glass && (home.launchPanel.shown || false)
                        width: parent.width
                    }
                    OverviewPanels {
                        visible: Kit.glass && (home.overviewPanels.shown || false)
                        width: parent.width
                    }
                    OverviewRows {
                        visible: Kit.glass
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
                    ShotsPanel {
                        visible: Kit.glass && root.tabs.shown === "Screenshots"
                        width: parent.width
                    }
                    WorldsPanel {
                        visible: Kit.glass && root.tabs.shown === "Worlds" && (home.worlds.shown || false)
                        width: parent.width
                    }
                    PacksPanel {
                        visible: Kit.glass && root.tabs.shown === "Packs" && (home.packs.shown || false)
                        width: parent.width
                    }
                    ServersPanel {
                        visible: Kit.glass && root.tabs.shown === "Multiplayer" && (home.servers.shown || false)
                        width: parent.width
                    }
                    ConsolePanel {
                        visible: Kit.glass && (home.console.shown || false)
                        width: parent.width
                    }
                }
            }
            ModsPanel {
                visible: Kit.glass && root.tabs.shown === "Mods" && (home.mods.shown || false)
                ownLook: Kit.glass
                x: 4
                y: 8
                width: parent.width - 8
                room: parent.height - 16
            }
        }
    }

    // The flat look's strip and panel scroll as one when taller than the page.
    Flickable {
        id: flatScroll
        objectName: "home-tabs-flat-scroll"
        visible: !Kit.glass
        anchors.fill: parent
        contentHeight: flatColumn.height + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: flatColumn
            width: parent.width
            spacing: 16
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
            InstanceRow {
                objectName: "instance-row"
                visible: !Kit.glass && root.overviewShown && (home.instanceCard.shown || false)
                width: parent.width
            }
            ExportPanel {
                visible: !Kit.glass && root.overviewShown && (home.exportPanel.shown || false)
                x: 40
                width: parent.width - 40
            }
            LaunchPanel {
                visible: !Kit.glass && root.overviewShown && (home.launchPanel.shown || false)
                x: 40
                width: parent.width - 40
            }
            MemoryCard {
                visible: !Kit.glass && root.overviewShown && (home.memoryCard.shown || false)
                width: parent.width
            }
            OverviewRows {
                visible: !Kit.glass
                width: parent.width
            }
            FlatShots {
                visible: !Kit.glass && root.tabs.shown === "Screenshots" && (home.screenshots.shown || false)
                width: parent.width
            }
            WorldsPanel {
                visible: !Kit.glass && root.tabs.shown === "Worlds" && (home.worlds.shown || false)
                width: parent.width
            }
            FlatPacks {
                visible: !Kit.glass && root.tabs.shown === "Packs" && (instancePacks.tab.shown || false)
                width: parent.width
            }
            FlatServers {
                visible: !Kit.glass && root.tabs.shown === "Multiplayer" && (home.servers.shown || false)
                width: parent.width
            }
            ModsPanel {
                visible: !Kit.glass && root.tabs.shown === "Mods" && (home.mods.shown || false)
                ownLook: !Kit.glass
                width: parent.width
                view: flatScroll
            }
            ConsolePanel {
                visible: !Kit.glass && (home.console.shown || false)
                width: parent.width
            }
        }
    }
}
