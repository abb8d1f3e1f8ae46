// The Mods tab: the running install's line, the mods of the instance (what
// the browser installed, native bundles, a Java Edition instance's jars),
// filtered by their title, each row with the update the check found, its
// switch and, for what the browser installed, a remove that asks a second
// click; Update all, Find mods (the Mods page), and the native
// build panel of a Torvane instance holding native mods.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../mods"

Column {
    id: panel
    objectName: "instance-mods"
    readonly property var model: HomeView.mods
    readonly property int kept: model.kept || 0
    // The first read of the instance's rows runs in the background meanwhile.
    readonly property bool rereading: model.rereading === true
    readonly property bool reading: (model.reading || "") !== "" && !rereading
    readonly property bool empty: !reading && !rereading && (model.count || 0) === 0
    readonly property color ink: Kit.colours.text
    readonly property var styles: PageStyle.homeTabs
    // The height the tab may fill, the list scrolling inside it; 0: as tall as
    // its rows, in the page's `view` that scrolls it (rows out of it are not made).
    property real room: 0
    property Flickable view: null
    // Whether this panel is the shown look's: its rows' delegates then stay
    // made while another tab shows, so opening the tab again makes none.
    property bool ownLook: true
    // The flat card stands 12 px under the install's progress lines.
    spacing: Kit.glass ? 8 : 12

    Row {
        objectName: "instance-mods-install"
        visible: (panel.model.installLabel || "") !== ""
        leftPadding: 12
        spacing: 10
        Text {
            objectName: "instance-mods-install-label"
            text: panel.model.installLabel || ""
            font.family: "Geist"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            color: Kit.colours.accent_text
            anchors.verticalCenter: parent.verticalCenter
            renderType: Text.NativeRendering
        }
        Text {
            objectName: "instance-mods-install-step"
            text: panel.model.installStep || ""
            font.family: "Geist Mono"
            font.pixelSize: 13
            color: Qt.rgba(panel.ink.r, panel.ink.g, panel.ink.b, 0.7)
            anchors.verticalCenter: parent.verticalCenter
            renderType: Text.NativeRendering
        }
    }

    // The glass look's empty line with its link; the flat look keeps its card
    // header and says it under the header instead.
    Row {
        visible: panel.empty && Kit.glass
        topPadding: 40
        bottomPadding: 40
        leftPadding: 12
        rightPadding: 12
        spacing: 4
        Text {
            objectName: Kit.glass ? "instance-mods-empty" : ""
            text: panel.model.emptyText || ""
            font.family: "Geist"
            font.pixelSize: 14
            lineHeight: 21
            lineHeightMode: Text.FixedHeight
            color: Qt.rgba(panel.ink.r, panel.ink.g, panel.ink.b, 0.6)
            renderType: Text.NativeRendering
        }
        TextLink {
            objectName: panel.empty && Kit.glass ? "instance-mods-find" : ""
            label: panel.model.findLabel || ""
            lineHeight: 21
            onClicked: HomeView.openModsPage()
        }
    }
    // The glass header is the kit's note box: the count, then the filter and
    // the 36 px buttons at its end; it comes with the first row read. The
    // flat card is the kit's plate two steps deep holding its own header (the
    // title and the filter), the native build panel and the list part, each
    // note of which stands under a hairline.
    Item {
        id: card
        width: panel.width
        height: cardColumn.height
        Plate {
            objectName: "instance-mods-card"
            anchors.fill: parent
            visible: !Kit.glass
            depth: 2
            fill: Qt.rgba(Kit.colours.surface.r, Kit.colours.surface.g, Kit.colours.surface.b, 240 / 255)
            edge: Kit.colours.border
        }
        Column {
            id: cardColumn
            width: parent.width
            spacing: Kit.glass ? 8 : 0
            Loader {
                active: Kit.glass
                visible: active && !panel.empty && !panel.reading
                width: panel.width
                sourceComponent: Component {
                    NoteBox {
                        messageName: "instance-mods-count"
                        widget: { Widgets.revision; return Widgets.noteBox(panel.model.header || "") }
                        trailing: Row {
                            spacing: 8
                            LineField {
                                objectName: "instance-mods-filter"
                                fieldId: FieldId.InstanceModsFilter
                                width: 220
                                anchors.verticalCenter: parent.verticalCenter
                                placeholder: panel.model.placeholder || ""
                                readonly property string typed: text
                                onTypedChanged: HomeView.modsTyped()
                            }
                            GlassButton {
                                visible: (panel.model.updateAll || "") !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                widget: { Widgets.revision; return Widgets.button(visible ? "instance-mods-update-all" : "", "", panel.model.updateAll || "", 36) }
                                onClicked: HomeView.updateAllMods()
                            }
                            // The kit's glass button with the plus icon.
                            GlassButton {
                                anchors.verticalCenter: parent.verticalCenter
                                widget: { Widgets.revision; return Widgets.button("instance-mods-add", "plus-sign", panel.model.findLabel || "", 36) }
                                onClicked: HomeView.openModsPage()
                            }
                        }
                    }
                }
            }
            // The flat card's header stands while the first rows are read too.
            Loader {
                active: !Kit.glass
                visible: active
                width: panel.width
                sourceComponent: Component {
                    Item {
                        objectName: "instance-mods-header"
                        height: Math.max(flatTitle.height, flatFilter.height) + 28
                        Text {
                            id: flatTitle
                            objectName: "instance-mods-title"
                            x: 18
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - 36 - 16 - flatFilter.width)
                            elide: Text.ElideRight
                            text: panel.model.title || ""
                            font.family: "Bricolage Grotesque Display"
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            font.letterSpacing: -0.07
                            lineHeight: 1.45
                            color: panel.ink
                            renderType: Text.NativeRendering
                        }
                        LineField {
                            id: flatFilter
                            objectName: "instance-mods-filter"
                            fieldId: FieldId.InstanceModsFilter
                            width: 240
                            anchors.right: parent.right
                            anchors.rightMargin: 18
                            anchors.verticalCenter: parent.verticalCenter
                            placeholder: panel.model.placeholder || ""
                            readonly property string typed: text
                            onTypedChanged: HomeView.modsTyped()
                        }
                    }
                }
            }
            Text {
                objectName: "instance-mods-notice"
                visible: text !== ""
                leftPadding: Kit.glass ? 12 : 18
                width: panel.width
                wrapMode: Text.Wrap
                text: panel.model.notice || ""
                font.family: "Geist"
                font.pixelSize: 13
                color: panel.model.noticeFailed ? Kit.colours.danger : panel.ink
                renderType: Text.NativeRendering
            }
            FlatNote {
                shown: !Kit.glass && panel.empty
                name: "instance-mods-empty"
                text: panel.model.flatEmpty || ""
            }
            NativePanel {
                visible: !panel.empty && panel.model.native === true && !!FlatPagesView.homeNative
                width: panel.width
                model: FlatPagesView.homeNative || ({})
            }
            // The first read, and a re-read with no row kept by the filter, say so:
            // the flat card under its header and a hairline, in the list's place; the
            // glass tab as its empty line, alone while the first rows are read.
            GlassNote {
                shown: Kit.glass && (panel.reading || (panel.rereading && panel.kept === 0))
                name: "instance-mods-reading"
                text: panel.model.reading || ""
            }
            FlatNote {
                shown: !Kit.glass && (panel.reading || (panel.rereading && panel.kept === 0))
                name: "instance-mods-reading"
                text: panel.model.reading || ""
            }
            GlassNote {
                shown: Kit.glass && !panel.empty && !panel.reading && !panel.rereading && panel.kept === 0
                name: "instance-mods-no-match"
                text: panel.model.noMatch || ""
            }
            FlatNote {
                shown: !Kit.glass && !panel.empty && !panel.reading && !panel.rereading && panel.kept === 0
                name: "instance-mods-no-match"
                text: panel.model.noMatch || ""
            }
            // Only the rows in view are made. The glass look's list scrolls in its
            // room; the flat look's page scrolls the whole panel (`view`), so there
            // the list is a window as tall as the page's view, kept over the rows
            // that show.
            Item {
                id: holder
                visible: !panel.reading && panel.kept > 0
                width: panel.width
                // A flat row: 12 px above and below its 40 px tile, under its 1 px hairline.
                readonly property real rowHeight: Kit.glass ? 56 : 65
                readonly property real rowsHeight: panel.kept * rowHeight
                readonly property bool follows: panel.room <= 0 && panel.view !== null
                height: panel.room > 0 ? Math.max(rowHeight, panel.room - card.y - y) : rowsHeight
                // Where the page's view begins, over the rows' top; while another tab
                // shows, the top, so that tab's scrolling makes no rows here.
                readonly property real viewTop: {
                    if (!follows || !panel.visible) return 0;
                    panel.view.contentY; panel.y; card.y; holder.y; panel.view.height;
                    return panel.view.contentY - holder.mapToItem(panel.view.contentItem, 0, 0).y;
                }
                // Rows read again after a change stand stale: the note takes their
                // place where the player looks, and the list keeps its height and
                // scroll, so the rows come back where they were.
                // The same note as the first read's, in this look's shape.
                Item {
                    id: rereadNote
                    readonly property bool shown: panel.rereading && panel.kept > 0
                    visible: shown
                    width: holder.width
                    height: Kit.glass ? glassReread.height : flatReread.height
                    y: holder.follows ? Math.max(0, Math.min(holder.viewTop, holder.rowsHeight - height)) : 0
                    GlassNote {
                        id: glassReread
                        shown: Kit.glass && rereadNote.shown
                        name: "instance-mods-reading"
                        text: panel.model.reading || ""
                    }
                    FlatNote {
                        id: flatReread
                        shown: !Kit.glass && rereadNote.shown
                        name: "instance-mods-reading"
                        text: panel.model.reading || ""
                    }
                }
                ListView {
                    id: list
                    objectName: "instance-mods-list"
                    visible: !panel.rereading
                    // The test pointer scrolls the page, not this window over it.
                    readonly property bool followsOuterView: holder.follows
                    // Glass: the clip reaches 4 px past the rows on every side, so a
                    // focused row's rings show whole; the rows stand where they did.
                    readonly property real ringRoom: Kit.glass ? 4 : 0
                    x: -ringRoom
                    width: holder.width + 2 * ringRoom
                    height: holder.follows ? Math.min(holder.rowsHeight, panel.view.height) : holder.height + 2 * ringRoom
                    y: holder.follows ? Math.max(0, Math.min(holder.viewTop, holder.rowsHeight - height)) : -ringRoom
                    topMargin: ringRoom
                    bottomMargin: ringRoom
                    clip: panel.room > 0
                    interactive: panel.room > 0 && contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    keyNavigationEnabled: false
                    model: panel.ownLook ? HomeView.modRows : null
                    // No current row: ListView keeps its current row made wherever the list scrolls.
                    currentIndex: -1
                    onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
                    Binding on contentY {
                        when: holder.follows
                        value: list.y
                        restoreMode: Binding.RestoreNone
                    }
                    // Another filter, or another count of rows kept, starts at the top.
                    readonly property real renewed: panel.model.listRenewed || 0
                    onRenewedChanged: if (!holder.follows) positionViewAtBeginning()
                    // The test pointer's "reveal": the row holding the element `id` is
                    // brought into view (its delegate may not exist yet); false when no row holds it.
                    function reveal(id) {
                        const at = HomeView.modRows.find(id);
                        if (at < 0) return false;
                        if (holder.follows) {
                            const view = panel.view;
                            const top = holder.mapToItem(view.contentItem, 0, at * holder.rowHeight).y;
                            view.contentY = Math.max(0, Math.min(top - 24, view.contentHeight - view.height));
                            forceLayout();
                        } else {
                            positionViewAtIndex(at, ListView.Beginning);
                        }
                        return true;
                    }
                    delegate: Component {
                        Rectangle {
                            id: row
                            required property var mod
                            required property int index
                            readonly property var modelData: mod
                            objectName: modelData.key
                            x: list.ringRoom
                            width: ListView.view.width - 2 * list.ringRoom
                            height: holder.rowHeight
                            // The flat row has no fill of its own, under the pointer or not.
                            radius: Kit.glass ? 12 : 0
                            // Glass: a click selects the row, a second one clears it; the
                            // selected row keeps the hover's fill.
                            readonly property bool selected: Kit.glass && HomeView.selectedRow === modelData.key
                            color: Kit.glass && (rowHover.hovered || modelData.armed || selected) ? panel.styles.packRow.hover.background
                                                                                                 : "transparent"
                            HoverHandler { id: rowHover }
                            TapHandler {
                                enabled: Kit.glass
                                onTapped: HomeView.selectRow(row.modelData.key)
                            }
                            // Glass: the kit's list row, a Tab stop in its focus rings whose
                            // Enter or Space is its click; Tab brings it into view.
                            activeFocusOnTab: Kit.glass
                            Keys.onSpacePressed: if (Kit.glass) HomeView.selectRow(row.modelData.key)
                            Keys.onReturnPressed: if (Kit.glass) HomeView.selectRow(row.modelData.key)
                            Keys.onEnterPressed: if (Kit.glass) HomeView.selectRow(row.modelData.key)
                            onActiveFocusChanged: if (activeFocus && Kit.glass) list.positionViewAtIndex(index, ListView.Contain)
                            FocusRings {
                                objectName: Kit.glass ? row.modelData.key + "-focus" : ""
                                visible: shown
                                radius: 12
                                outer: Kit.colours.accent_text
                                inner: Kit.colours.background
                            }
                            // The flat list divides its rows as the card divides its notes.
                            readonly property real below: Kit.glass ? 0 : 1
                            // Flat: 18 px in at both ends and 14 px between the row's parts.
                            readonly property real inset: Kit.glass ? 12 : 18
                            readonly property real gap: Kit.glass ? 12 : 14
                            Rectangle {
                                objectName: Kit.glass ? "" : row.modelData.key + "-hairline"
                                visible: !Kit.glass
                                width: parent.width
                                height: 1
                                color: Kit.colours.divider
                            }
                            // The mod's own picture (a jar's icon), else the puzzle piece:
                            // glass, the lists' row tile; flat, the card's box.
                            Item {
                                id: tile
                                anchors.left: parent.left
                                anchors.leftMargin: row.inset
                                anchors.verticalCenter: Kit.glass ? parent.verticalCenter : undefined
                                // Flat: 12 px under the hairline, never moved to a whole pixel's centre.
                                y: row.below + (row.height - row.below - height) / 2
                                width: Kit.glass ? 36 : 40
                                height: width
                                RowIcon {
                                    visible: Kit.glass
                                    name: Kit.glass ? row.modelData.key : ""
                                    picture: Kit.glass ? row.modelData.icon : ""
                                    icon: "puzzle"
                                    ink: panel.ink
                                }
                                Rectangle {
                                    objectName: Kit.glass ? "" : row.modelData.key + "-tile"
                                    visible: !Kit.glass
                                    anchors.fill: parent
                                    clip: true
                                    // Without a picture: the card surface holding the box at half the tile.
                                    color: picture.visible ? "transparent" : Kit.colours.card_surface
                                    Icon {
                                        objectName: visible ? row.modelData.key + "-tile-icon" : ""
                                        anchors.centerIn: parent
                                        visible: !picture.visible
                                        width: tile.width / 2
                                        height: width
                                        source: "icons/box.svg"
                                        color: Kit.colours.text_muted
                                    }
                                    Image {
                                        id: picture
                                        objectName: Kit.glass ? "" : row.modelData.key + "-picture"
                                        anchors.fill: parent
                                        source: Kit.glass ? "" : row.modelData.icon
                                        visible: source != "" && status === Image.Ready
                                        fillMode: Image.PreserveAspectFit
                                        asynchronous: true
                                        smooth: true
                                        mipmap: true
                                    }
                                }
                            }
                            Column {
                                objectName: Kit.glass ? "" : row.modelData.key + "-texts"
                                anchors.left: tile.right
                                anchors.leftMargin: row.gap
                                anchors.right: rowControls.left
                                anchors.rightMargin: row.gap
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.verticalCenterOffset: row.below / 2
                                spacing: 2
                                Row {
                                    width: parent.width
                                    spacing: 6
                                    Text {
                                        id: modTitle
                                        objectName: row.modelData.key + "-title"
                                        width: Math.min(implicitWidth, parent.width - (modVersion.visible ? modVersion.implicitWidth + 6 : 0))
                                        elide: Text.ElideRight
                                        text: row.modelData.title
                                        font.family: "Geist"
                                        font.pixelSize: 14
                                        font.weight: Kit.glass ? Font.Medium : Font.DemiBold
                                        // Flat: the "night-ui" style's line and spacing.
                                        font.letterSpacing: Kit.glass ? 0 : -0.07
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: Kit.glass ? 21 : 14 * 1.45
                                        color: panel.ink
                                        renderType: Text.NativeRendering
                                    }
                                    // The flat row names the version beside the title, on its baseline.
                                    Text {
                                        id: modVersion
                                        objectName: visible ? row.modelData.key + "-version" : ""
                                        visible: !Kit.glass && row.modelData.version !== ""
                                        anchors.baseline: modTitle.baseline
                                        text: row.modelData.version
                                        font.family: "Geist"
                                        font.pixelSize: 12
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: 12 * 1.4
                                        color: Kit.colours.text_muted
                                        renderType: Text.NativeRendering
                                    }
                                }
                                Text {
                                    objectName: row.modelData.key + "-detail"
                                    width: parent.width
                                    elide: Text.ElideRight
                                    text: Kit.glass ? row.modelData.detail : row.modelData.source
                                    font.family: "Geist"
                                    // Glass: the lists' title-and-detail pair, 13 px on a 19.5 px line.
                                    font.pixelSize: Kit.glass ? 13 : 12
                                    lineHeightMode: Text.FixedHeight
                                    lineHeight: Kit.glass ? 19.5 : 12 * 1.4
                                    color: Kit.glass ? Qt.rgba(panel.ink.r, panel.ink.g, panel.ink.b, 0.55) : Kit.colours.text_muted
                                    renderType: Text.NativeRendering
                                }
                            }
                            Row {
                                id: rowControls
                                objectName: Kit.glass ? "" : row.modelData.key + "-controls"
                                anchors.right: parent.right
                                anchors.rightMargin: row.inset
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.verticalCenterOffset: row.below / 2
                                spacing: row.gap
                                // An update the check found: inert while an install runs.
                                // Glass, the kit's 32 px button; flat, the warning chip.
                                GlassButton {
                                    visible: Kit.glass && row.modelData.update !== ""
                                    anchors.verticalCenter: parent.verticalCenter
                                    enabled: !panel.model.busy
                                    opacity: enabled ? 1 : 0.4
                                    widget: {
                                        Widgets.revision;
                                        return visible ? Widgets.button(row.modelData.updateId, "", row.modelData.update, 32) : ({});
                                    }
                                    onClicked: HomeView.updateMod(row.modelData.index)
                                }
                                Rectangle {
                                    objectName: Kit.glass ? "" : row.modelData.updateId
                                    visible: !Kit.glass && row.modelData.update !== ""
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: updateLabel.implicitWidth + 20
                                    height: 24
                                    opacity: panel.model.busy ? 0.4 : 1
                                    color: updateHover.hovered && !panel.model.busy ? PageStyle.homeTabs.modUpdate.hover.background
                                         : Qt.rgba(Kit.colours.warning.r, Kit.colours.warning.g, Kit.colours.warning.b, 41 / 255)
                                    Text {
                                        id: updateLabel
                                        objectName: Kit.glass ? "" : row.modelData.updateId + "-label"
                                        anchors.centerIn: parent
                                        text: row.modelData.update
                                        font.family: "Geist"
                                        font.pixelSize: 12
                                        font.weight: Font.DemiBold
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: 12 * 1.4
                                        color: Kit.colours.warning
                                        renderType: Text.NativeRendering
                                    }
                                    HoverHandler { id: updateHover; cursorShape: Qt.PointingHandCursor }
                                    TapHandler { onTapped: if (!panel.model.busy) HomeView.updateMod(row.modelData.index) }
                                }
                                // A native mod's own controls: GitHub's check or update and its source, then its removal.
                                // The kinds the Mods page gives them: an update filled, a check plain, the source text-only.
                                ThemedButton {
                                    name: visible ? row.modelData.githubId : ""
                                    faceName: name ? name + "-face" : ""
                                    visible: row.modelData.nativeControls && row.modelData.github
                                    anchors.verticalCenter: parent.verticalCenter
                                    label: row.modelData.githubLabel || ""
                                    kind: row.modelData.githubPrimary ? ButtonKind.Primary : ButtonKind.Secondary
                                    dimmed: !row.modelData.githubEnabled
                                    onClicked: HomeView.nativeMod(row.modelData.githubPrimary ? "update" : "check", row.modelData.index)
                                }
                                ThemedButton {
                                    name: visible ? row.modelData.sourceId : ""
                                    faceName: name ? name + "-face" : ""
                                    visible: row.modelData.nativeControls && row.modelData.sourceShown
                                    anchors.verticalCenter: parent.verticalCenter
                                    label: ShellView.translated("Source")
                                    kind: ButtonKind.Quiet
                                    onClicked: HomeView.nativeMod("source", row.modelData.index)
                                }
                                Rectangle {
                                    objectName: row.modelData.armed ? row.modelData.key + "-trash" : row.modelData.key + "-remove"
                                    visible: !row.modelData.nativeControls && row.modelData.removable && !panel.model.busy &&
                                             (rowHover.hovered || row.modelData.armed)
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: row.modelData.armed ? trashLabel.implicitWidth + 24 : 36
                                    height: 36
                                    radius: 10
                                    color: row.modelData.armed ? Qt.rgba(Kit.colours.danger.r, Kit.colours.danger.g, Kit.colours.danger.b, 0.16)
                                                               : removeHover.hovered ? panel.styles.iconButton.hover.background
                                                                                     : "transparent"
                                    Icon {
                                        anchors.centerIn: parent
                                        visible: !row.modelData.armed
                                        width: 17
                                        height: 17
                                        source: "icons/glass/delete-02.svg"
                                        color: panel.ink
                                    }
                                    Text {
                                        id: trashLabel
                                        anchors.centerIn: parent
                                        visible: row.modelData.armed
                                        text: panel.model.removeLabel || ""
                                        font.family: "Geist"
                                        font.pixelSize: 13
                                        color: Kit.colours.danger
                                        renderType: Text.NativeRendering
                                    }
                                    HoverHandler { id: removeHover; cursorShape: Qt.PointingHandCursor }
                                    // Its press is its own: the row under it is not selected by it.
                                    TapHandler {
                                        gesturePolicy: TapHandler.WithinBounds
                                        onTapped: HomeView.removeMod(row.modelData.index)
                                    }
                                }
                                ThemedSwitch {
                                    name: row.modelData.nativeControls ? row.modelData.nativeSwitchId : row.modelData.switchId
                                    on: row.modelData.on
                                    anchors.verticalCenter: parent.verticalCenter
                                    opacity: row.modelData.switchable ? 1 : 0.4
                                    onClicked: if (row.modelData.switchable)
                                                   row.modelData.nativeControls ? HomeView.nativeMod("switch", row.modelData.index)
                                                                                : HomeView.switchMod(row.modelData.index)
                                }
                                ThemedButton {
                                    name: visible ? row.modelData.nativeRemoveId : ""
                                    faceName: name ? name + "-face" : ""
                                    visible: row.modelData.nativeControls
                                    anchors.verticalCenter: parent.verticalCenter
                                    label: row.modelData.nativeRemove || ""
                                    kind: ButtonKind.Quiet
                                    labelColour: row.modelData.armed ? Kit.colours.danger : undefined
                                    dimmed: !row.modelData.nativeRemoveEnabled
                                    onClicked: HomeView.nativeMod("remove", row.modelData.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // A glass note of the tab: the lists' empty line, 40 px above and below.
    component GlassNote: Text {
        property bool shown: false
        property string name: ""
        objectName: shown ? name : ""
        visible: shown
        topPadding: 40
        bottomPadding: 40
        leftPadding: 12
        rightPadding: 12
        font.family: "Geist"
        font.pixelSize: 14
        lineHeight: 21
        lineHeightMode: Text.FixedHeight
        color: Qt.rgba(panel.ink.r, panel.ink.g, panel.ink.b, 0.6)
        renderType: Text.NativeRendering
    }

    // A flat note of the card: the text in the display family under a hairline.
    component FlatNote: Column {
        property bool shown: false
        property string name: ""
        property alias text: note.text
        visible: shown
        width: panel.width
        Rectangle {
            width: parent.width
            height: 1
            color: Kit.colours.divider
        }
        Text {
            id: note
            objectName: parent.shown ? parent.name : ""
            topPadding: 16
            bottomPadding: 16
            leftPadding: 18
            rightPadding: 18
            font.family: "Bricolage Grotesque Display"
            font.pixelSize: 14
            font.weight: Font.Medium
            font.letterSpacing: -0.07
            lineHeight: 1.45
            color: Kit.colours.text_muted
            renderType: Text.NativeRendering
        }
    }
}
