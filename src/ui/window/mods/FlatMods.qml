// The flat look's Mods page: heading, kind tabs and the search controls in a
// card, then the install line and the results with "More". Its data and
// clicks are `FlatPagesView`'. The page is one list: the blocks above the rows are
// its header and "More" its footer, so a long answer makes delegates only for
// the rows in view; it stays where it is scrolled to while its header changes.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

PageListView {
    id: page
    objectName: "mods-results"
    readonly property var mods: FlatPagesView.mods
    // The open project, shown in place of the results.
    readonly property var project: mods.projectShown === true ? mods.project : null
    readonly property bool rowsShown: FlatPagesView.modsRows.count > 0
    // With no results (a project open, nothing found) the list holds one empty row.
    model: rowsShown ? FlatPagesView.modsRows : noRows
    ListModel {
        id: noRows
        ListElement {
            element: ""; project: ""; title: ""; description: ""; installId: ""; installLabel: ""; installWord: ""
            installButton: false; rating: ""; icon: ""; initial: ""; verdict: ""; tone: 0
            reason: ""; detail: ""; pageId: ""; pageUrl: ""; trust: ""
        }
    }
    spacing: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    // No row is current: a list gives its current row the keyboard, and the
    // rows an Enter brings would take it from the search box typed in. A new
    // model (the rows coming or going) makes its first row current all the
    // same: it stops being current once the list has settled, and where it
    // took the keys from the search box, the box takes them back (below).
    currentIndex: -1
    onCurrentIndexChanged: if (currentIndex >= 0) Qt.callLater(page.noCurrentRow)
    function noCurrentRow() {
        if (!(currentItem && currentItem.activeFocus)) currentIndex = -1;
    }

    // Scrolls the row holding the named element into view (its delegate may
    // not exist yet); false when no row holds it.
    function reveal(name) {
        const at = page.rowsShown ? FlatPagesView.modsRows.find(name) : -1;
        if (at < 0) return false;
        positionViewAtIndex(at, ListView.Beginning);
        return true;
    }

    // The card, 32 px, then the install line with the page's blocks straight
    // under it (16 px apart among themselves).
    header: Column {
        width: page.width - 8
        // The flat page's top padding scrolls with the list.
        topPadding: 28

        Rectangle {
            objectName: "mods-card"
            width: parent.width
            height: card.height + 40
            radius: 12
            color: Kit.colours.card
            border.color: Kit.colours.border
            Column {
                id: card
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 24
                // The pages' one heading, the look's own.
                ThemedPageHeading {
                    width: parent.width
                    name: "mods-heading"
                    titleName: "mods-title"
                    subtitleName: "mods-subtitle"
                    title: page.mods.title
                    subtitle: page.mods.subtitle
                }
                // Its click goes through the kit to the launcher's kind setter.
                KindTabs {
                    objectName: "mods-kind"
                    width: parent.width
                    prefix: "mods-kind"
                }
                Column {
                    width: parent.width
                    spacing: 12
                    Flow {
                        width: parent.width
                        spacing: 12
                        // The magnifier, 10 px, then the text, inside 12 px at the sides. The
                        // whole box is the field, so a press on the magnifier or the padding
                        // focuses it too.
                        LineField {
                            id: search
                            objectName: "mods-search"
                            width: 320
                            height: 40
                            boxed: false
                            leadPadding: 12 + 18 + 10
                            padding: 12
                            maxChars: 100
                            visibleCount: 40
                            // The page is made anew each time it is shown: the box starts from the query it searches.
                            text: page.mods.query || ""
                            placeholder: ShellView.translated("Search, then Enter")
                            placeholderColour: Kit.colours.text_muted
                            onSubmitted: FlatPagesView.modsSearch(text)
                            readonly property string typed: text
                            onTypedChanged: FlatPagesView.modsQuery(text)
                            // Lost to a row made current by a new model: taken back once the
                            // list has settled, so the next key typed still lands here.
                            onActiveFocusChanged: if (!activeFocus) Qt.callLater(search.keepKeys)
                            function keepKeys() {
                                if (!page.currentItem || !page.currentItem.activeFocus) return;
                                page.currentIndex = -1;
                                search.forceActiveFocus();
                            }
                            // Square, as the flat look's controls are; only the glass box rounds its corners.
                            Rectangle {
                                z: -1
                                anchors.fill: parent
                                color: Kit.colours.field
                                border.width: 2
                                border.color: search.activeFocus ? Kit.colours.accent_text : Kit.colours.border
                            }
                            Icon {
                                objectName: "mods-search-icon"
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                source: "icons/search.svg"
                                color: Kit.colours.text_muted
                            }
                        }
                        MouseArea {
                            objectName: "mods-everything"
                            visible: page.mods.everythingRow
                            width: everythingRow.width
                            height: 34
                            cursorShape: Qt.PointingHandCursor
                            onClicked: FlatPagesView.modsEverything()
                            Row {
                                id: everythingRow
                                spacing: 8
                                anchors.verticalCenter: parent.verticalCenter
                                Rectangle {
                                    objectName: "mods-everything-switch"
                                    width: 36
                                    height: 20
                                    radius: 10
                                    color: page.mods.everything ? Kit.colours.accent_text : Kit.colours.field
                                    border.color: Kit.colours.border
                                    Rectangle {
                                        width: 14
                                        height: 14
                                        radius: 7
                                        y: 3
                                        x: page.mods.everything ? 19 : 3
                                        color: page.mods.everything ? Kit.colours.background : Kit.colours.text_muted
                                    }
                                }
                                Text {
                                    text: ShellView.translated("Show everything")
                                    font.family: "Geist"
                                    font.pixelSize: 13
                                    color: Kit.colours.text
                                    renderType: Text.NativeRendering
                                }
                            }
                        }
                        Row {
                            objectName: "mods-source"
                            visible: page.mods.sourceRow
                            spacing: 6
                            Repeater {
                                model: page.mods.sources
                                FlatButton {
                                    objectName: modelData.id
                                    label: modelData.label
                                    style: modelData.selected ? FlatButton.Accent : FlatButton.Plain
                                    onActivated: FlatPagesView.modsSource(modelData.value)
                                    // Stops as the glass look's source pills are, Space or Return picking.
                                    activeFocusOnTab: true
                                    Keys.onSpacePressed: FlatPagesView.modsSource(modelData.value)
                                    Keys.onReturnPressed: FlatPagesView.modsSource(modelData.value)
                                    Keys.onEnterPressed: FlatPagesView.modsSource(modelData.value)
                                    ShellFocus { objectName: modelData.id + "-focus"; radius: 8 }
                                }
                            }
                            FlatButton {
                                label: page.mods.sourcesComing
                                style: FlatButton.TextOnly
                                active: false
                            }
                        }
                    }
                    FlatFilters {
                        width: parent.width
                        model: page.mods
                        sortButton: page.mods.sortRow === true ? null : sortMenuButton
                    }
                    // The install targets: where an install goes and, for a data pack,
                    // the world it goes into, 8 px apart.
                    Column {
                        visible: ((page.mods.targetLine || "") !== "" && Kit.modsKind !== 1) || (page.mods.worlds || []).length > 0
                        width: parent.width
                        spacing: 8
                        // Where an install goes, in the "caption" style; a modpack
                        // installs as an instance of its own, so it has none.
                        Text {
                            objectName: "mods-target"
                            visible: text !== "" && Kit.modsKind !== 1
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: page.mods.targetLine
                            font.family: "Geist"
                            font.pixelSize: 12
                            lineHeight: 18
                            lineHeightMode: Text.FixedHeight
                            color: Kit.colours.text_muted
                            renderType: Text.NativeRendering
                        }
                        // A data pack's world: the chosen one the secondary button
                        // framed in the accent colour, the others text only.
                        Flow {
                            objectName: "mods-worlds"
                            visible: (page.mods.worlds || []).length > 0
                            width: parent.width
                            spacing: 6
                            Repeater {
                                model: page.mods.worlds || []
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
                }
                // The first install of a native mod waits here for the player's word.
                Rectangle {
                    objectName: "native-notice"
                    visible: !!page.mods.nativeNotice
                    width: parent.width
                    height: visible ? notice.height + 32 : 0
                    radius: 12
                    color: Kit.colours.field
                    border.color: Kit.colours.border
                    Column {
                        id: notice
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 10
                        Text {
                            objectName: "native-notice-text"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: page.mods.nativeNotice
                            font.family: "Geist"
                            font.pixelSize: 14
                            color: Kit.colours.text
                            renderType: Text.NativeRendering
                        }
                        Row {
                            spacing: 8
                            FlatButton {
                                objectName: "native-notice-install"
                                label: ShellView.translated("Install")
                                style: FlatButton.Accent
                                onActivated: FlatPagesView.modsNativeNotice(true)
                            }
                            FlatButton {
                                objectName: "native-notice-cancel"
                                label: ShellView.translated("Cancel")
                                style: FlatButton.Plain
                                onActivated: FlatPagesView.modsNativeNotice(false)
                            }
                        }
                    }
                }
            }
        }

        Item {
            width: 1
            height: 32
        }

        // The install in flight, and how the last content action ended.
        ModsStatus {
            width: parent.width
            spacing: 16
            label: page.mods.statusLabel || ""
            step: page.mods.statusStep || ""
            notice: page.mods.notice || ""
            failed: page.mods.noticeFailed === true
        }

        Column {
            width: parent.width
            spacing: 16

            FlatProject {
                width: parent.width
                visible: page.project !== null
                model: page.project
                viewport: page
            }

            // What the target holds of the kind shown; its "Update all" stands
            // under the sort row here.
            InstalledMods {
                width: parent.width
                updateAllShown: false
                visible: page.project === null && (FlatPagesView.installed.rows || []).length > 0
                model: FlatPagesView.installed
                viewport: page
            }

            // The imported packs and the registry's packs installed as profiles.
            Modpacks {
                width: parent.width
                visible: page.project === null && FlatPagesView.packs.title !== undefined
                model: FlatPagesView.packs
                viewport: page
            }

            // Under the packs already here, the registry's and Modrinth's to add.
            Column {
                objectName: "mods-browse"
                visible: page.project === null && !!page.mods.browseHeading
                width: parent.width
                spacing: 24
                Rectangle {
                    objectName: "mods-browse-divider"
                    width: parent.width
                    height: 2
                    color: Kit.colours.divider
                }
                Row {
                    spacing: 10
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        source: "icons/search.svg"
                        color: Kit.colours.accent_text
                    }
                    Text {
                        objectName: "mods-browse-title"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.mods.browseHeading || ""
                        font.family: "Bricolage Grotesque"
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: Kit.colours.text
                        renderType: Text.NativeRendering
                    }
                }
            }

            FlatGithub {
                width: parent.width
                visible: page.project === null && page.mods.githubShown === true
                model: visible ? page.mods.github : null
            }

            Loader {
                active: page.project === null && page.mods.sortRow === true
                visible: active
                sourceComponent: sortMenuButton
            }

            // Every waiting update at once, just above the results; dimmed, with
            // the arrow over it and no click, while an install or update runs.
            ThemedButton {
                visible: page.project === null && (page.mods.updateAll || "") !== ""
                name: visible ? "mods-update-all" : ""
                faceName: name ? name + "-face" : ""
                label: page.mods.updateAll || ""
                kind: ButtonKind.Secondary
                dimmed: page.mods.updateAllEnabled !== true
                onClicked: FlatPagesView.modsUpdateAll()
            }

            Rectangle {
                objectName: "mods-error"
                visible: page.mods.error !== "" && page.project === null
                width: parent.width
                height: errorText.implicitHeight + 24
                radius: 10
                color: Kit.colours.field
                border.color: Kit.colours.border
                Text {
                    id: errorText
                    x: 14
                    width: parent.width - 28
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    text: page.mods.error
                    font.family: "Geist"
                    font.pixelSize: 13
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
            }

            // The flat look's empty-state block: 48 px above and below its text.
            Text {
                objectName: "mods-empty"
                visible: page.mods.emptyText !== "" && page.project === null
                width: parent.width
                topPadding: 48
                bottomPadding: 48
                wrapMode: Text.Wrap
                text: page.mods.emptyText
                font.family: "Geist"
                font.pixelSize: 14
                lineHeight: 21
                lineHeightMode: Text.FixedHeight
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }

            // The gap above the first row.
            Item {
                visible: page.rowsShown
                width: 1
                height: 0
            }
        }
    }

    // The sort button: the registry's own listing has it under the card, just
    // above the results, every other listing in the filters bar; its orders
    // drop down over the page.
    Component {
        id: sortMenuButton
        Rectangle {
            id: sort
            objectName: "mods-sort"
            // The face of the kit's flat buttons beside it (the Install button):
            // square, its border, and the card edge's two strips inside it.
            readonly property var face: { Themed.revision; return Themed.button("mods-sort-face", "", ButtonKind.Secondary) }
            readonly property real edge: face.borderWidth || 0
            width: sortRow.width + 28
            height: 40
            radius: face.radius || 0
            color: page.mods.sortOpen || sortMouse.containsMouse ? Kit.colours.field : face.fill
            border.width: edge
            border.color: face.border
            // Tab reaches it; Space or Enter opens and closes the orders as a click does.
            activeFocusOnTab: true
            Keys.onSpacePressed: flip()
            Keys.onReturnPressed: flip()
            // Below the button, or above it where the window ends first.
            function flip() {
                // The menu's rows are made as it opens: its height from the orders it will list.
                const height = (page.mods.sorts || []).length * 30 + 8;
                const below = sort.mapToItem(page, 0, 44);
                const above = sort.mapToItem(page, 0, -4 - height);
                sortMenu.x = below.x;
                sortMenu.y = below.y + height <= page.height ? below.y : Math.max(0, above.y);
                FlatPagesView.glassSortMenu(!page.mods.sortOpen);
            }
            Repeater {
                model: sort.face.strips || []
                Rectangle {
                    required property var modelData
                    objectName: modelData.top ? "mods-sort-edge-top" : "mods-sort-edge-bottom"
                    x: sort.edge
                    width: sort.width - 2 * sort.edge
                    y: modelData.top ? sort.edge : sort.height - sort.edge - modelData.height
                    height: modelData.height
                    color: modelData.fill
                }
            }
            ShellFocus { objectName: "mods-sort-focus"; radius: sort.radius }
            Row {
                id: sortRow
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Text {
                    objectName: "mods-sort-label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.mods.sortLabel || ""
                    font.family: "Bricolage Grotesque"
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "icons/chevron-down.svg"
                    color: Kit.colours.text_secondary
                }
            }
            MouseArea {
                id: sortMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: sort.flip()
            }
        }
    }

    // A press outside the open sort menu closes it, and goes no further.
    MouseArea {
        parent: page
        anchors.fill: parent
        visible: page.mods.sortOpen === true
        z: 10
        onPressed: FlatPagesView.glassSortMenu(false)
    }
    Rectangle {
        id: sortMenu
        parent: page
        objectName: "mods-sort-menu"
        visible: page.mods.sortOpen === true
        z: 11
        width: 220
        height: sortColumn.height + 8
        radius: 8
        color: Kit.colours.card
        border.color: Kit.colours.border
        Column {
            id: sortColumn
            x: 4
            y: 4
            width: parent.width - 8
            Repeater {
                model: page.mods.sortOpen ? page.mods.sorts : []
                Rectangle {
                    objectName: modelData.id
                    width: sortColumn.width
                    height: 30
                    radius: 4
                    color: pickMouse.containsMouse ? Kit.colours.field : "transparent"
                    Row {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        // The order in the "label" type style.
                        KitText {
                            objectName: modelData.id + "-label"
                            anchors.verticalCenter: parent.verticalCenter
                            block: FlatPagesView.typeStyle("label", modelData.label)
                            color: Kit.colours.text
                            renderType: Text.NativeRendering
                        }
                        Rectangle {
                            objectName: modelData.selected ? modelData.id + "-tick" : ""
                            visible: modelData.selected
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: Kit.colours.accent_text
                        }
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

    footer: Item {
        visible: page.mods.more === true
        width: page.width - 8
        height: visible ? 16 + more.height + 48 : 48
        FlatButton {
            id: more
            objectName: "mods-more"
            y: 16
            label: ShellView.translated("More")
            style: FlatButton.Plain
            active: page.mods.moreEnabled
            onActivated: FlatPagesView.modsMore()
        }
    }

    // A result: the kit's setting row whose label is the project's icon and
    // title (a click there opens its page), its description the summary and
    // the facts, its control the verdict, the web page and the install.
    delegate: Item {
        id: row
        required property string element
        required property string project
        required property string title
        required property string description
        required property string installId
        required property string installLabel
        required property string installWord
        required property bool installButton
        required property var rating
        required property string icon
        required property string initial
        required property string verdict
        required property int tone
        required property string reason
        required property string detail
        required property string pageId
        required property string pageUrl
        required property string trust
        objectName: element
        // The empty row of a list without results.
        readonly property bool blank: element === ""
        visible: !blank
        width: page.width - 8
        // The card without the margin below it: the list keeps 8 px between
        // rows. Worked out from its parts rather than read back from the card,
        // whose columns settle a frame later: the list places the rows after
        // a new one by the height it has when it is made.
        readonly property real bodyHeight: summaryText.height + detailText.height + rating.height
                                           + (reasonLine.item ? reasonLine.item.height : 0)
                                           + (trustLine.item ? trustLine.item.height : 0)
        height: blank ? 0 : Math.max(card.widget.minHeight, 2 * card.widget.paddingY + opener.height + 2 + bodyHeight)

        ThemedSettingRow {
            id: card
            width: row.width
            // A line of the description, in its style, in the given ink.
            function styled(text, ink) {
                const style = Object.assign({}, card.descriptionStyle, { text: text || "" })
                if (ink !== undefined) style.colour = ink
                return style
            }
            // The card's description style comes with a description.
            description: row.detail
            titleElement: MouseArea {
                id: opener
                objectName: "mods-open-" + row.project
                // As wide as the card leaves beside the actions.
                width: Math.min(badge.width + header.spacing + title.implicitWidth,
                                Math.max(0, row.width - 2 * card.widget.paddingX - card.widget.gap - actions.width))
                height: Math.max(badge.height, title.height)
                cursorShape: Qt.PointingHandCursor
                onClicked: FlatPagesView.modsOpenProject(row.project)
                Row {
                    id: header
                    spacing: 12
                    // The project's picture once fetched, else its initial.
                    Badge {
                        id: badge
                        objectName: "mods-badge-" + row.project
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.title
                        picture: row.icon
                        size: 56
                    }
                    WidgetText {
                        id: title
                        objectName: "mods-title-" + row.project
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, Math.max(0, row.width - 2 * card.widget.paddingX - card.widget.gap
                                                                    - actions.width - badge.width - header.spacing))
                        widget: Object.assign({}, card.widget.title, { text: row.title })
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                    }
                }
            }
            descriptionElement: Column {
                width: parent ? parent.width : 0
                height: row.bodyHeight
                WidgetText {
                    id: summaryText
                    width: parent.width
                    widget: card.styled(row.description)
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                WidgetText {
                    id: detailText
                    objectName: "mods-detail-" + row.project
                    width: parent.width
                    widget: card.styled(row.detail)
                }
                // The registry's ratings, once they could be loaded; shown only on
                // rows that have them, and the stars only for rated ones.
                Item {
                    id: rating
                    objectName: visible ? "mods-rating-" + row.project : ""
                    visible: row.rating.shown === true
                    width: parent.width
                    height: visible ? ratingText.height : 0
                    Loader {
                        id: stars
                        active: !!row.rating && row.rating.rated
                        visible: active
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: RatingStars { rating: row.rating ? row.rating.lit : 0 }
                    }
                    WidgetText {
                        id: ratingText
                        objectName: "mods-rating-text-" + row.project
                        x: stars.item ? stars.item.width + 4 : 0
                        widget: card.styled(row.rating ? row.rating.text : "",
                                            row.rating && row.rating.rated ? Kit.colours.text_secondary : Kit.colours.text_muted)
                    }
                }
                // Why it doesn't simply work: the jar check's text beside its verdict.
                Loader {
                    id: reasonLine
                    active: row.reason !== ""
                    visible: active
                    width: parent.width
                    sourceComponent: WidgetText {
                        objectName: "mods-reason-" + row.project
                        widget: card.styled(row.reason, Kit.colours.text_secondary)
                    }
                }
                Loader {
                    id: trustLine
                    active: row.trust !== ""
                    visible: active
                    width: parent.width
                    sourceComponent: WidgetText {
                        objectName: "mods-trust-" + row.project
                        widget: card.styled(row.trust, Kit.colours.text_secondary)
                    }
                }
            }
            // The verdict, the project's page and the install, left to right.
            Row {
                id: actions
                spacing: 8
                // The kit's status pill: a dot and the word in the verdict's colour, on its tint.
                Rectangle {
                    id: pill
                    objectName: "mods-verdict-" + row.project
                    readonly property color tint: row.tone === 0 ? Kit.colours.success
                                                  : row.tone === 1 ? Kit.colours.warning : Kit.colours.text_muted
                    anchors.verticalCenter: parent.verticalCenter
                    width: pillRow.width + 16
                    height: 22
                    radius: 11
                    color: Qt.rgba(tint.r, tint.g, tint.b, Kit.dark ? 0.14 : 0.12)
                    Row {
                        id: pillRow
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Rectangle {
                            objectName: "mods-verdict-" + row.project + "-dot"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: pill.tint
                        }
                        Text {
                            objectName: "mods-verdict-" + row.project + "-label"
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.verdict
                            font.family: "Bricolage Grotesque"
                            font.pixelSize: 12
                            font.weight: 500
                            lineHeight: 14
                            lineHeightMode: Text.FixedHeight
                            verticalAlignment: Text.AlignVCenter
                            color: pill.tint
                            renderType: Text.NativeRendering
                        }
                    }
                }
                ThemedButton {
                    visible: row.pageId !== ""
                    name: row.pageId
                    faceName: name ? name + "-face" : ""
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Page"
                    kind: ButtonKind.Quiet
                    onClicked: FlatPagesView.openLink(row.pageUrl)
                }
                // Faded, with the arrow and no click, while any install or update runs.
                ThemedButton {
                    visible: row.installButton
                    name: row.installButton ? row.installId : ""
                    faceName: name ? name + "-face" : ""
                    anchors.verticalCenter: parent.verticalCenter
                    label: row.installLabel
                    kind: ButtonKind.Secondary
                    dimmed: (page.mods.statusLabel || "") !== ""
                    onClicked: FlatPagesView.modsInstall(row.project)
                }
                // "Installing", "Installed" or "Checking" where the button would be,
                // made only for rows that show one.
                Loader {
                    active: row.installWord !== ""
                    visible: active
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: KitText {
                        objectName: "mods-state-" + row.project
                        block: { Widgets.revision; return Widgets.microLabel(row.installWord) }
                        color: row.installWord === ShellView.translated("Installing") ? Kit.colours.accent_text
                                                                                    : Kit.colours.text_muted
                        renderType: Text.NativeRendering
                    }
                }
            }
        }
    }
}
