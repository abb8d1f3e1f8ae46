// The Mods tab: the running install's line, the mods of the instance (what
// the browser installed, native bundles, a Java Edition instance's jars),
// filtered by their title, each row with the update the check found and its
// switch (a native mod's own controls instead); Update all, Find mods (the
// Mods page), and the native build panel of a Torvane instance holding
// native mods.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../mods"

Column {
    id: panel
    objectName: "instance-mods"
    readonly property var model: HomeListsView.mods
    readonly property int kept: model.kept || 0
    // The first read of the instance's rows runs in the background meanwhile.
    readonly property bool rereading: model.rereading === true
    readonly property bool reading: (model.reading || "") !== "" && !rereading
    readonly property bool empty: !reading && !rereading && (model.count || 0) === 0
    readonly property color ink: Kit.colours.text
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
            onClicked: HomeHeroView.openModsPage()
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
                                onTypedChanged: HomeListsView.modsTyped()
                            }
                            GlassButton {
                                visible: (panel.model.updateAll || "") !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                widget: { Widgets.revision; return Widgets.button(visible ? "instance-mods-update-all" : "", "", panel.model.updateAll || "", 36) }
                                onClicked: HomeListsView.updateAllMods()
                            }
                            // The kit's glass button with the plus icon.
                            GlassButton {
                                anchors.verticalCenter: parent.verticalCenter
                                widget: { Widgets.revision; return Widgets.button("instance-mods-add", "plus-sign", panel.model.findLabel || "", 36) }
                                onClicked: HomeHeroView.openModsPage()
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
                            onTypedChanged: HomeListsView.modsTyped()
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
                // A glass row: the kit's list row's padding around the title block's two lines.
                readonly property real rowHeight: {
                    if (!Kit.glass) return 65;
                    Widgets.revision;
                    const pad = Widgets.listRow("", false, false).box.padding;
                    const block = Widgets.rowTitleDetail("", "");
                    return pad.top + block.title.lineHeight + block.detail.lineHeight + pad.bottom;
                }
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
                    model: panel.ownLook ? HomeListsView.modRows : null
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
                        const at = HomeListsView.modRows.find(id);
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
                    // Tab reaching a row, or a control in it, brings that row in so far
                    // that its focus rings, 4 px past it, show whole: inside the glass
                    // list's clip, or the flat page's view that scrolls these rows.
                    readonly property Item focused: Window.activeFocusItem
                    onFocusedChanged: {
                        let held = focused;
                        while (held && held.parent !== list.contentItem) held = held.parent;
                        if (!held) return;
                        const rings = 4;
                        const view = holder.follows ? panel.view : list;
                        const top = held.mapToItem(view.contentItem, 0, 0).y - rings;
                        const bottom = top + held.height + 2 * rings;
                        if (top < view.contentY) view.contentY = top;
                        else if (bottom > view.contentY + view.height) view.contentY = Math.min(top, bottom - view.height);
                    }
                    // Rows made as the list scrolls join its content last: each one made
                    // stands among the others in its row's place, so that Tab and Backtab
                    // go through the rows in their order, past the first row made too.
                    function inTabOrder(made) {
                        const rows = contentItem.children;
                        for (let i = 0; i < rows.length; ++i)
                            if (rows[i] !== made && rows[i].index !== undefined && rows[i].index > made.index) {
                                Widgets.stackBefore(made, rows[i]);
                                return;
                            }
                    }
                    delegate: Component {
                        Item {
                            id: row
                            required property var mod
                            required property int index
                            readonly property var modelData: mod
                            Component.onCompleted: list.inTabOrder(row)
                            x: list.ringRoom
                            width: ListView.view.width - 2 * list.ringRoom
                            height: face.item ? face.item.height : holder.rowHeight
                            // Glass: a click selects the row, a second one clears it.
                            readonly property bool selected: Kit.glass && HomeListsView.selectedRow === modelData.key
                            // Over the row or anything in it (its switch, its buttons).
                            readonly property bool hovered: rowHover.hovered
                            HoverHandler { id: rowHover }
                            // Flat: 18 px in at both ends and 14 px between the row's parts;
                            // glass: the list row's own 12 px.
                            readonly property real gap: Kit.glass ? 12 : 14
                            Loader {
                                id: face
                                width: row.width
                                sourceComponent: Kit.glass ? glassFace : flatFace
                            }

                            // Glass: the kit's list row around the mod's tile, the lists'
                            // title-and-detail block and the row's controls at its end; a Tab
                            // stop whose Enter or Space is its click, Tab bringing it into view.
                            Component {
                                id: glassFace
                                Item {
                                    height: glassRow.height
                                    // The row is hovered while the pointer is anywhere over it, its
                                    // switch and buttons included, as the hover tracker hears it.
                                    Connections {
                                        target: rowHover
                                        function onHoveredChanged() { Widgets.recordHover(row.modelData.key, rowHover.hovered) }
                                    }
                                    // The rings stand outside the row: the kit's own would fill it.
                                    FocusRings {
                                        objectName: row.modelData.key + "-focus"
                                        target: glassRow
                                        visible: shown
                                        radius: glassRow.box.radius || 0
                                        outer: glassRow.widget.box ? glassRow.widget.box.focusOuter : undefined
                                        inner: glassRow.widget.box ? glassRow.widget.box.focusInner : undefined
                                    }
                                    GlassListRow {
                                        id: glassRow
                                        width: parent.width
                                        widget: {
                                            Widgets.revision;
                                            return Widgets.listRow(row.modelData.key, row.selected, row.hovered);
                                        }
                                        box: Object.assign({}, widget.box || {}, { focusOuter: undefined, focusInner: undefined })
                                        reportsHover: false
                                        onClicked: HomeListsView.selectRow(row.modelData.key)
                                        Keys.onEnterPressed: HomeListsView.selectRow(row.modelData.key)
                                        // The mod's own picture (a jar's icon, a project's), else the puzzle piece.
                                        RowIcon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: row.modelData.key
                                            picture: row.modelData.icon
                                            icon: "puzzle"
                                            ink: panel.ink
                                        }
                                        // The block takes what the row leaves beside its tile and controls.
                                        TitleBlock {
                                            name: row.modelData.key
                                            objectName: row.modelData.key + "-text"
                                            anchors.verticalCenter: parent.verticalCenter
                                            maxWidth: Math.max(0, glassRow.width - glassRow.pad.left - glassRow.pad.right
                                                                  - 36 - (glassRow.box.gap || 0) - glassRow.trailingRoom)
                                            widget: { Widgets.revision; return Widgets.rowTitleDetail(row.modelData.title, row.modelData.detail) }
                                        }
                                        trailing: Loader {
                                            anchors.verticalCenter: parent.verticalCenter
                                            sourceComponent: rowControls
                                        }
                                    }
                                }
                            }

                            // Flat: the card's row under its hairline, 12 px above and below
                            // its 40 px tile; no fill of its own, under the pointer or not.
                            Component {
                                id: flatFace
                                Rectangle {
                                    objectName: row.modelData.key
                                    height: 65
                                    color: "transparent"
                                    // The flat list divides its rows as the card divides its notes.
                                    readonly property real below: 1
                                    readonly property real inset: 18
                                    Rectangle {
                                        objectName: row.modelData.key + "-hairline"
                                        width: parent.width
                                        height: 1
                                        color: Kit.colours.divider
                                    }
                                    // The mod's own picture, else the card's box.
                                    Rectangle {
                                        id: tile
                                        objectName: row.modelData.key + "-tile"
                                        x: parent.inset
                                        // 12 px under the hairline, never moved to a whole pixel's centre.
                                        y: parent.below + (parent.height - parent.below - height) / 2
                                        width: 40
                                        height: width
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
                                            objectName: row.modelData.key + "-picture"
                                            anchors.fill: parent
                                            source: row.modelData.icon
                                            visible: source != "" && status === Image.Ready
                                            fillMode: Image.PreserveAspectFit
                                            asynchronous: true
                                            smooth: true
                                            mipmap: true
                                        }
                                    }
                                    Column {
                                        objectName: row.modelData.key + "-texts"
                                        anchors.left: tile.right
                                        anchors.leftMargin: row.gap
                                        anchors.right: flatControls.left
                                        anchors.rightMargin: row.gap
                                        anchors.verticalCenter: parent.verticalCenter
                                        anchors.verticalCenterOffset: parent.below / 2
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
                                                font.weight: Font.DemiBold
                                                // The "night-ui" style's line and spacing.
                                                font.letterSpacing: -0.07
                                                lineHeightMode: Text.FixedHeight
                                                lineHeight: 14 * 1.45
                                                color: panel.ink
                                                renderType: Text.NativeRendering
                                            }
                                            // The version beside the title, on its baseline.
                                            Text {
                                                id: modVersion
                                                objectName: visible ? row.modelData.key + "-version" : ""
                                                visible: row.modelData.version !== ""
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
                                            text: row.modelData.source
                                            font.family: "Geist"
                                            font.pixelSize: 12
                                            lineHeightMode: Text.FixedHeight
                                            lineHeight: 12 * 1.4
                                            color: Kit.colours.text_muted
                                            renderType: Text.NativeRendering
                                        }
                                    }
                                    Loader {
                                        id: flatControls
                                        objectName: row.modelData.key + "-controls"
                                        anchors.right: parent.right
                                        anchors.rightMargin: parent.inset
                                        anchors.verticalCenter: parent.verticalCenter
                                        anchors.verticalCenterOffset: parent.below / 2
                                        sourceComponent: rowControls
                                    }
                                }
                            }

                            // The row's controls in either look.
                            Component {
                                id: rowControls
                                Row {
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
                                        onClicked: HomeListsView.updateMod(row.modelData.index)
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
                                        TapHandler { onTapped: if (!panel.model.busy) HomeListsView.updateMod(row.modelData.index) }
                                    }
                                    // A native mod's own controls, as the Mods page draws them, 8 px
                                    // apart in the glass look: GitHub's check or update and its
                                    // source, its switch, then its removal. The kinds the Mods page
                                    // gives them: an update filled, a check plain, the source text-only.
                                    Row {
                                        visible: row.modelData.nativeControls === true
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: Kit.glass ? 8 : row.gap
                                        ThemedButton {
                                            name: visible ? row.modelData.githubId : ""
                                            faceName: name ? name + "-face" : ""
                                            visible: row.modelData.nativeControls && row.modelData.github
                                            anchors.verticalCenter: parent.verticalCenter
                                            label: row.modelData.githubLabel || ""
                                            kind: row.modelData.githubPrimary ? ButtonKind.Primary : ButtonKind.Secondary
                                            dimmed: !row.modelData.githubEnabled
                                            onClicked: HomeListsView.nativeMod(row.modelData.githubPrimary ? "update" : "check", row.modelData.index)
                                        }
                                        ThemedButton {
                                            name: visible ? row.modelData.sourceId : ""
                                            faceName: name ? name + "-face" : ""
                                            visible: row.modelData.nativeControls && row.modelData.sourceShown
                                            anchors.verticalCenter: parent.verticalCenter
                                            label: ShellView.translated("Source")
                                            kind: ButtonKind.Quiet
                                            onClicked: HomeListsView.nativeMod("source", row.modelData.index)
                                        }
                                        ThemedSwitch {
                                            name: visible ? row.modelData.nativeSwitchId : ""
                                            visible: row.modelData.nativeControls === true
                                            on: row.modelData.on
                                            anchors.verticalCenter: parent.verticalCenter
                                            opacity: row.modelData.switchable ? 1 : 0.4
                                            onClicked: if (row.modelData.switchable) HomeListsView.nativeMod("switch", row.modelData.index)
                                        }
                                        ThemedButton {
                                            name: visible ? row.modelData.nativeRemoveId : ""
                                            faceName: name ? name + "-face" : ""
                                            visible: row.modelData.nativeControls === true
                                            anchors.verticalCenter: parent.verticalCenter
                                            label: row.modelData.nativeRemove || ""
                                            kind: ButtonKind.Quiet
                                            labelColour: row.modelData.armed ? Kit.colours.danger : undefined
                                            dimmed: !row.modelData.nativeRemoveEnabled
                                            onClicked: HomeListsView.nativeMod("remove", row.modelData.index)
                                        }
                                    }
                                    // The row's switch: the glass look's kit switch, the flat look's own.
                                    ThemedSwitch {
                                        name: visible ? row.modelData.switchId : ""
                                        visible: row.modelData.nativeControls !== true
                                        on: row.modelData.on
                                        anchors.verticalCenter: parent.verticalCenter
                                        opacity: row.modelData.switchable ? 1 : 0.4
                                        onClicked: if (row.modelData.switchable) HomeListsView.switchMod(row.modelData.index)
                                    }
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
