// The glass look's Mods page: the heading with the kind tabs, then either the
// open project's page (the running install's status leading its panel) or the
// browser: the search line with its sort menu, the source and filter controls,
// the result rows with "More", and the pane of the picked project beside the
// rows (below them when the window is narrow), then the running install's
// status and the last result, and the sections below. The page is one list
// whose rows are made only while in view; its data and clicks are `FlatPagesView`'.
import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Item {
    id: page
    objectName: "glass-mods"
    readonly property var g: FlatPagesView.glassMods
    readonly property var flat: FlatPagesView.mods
    readonly property bool projectOpen: page.flat.projectShown === true
    readonly property bool wide: page.g.wide === true
    readonly property var detail: page.projectOpen || page.g.detailShown !== true ? null : page.g.detail
    readonly property bool paneBeside: page.wide && page.detail !== null
    // The scrolled list, which the project page's version rows cull against.
    readonly property Flickable scrolled: list

    function ink(share) { return Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, share) }
    readonly property var styles: PageStyle.mods
    function toneColour(tone) {
        return tone === 1 ? Kit.colours.success : tone === 2 ? Kit.colours.warning : tone === 3 ? page.ink(0.4) : page.ink(0.5)
    }

    Binding { target: FlatPagesView; property: "glassWidth"; value: page.Window.width }

    component Pill: Rectangle {
        id: pill
        property string name
        property string label
        property bool selected: false
        signal picked()
        objectName: name
        height: 32
        width: pillText.implicitWidth + 24
        radius: 10
        color: selected ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.12) : "transparent"
        activeFocusOnTab: true
        Keys.onSpacePressed: pill.picked()
        Keys.onReturnPressed: pill.picked()
        ShellFocus { radius: 10 }
        ModsLine {
            id: pillText
            objectName: pill.name + "-label"
            anchors.centerIn: parent
            text: pill.label
            weight: pill.selected ? 500 : 400
            share: pill.selected ? 1 : 0.7
            color: !pill.selected && pillMouse.containsMouse ? page.styles.pill.hover.text : page.ink(share)
        }
        MouseArea {
            id: pillMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: pill.picked()
        }
    }

    // The status line's two copies: after the browser's body, and leading
    // the open project's panel; `named` is the one shown, the one with the ids.
    component Status: ModsStatus {
        label: page.g.statusLabel || ""
        step: page.g.statusStep || ""
        notice: page.g.notice || ""
        failed: page.g.noticeFailed === true
    }

    PageListView {
        id: list
        objectName: "mods-results"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        // No row is current: a list gives its current row the keyboard, and the
        // rows an Enter brings would take it from the search box typed in.
        currentIndex: -1
        spacing: 4
        // The rows moved in place, row by row, so that a pick, More's answer or
        // a redraw leaves the list where it is; with none of its own (a project
        // open, nothing found) it holds one empty row.
        model: FlatPagesView.glassModsRows
        readonly property real bodyWidth: page.paneBeside ? width - 370 : width

        // The main panel under the search line, the controls, the rows and
        // "More": drawn only over the part in view, so scrolling a long list
        // repaints a frost of the viewport's size. It lies in the scrolled
        // content with the rows (a list's own children do not scroll).
        GlassPanel {
            id: mainPanel
            objectName: "mods-main-panel"
            parent: list.contentItem
            readonly property real from: list.headerItem ? list.headerItem.y + list.headerItem.bodyTop : 0
            readonly property real to: list.footerItem ? list.footerItem.y + list.footerItem.rowsEnd + 8 : from
            visible: !page.projectOpen && list.headerItem !== null
            z: -1
            radius: 20
            width: list.bodyWidth
            // Never past the rows' end: scrolled beyond them, it has nothing to cover.
            y: Math.min(to, Math.max(from, list.contentY - 40))
            height: Math.max(0, Math.min(to, list.contentY + list.height + 40) - y)
        }

        // Scrolls the row holding the named element into view; false when no row holds it.
        function reveal(name) {
            const at = FlatPagesView.glassModsRows.find(name);
            if (at < 0) return false;
            positionViewAtIndex(at, ListView.Beginning);
            return true;
        }

        header: Column {
            id: top
            width: list.width
            // The body's top, where the main panel and the pane beside it start.
            property alias bodyTop: searchLine.y

            // 26 px above the heading, as on every page.
            Item { width: 1; height: 26 }
            // The heading and the kind tabs: side by side when wide, stacked when narrow.
            Grid {
                id: heading
                width: top.width
                columns: page.wide ? 2 : 1
                columnSpacing: 20
                rowSpacing: 16
                verticalItemAlignment: Grid.AlignBottom
                // The pages' one heading: the title at 46 px, the subtitle 12 px under it.
                Column {
                    width: page.wide ? top.width - tabs.width - 20 : top.width
                    spacing: 12
                    ModsLine {
                        objectName: "mods-title"
                        text: page.g.title || ""
                        font.family: "Bricolage Grotesque Display"
                        size: 46
                        weight: 600
                        lineHeight: 46
                        lineHeightMode: Text.FixedHeight
                        // Qt gives the last line the font's own height; the box is whole lines.
                        height: Math.max(lineCount, 1) * 46
                        verticalAlignment: Text.AlignVCenter
                    }
                    ModsLine {
                        objectName: "mods-subtitle"
                        width: Math.min(parent.width, 615)
                        wrapMode: Text.Wrap
                        text: page.g.subtitle || ""
                        size: 15
                        share: 0.7
                        lineHeight: 23.25
                        lineHeightMode: Text.FixedHeight
                    }
                }
                Flickable {
                    id: tabs
                    objectName: page.wide ? "" : "mods-kind-tabs"
                    width: page.wide ? tabRow.width : top.width
                    height: 32
                    contentWidth: tabRow.width
                    clip: !page.wide
                    interactive: !page.wide && tabRow.width > width
                    boundsBehavior: Flickable.StopAtBounds
                    Row {
                        id: tabRow
                        spacing: 4
                        Repeater {
                            model: page.g.kinds || []
                            Pill {
                                name: modelData.id
                                label: modelData.label
                                selected: modelData.selected
                                onPicked: FlatPagesView.modsKind(modelData.value)
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 28 }

            // The first install of a native mod waits here for the player's word.
            GlassPanel {
                objectName: "native-notice"
                visible: (page.flat.nativeNotice || "") !== ""
                width: top.width
                height: visible ? notice.height + 40 : 0
                radius: 20
                Column {
                    id: notice
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 12
                    ModsLine {
                        objectName: "native-notice-text"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: page.flat.nativeNotice || ""
                        size: 14
                    }
                    Row {
                        spacing: 8
                        ModsButton {
                            name: "native-notice-install"
                            label: ShellView.translated("Install")
                            primary: true
                            onClicked: FlatPagesView.modsNativeNotice(true)
                        }
                        ModsButton {
                            name: "native-notice-cancel"
                            label: ShellView.translated("Cancel")
                            onClicked: FlatPagesView.modsNativeNotice(false)
                        }
                    }
                }
            }
            Item { width: 1; height: (page.flat.nativeNotice || "") !== "" ? 20 : 0 }

            // The open project's page stands in place of the browser.
            // The running install's lines lead it, in the same panel.
            GlassPanel {
                objectName: "mods-project-panel"
                visible: page.projectOpen
                width: top.width
                height: visible ? projectColumn.height + 40 : 0
                radius: 20
                Column {
                    id: projectColumn
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 10
                    Status {
                        width: parent.width
                        named: page.projectOpen
                    }
                    FlatProject {
                        id: projectPage
                        width: parent.width
                        model: page.projectOpen ? page.flat.project : null
                        viewport: page.scrolled
                    }
                }
            }

            // The browser's body: the search line, the controls, then the rows
            // below this header. The search line keeps 4 px inside the main
            // panel's 8 px padding above and at the sides, and 8 px below.
            Item {
                id: searchLine
                visible: !page.projectOpen
                width: list.bodyWidth
                height: 8 + 4 + 44 + 8

                Row {
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8
                    // The magnifier, 10 px, then the text, inside 14 px at the sides; the
                    // whole box is the field, so a press anywhere on it focuses it.
                    LineField {
                        id: search
                        objectName: "mods-search"
                        width: parent.width - sort.width - 8
                        height: 44
                        boxed: false
                        leadPadding: 14 + 17 + 10
                        padding: 14
                        maxChars: 100
                        visibleCount: 40
                        text: page.flat.query || ""
                        placeholder: page.g.placeholder || ""
                        placeholderColour: page.ink(0.5)
                        onSubmitted: FlatPagesView.modsSearch(text)
                        readonly property string typed: text
                        onTypedChanged: FlatPagesView.modsQuery(text)
                        Rectangle {
                            z: -1
                            anchors.fill: parent
                            radius: 12
                            color: page.ink(search.activeFocus ? 0.11 : 0.07)
                        }
                        Icon {
                            objectName: "mods-search-icon"
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 17
                            height: 17
                            source: "icons/glass/search-01.svg"
                            color: page.ink(0.55)
                        }
                    }
                    Rectangle {
                        id: sort
                        objectName: "mods-sort"
                        width: sortRow.width + 28
                        height: 44
                        radius: 12
                        color: page.g.sortOpen || sortMouse.containsMouse ? page.styles.sort.hover.background : page.ink(0.07)
                        // The menu hangs from this button wherever it goes.
                        Binding { target: menu; property: "button"; value: sort }
                        // A click of the press that has just closed the menu leaves it closed.
                        function flip(pressedAt) {
                            const dismissed = page.sortDismissed;
                            page.sortDismissed = false;
                            if (pressedAt && dismissed && pressedAt.x === page.sortDismissedAt.x &&
                                    pressedAt.y === page.sortDismissedAt.y)
                                return;
                            FlatPagesView.glassSortMenu(!page.g.sortOpen);
                        }
                        activeFocusOnTab: true
                        Keys.onSpacePressed: sort.flip()
                        Keys.onReturnPressed: sort.flip()
                        ShellFocus { radius: 12 }
                        Row {
                            id: sortRow
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            ModsLine {
                                objectName: "mods-sort-label"
                                text: page.g.sortLabel || ""
                                size: 14
                            }
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                source: "icons/glass/arrow-down-01.svg"
                                color: page.ink(0.6)
                                rotation: page.g.sortOpen ? 180 : 0
                            }
                        }
                        MouseArea {
                            id: sortMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            // In window px, as the window tells its presses.
                            property point pressedAt
                            onPressed: (mouse) => {
                                const at = mapToItem(null, mouse.x, mouse.y);
                                pressedAt = Qt.point(Math.round(at.x), Math.round(at.y));
                            }
                            onClicked: sort.flip(pressedAt)
                        }
                    }
                }
            }
            Column {
                id: body
                visible: !page.projectOpen
                x: 8
                width: list.bodyWidth - 16
                spacing: 12
                bottomPadding: 10

                // "Show everything", the sources, the filters and where installs go.
                MouseArea {
                    objectName: "mods-everything"
                    visible: page.g.everythingRow === true
                    width: everythingRow.width
                    height: 24
                    cursorShape: Qt.PointingHandCursor
                    onClicked: FlatPagesView.modsEverything()
                    Row {
                        id: everythingRow
                        spacing: 10
                        ThemedSwitch {
                            name: "mods-everything-switch"
                            on: page.g.everything === true
                            anchors.verticalCenter: parent.verticalCenter
                            onClicked: FlatPagesView.modsEverything()
                        }
                        ModsLine {
                            anchors.verticalCenter: parent.verticalCenter
                            text: ShellView.translated("Show everything")
                            share: 0.7
                        }
                    }
                }
                Row {
                    objectName: "mods-source"
                    visible: page.g.sourceRow === true
                    spacing: 4
                    Repeater {
                        model: page.g.sources || []
                        Pill {
                            name: modelData.id
                            label: modelData.label
                            selected: modelData.selected
                            onPicked: FlatPagesView.modsSource(modelData.value)
                        }
                    }
                    Row {
                        height: 32
                        spacing: 6
                        leftPadding: 12
                        ModsLine {
                            objectName: "mods-source-soon"
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.g.coming || ""
                            share: 0.35
                        }
                        ModsLine {
                            objectName: "mods-source-soon-word"
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.g.comingWord || ""
                            share: 0.35
                        }
                    }
                }
                FlatFilters { width: parent.width; model: page.flat }
                // The install targets: where an install goes and, for a data pack,
                // the world it goes into, 8 px apart.
                Column {
                    visible: (page.g.targetLine || "") !== "" || (page.g.worlds || []).length > 0
                    width: parent.width
                    spacing: 8
                    // Where an install goes, in the "caption" style.
                    ModsLine {
                        objectName: "mods-target"
                        visible: text !== ""
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: page.g.targetLine || ""
                        size: 12
                        lineHeight: 18
                        lineHeightMode: Text.FixedHeight
                        share: 0.55
                    }
                    // A data pack's world: the chosen one the secondary button
                    // framed in the accent colour, the others text only.
                    Flow {
                        objectName: "mods-worlds"
                        visible: (page.g.worlds || []).length > 0
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: page.g.worlds || []
                            ThemedButton {
                                id: world
                                required property var modelData
                                required property int index
                                name: modelData.id
                                faceName: name + "-face"
                                label: modelData.label
                                kind: modelData.selected ? ButtonKind.Secondary : ButtonKind.Quiet
                                onClicked: FlatPagesView.glassWorld(index)
                                Rectangle {
                                    objectName: world.name + "-accent"
                                    visible: world.modelData.selected
                                    anchors.fill: parent
                                    radius: world.widget.radius
                                    color: "transparent"
                                    border.width: 2
                                    border.color: Kit.colours.accent_text
                                }
                            }
                        }
                    }
                }
                ModsLine {
                    objectName: "mods-message"
                    visible: page.g.message !== ""
                    width: parent.width
                    topPadding: 24
                    bottomPadding: 24
                    leftPadding: 16
                    rightPadding: 16
                    wrapMode: Text.Wrap
                    text: page.g.message || ""
                    size: 14
                    share: 0.6
                }
            }
        }

        delegate: Rectangle {
            id: row
            required property var entry
            objectName: entry.id
            // The empty row of a list without rows.
            readonly property bool blank: entry.id === ""
            visible: !blank
            x: 8
            width: list.bodyWidth - 16
            // The 40 px tile with 10 px above and below.
            height: blank ? 0 : 60
            // The kit's row surface: ink at 10 % while selected, else bare
            // until a 5 % ink fades in under the pointer.
            readonly property var surface: { Kit.revision; return Kit.rowSurface(objectName, entry.selected === true, 12) }
            readonly property var hoverLayer: {
                Widgets.hover.frame;
                if (surface.hoverAlpha === undefined) return null;
                return Widgets.hover.layer(objectName, { radius: surface.radius, colour: page.ink(surface.hoverAlpha) });
            }
            radius: surface.radius
            color: surface.fill !== undefined && surface.fill !== null ? surface.fill : "transparent"
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                visible: row.hoverLayer !== null
                color: row.hoverLayer ? row.hoverLayer.colour : "transparent"
                opacity: row.hoverLayer ? row.hoverLayer.opacity : 0
            }
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                activeFocusOnTab: true
                onContainsMouseChanged: Widgets.recordHover(row.objectName, containsMouse)
                onClicked: FlatPagesView.glassSelect(row.entry.project)
                Keys.onSpacePressed: FlatPagesView.glassSelect(row.entry.project)
                Keys.onReturnPressed: FlatPagesView.glassSelect(row.entry.project)
                ShellFocus { radius: 12 }
            }
            ProjectBadge {
                objectName: "mods-badge-" + row.entry.project
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                initial: row.entry.initial
                icon: row.entry.icon || ""
            }
            Column {
                x: 64
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - status.width - action.width - 36
                spacing: 3
                Row {
                    width: parent.width
                    spacing: 8
                    ModsLine {
                        id: rowTitle
                        width: Math.min(implicitWidth, parent.width)
                        elide: Text.ElideRight
                        text: row.entry.title
                        size: 14
                        weight: 500
                    }
                    ModsLine {
                        // On the title's baseline, a size smaller.
                        anchors.baseline: rowTitle.baseline
                        width: Math.max(0, parent.width - rowTitle.width - 8)
                        elide: Text.ElideRight
                        text: row.entry.byline
                        share: 0.5
                    }
                }
                ModsLine {
                    width: parent.width
                    elide: Text.ElideRight
                    text: row.entry.summary
                    share: 0.6
                }
            }
            ModsLine {
                id: status
                objectName: row.entry.id + "-status"
                anchors.right: action.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.entry.status
                weight: row.entry.tone === 0 ? 400 : 500
                color: page.toneColour(row.entry.tone)
            }
            Item {
                id: action
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: row.entry.action === 2 ? 20 : button.width
                height: 32
                // The kit's glass button; a disabled one is dimmed and takes
                // no click.
                GlassButton {
                    id: button
                    visible: row.entry.action !== 2
                    enabled: row.entry.action === 0
                    opacity: enabled ? 1 : 0.5
                    widget: { Widgets.revision; return Widgets.button(row.entry.actionId, "", row.entry.actionLabel, 32) }
                    onClicked: FlatPagesView.modsInstall(row.entry.project)
                }
                // A dimmed button takes no pointer, so the row's hand showed
                // through it: the arrow over it, and its click goes on to the row.
                MouseArea {
                    anchors.fill: button
                    visible: button.visible && !button.enabled
                    acceptedButtons: Qt.NoButton
                    cursorShape: Qt.ArrowCursor
                }
            }
        }

        footer: Column {
            id: foot
            width: list.width
            spacing: 10
            // The page's end keeps 48 px below its last panel.
            bottomPadding: 48
            // Where the main panel ends: below "More" when it shows.
            readonly property real rowsEnd: more.visible ? more.y + more.height : 0
            // The rest of the body: "More" in the main panel and, narrow, the
            // pane 10 px below it. Wide, it also reaches to the end of a pane
            // beside it that runs further than the rows, so what follows the
            // body starts below both.
            Item {
                width: list.width
                height: Math.max(foot.rowsEnd + 8,
                                 narrowPane.item ? narrowPane.y + narrowPane.item.height : 0,
                                 page.paneBeside && list.headerItem
                                     ? list.headerItem.y + list.headerItem.bodyTop + besidePane.paneHeight - foot.y : 0)
                // Its own row right under the last one, inside the panel's
                // padding as the rows are, with 8 px around the button.
                Item {
                    id: more
                    x: 8
                    visible: !page.projectOpen && page.g.more === true
                    width: list.bodyWidth - 16
                    height: visible ? 52 : 0
                    // The kit's glass button; while a search runs it is
                    // dimmed and takes no click.
                    GlassButton {
                        y: 8
                        x: 8
                        enabled: page.g.moreEnabled === true
                        opacity: enabled ? 1 : 0.5
                        widget: { Widgets.revision; return Widgets.button("mods-more", "", ShellView.translated("More"), 36) }
                        onClicked: FlatPagesView.modsMore()
                    }
                }
                Loader {
                    id: narrowPane
                    y: foot.rowsEnd + 8 + 10
                    active: !page.wide && page.detail !== null
                    width: list.width
                    sourceComponent: pane
                }
            }
            // The extras after the body: first the running install and the last result.
            Status {
                width: list.width
                named: !page.projectOpen
                panels: true
            }
            // The imported packs and the registry's packs installed as profiles.
            Modpacks {
                visible: !page.projectOpen && FlatPagesView.packs.title !== undefined
                width: list.width
                model: FlatPagesView.packs
                viewport: list
            }
            // A native mod from GitHub, for a Torvane instance's mods.
            GlassPanel {
                objectName: "mods-github-panel"
                visible: !page.projectOpen && page.flat.githubShown === true
                width: list.width
                height: visible ? github.height + 40 : 0
                radius: 20
                FlatGithub {
                    id: github
                    x: 20
                    y: 20
                    width: parent.width - 40
                    model: parent.visible ? page.flat.github : null
                }
            }
            // Last, what the target holds of the kind shown, with "Update all".
            InstalledMods {
                visible: !page.projectOpen && (FlatPagesView.installed.rows || []).length > 0
                width: list.width
                model: FlatPagesView.installed
                viewport: list
            }
        }
    }

    // Wide, the pane stands beside the rows and stays in view while they
    // scroll, but never runs past the end of the rows' panel onto what follows.
    // Scrolled up with a short list, it is cut at the page's top edge like the rows.
    Item {
        anchors.fill: parent
        clip: true
        Loader {
            id: besidePane
            active: page.paneBeside
            x: page.width - 360
            width: 360
            readonly property real bodyTop: list.headerItem ? list.headerItem.y + list.headerItem.bodyTop - list.contentY : 0
            readonly property real bodyHeight: mainPanel.to - (list.headerItem ? list.headerItem.y + list.headerItem.bodyTop : 0)
            readonly property real paneHeight: item ? item.height : 0
            // Moved down by the offset, to the whole pixel, from the body's top.
            y: bodyTop + Math.round(Math.min(Math.max(0, -bodyTop), Math.max(0, bodyHeight - paneHeight)))
            sourceComponent: pane
        }
    }

    Component {
        id: pane
        ProjectPane { modsPage: page }
    }

    // While the sort menu is open, a press anywhere in the window outside it
    // (the side list and the bars included) closes it and goes on to what
    // lies beneath; where it was (in window px) is kept, so that the sort
    // button's click of that same press leaves the menu closed.
    property bool sortDismissed: false
    property point sortDismissedAt
    Connections {
        target: ShellView
        function onWindowPressed(x, y) {
            if (page.g.sortOpen !== true || menu.contains(menu.mapFromItem(null, x, y)))
                return;
            page.sortDismissedAt = Qt.point(Math.round(x), Math.round(y));
            page.sortDismissed = true;
            FlatPagesView.glassSortMenu(false);
        }
    }
    SortMenu {
        id: menu
        modsPage: page
    }
}
