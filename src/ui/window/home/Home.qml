// The home page: the selected instance's title and its Play button with its
// menu, the last start's failure and the preparation under way beneath; a
// game instance without a build gets the page that sends the player to the
// versions instead. The page scrolls when the window is too short for the
// tabs' least height below the hero.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../dialogs/instance"
import "../shared/look"

Flickable {
    id: page
    objectName: "home-scroll"
    // The layout switches on the window's content width, not the page's
    // (the side list takes its share of the window).
    readonly property real windowWidth: Window.window ? Window.window.width : width
    onWindowWidthChanged: HomeView.viewportWidth = windowWidth
    Component.onCompleted: HomeView.viewportWidth = windowWidth
    // The children below lie in the scrolled content: the tabs fill the
    // room the window leaves them, and the page grows (and scrolls) rather
    // than let them fall under their least height or run past its end.
    contentWidth: width
    contentHeight: Math.max(height, homeTabs.visible ? homeTabs.y + homeTabs.least + 48 : 0)
    interactive: contentHeight > height
    // The tab area's glass shows the backdrop behind its place in the window.
    onContentYChanged: homeTabs.repaintGlass()
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    // The test pointer's "reveal" scrolls it no further than a player can.
    readonly property bool revealInBounds: true

    // While a preparation runs, in both looks: the bar, what is fetched with
    // the time left, and the steps, with Play when the game starts at the end.
    component PreparePanel: Column {
        objectName: "prepare-panel"
        visible: HomeView.preparation.shown === true
        width: Math.min(parent.width, 620)
        spacing: 10
        property var panel: HomeView.preparation
        ProgressBar {
            objectName: "prepare-bar"
            width: parent.width
            // A fraction of 0 is a known start (none done yet); -1 is none.
            known: parent.panel.fraction >= 0
            from: known ? parent.panel.from : 0
            to: known ? parent.panel.fraction : 0
        }
        Item {
            width: parent.width
            height: Math.max(prepareLine.implicitHeight, prepareTime.implicitHeight)
            Text {
                id: prepareLine
                objectName: "prepare-line"
                width: parent.width - (prepareTime.visible ? prepareTime.implicitWidth + 16 : 0)
                elide: Text.ElideRight
                text: HomeView.preparation.line || ""
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
            Text {
                id: prepareTime
                objectName: "prepare-time"
                anchors.right: parent.right
                visible: text !== ""
                text: HomeView.preparation.timeLeft || ""
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
        }
        PreparationSteps {
            objectName: "prepare-step"
            width: parent.width
            spacing: 16
            phase: HomeView.preparation.phase || 0
            Row {
                objectName: "prepare-play-chip"
                visible: HomeView.preparation.playChip || false
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    color: Qt.rgba(Kit.colours.text_muted.r, Kit.colours.text_muted.g, Kit.colours.text_muted.b, 128 / 255)
                }
                Text {
                    text: HomeView.preparation.playLabel || ""
                    font.family: "Geist"
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: Kit.colours.text_muted
                    renderType: Text.NativeRendering
                }
            }
        }
    }

    // What the page's views copy, and the pickers they want opened.
    Connections {
        target: HomeView
        function onCopyRequested(text) { Kit.copyText(text) }
    }
    Connections {
        target: HomeOverviewView
        function onCopyRequested(text) { Kit.copyText(text) }
        function onMinecraftJarWanted() { page.pickers().minecraftJar.open() }
    }
    Connections {
        target: HomeListsView
        function onCopyRequested(text) { Kit.copyText(text) }
    }
    Connections {
        target: HomeHeroView
        function onMinecraftFolderWanted() { page.pickers().minecraftFolder.open() }
    }
    Connections {
        target: HomeWorldsView
        function onDatapackFilesWanted() { page.pickers().datapacks.open() }
    }
    // "Add pack…" of the Packs tab, in either look.
    Connections {
        target: PacksView
        function onFilesWanted() { page.pickers().packs.open() }
    }
    // The pickers, made when one is first wanted.
    property QtObject madePickers: null
    function pickers() {
        if (!madePickers) madePickers = Qt.createComponent("HomePickers.qml").createObject(page);
        return madePickers;
    }

    // No build to play: the heading, what is under way, and the way to the versions.
    Column {
        objectName: "no-version"
        visible: HomeView.noVersion.shown
        x: 32
        // The glass content area starts 14 px below the top bar; the page's own padding follows.
        y: (Kit.glass ? 14 : 0) + 28
        width: parent.width - 64
        spacing: 24
        ThemedPageHeading {
            width: parent.width
            name: "no-version-heading"
            titleName: "no-version-title"
            subtitleName: "no-version-subtitle"
            title: HomeView.noVersion.title || ""
            subtitle: HomeView.noVersion.subtitle || ""
        }
        Text {
            objectName: "no-version-line"
            text: HomeView.noVersion.line || ""
            font.family: "Geist"
            font.pixelSize: 14
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        ThemedButton {
            name: "go-versions"
            label: HomeView.noVersion.button || ""
            kind: ButtonKind.Secondary
            onClicked: HomeView.chooseVersion()
        }
    }

    Column {
        id: glassHero
        objectName: "hero"
        visible: !HomeView.noVersion.shown && Kit.glass
        x: 32
        // The glass content area's 14 px below the top bar; the page adds no padding of its own.
        y: 14
        width: parent.width - 64
        // The card's own gaps: 50 px above its first row, then 20, 16 and 32 px
        // above the next ones; what the page shows under it stands 24 px lower.
        topPadding: 50

        // The editions: the selected instance's is marked; the other switches
        // to its instance played last.
        Row {
            objectName: "edition-chips"
            spacing: 4
            Repeater {
                model: HomeView.editions
                delegate: MouseArea {
                    objectName: modelData.id
                    width: chipRow.implicitWidth + 24
                    height: 32
                    hoverEnabled: !modelData.selected
                    enabled: !modelData.selected
                    cursorShape: modelData.selected ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: HomeView.switchEdition(modelData.edition)
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: modelData.selected ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.12)
                             : parent.containsMouse ? PageStyle.home.editionChip.hover.background : "transparent"
                    }
                    // The edition's mark, then its name.
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        IconLook {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: (modelData.mark.source || "") !== ""
                            name: modelData.id + "-mark"
                            size: 18
                            look: modelData.mark
                        }
                        Text {
                            id: chipLabel
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.label
                            font.family: "Geist"
                            font.pixelSize: 13
                            lineHeight: 18
                            lineHeightMode: Text.FixedHeight
                            font.weight: modelData.selected ? Font.Medium : Font.Normal
                            color: chipRow.parent.containsMouse ? PageStyle.home.editionChip.hover.text
                                 : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, modelData.selected ? 1 : 0.35)
                            renderType: Text.NativeRendering
                        }
                    }
                }
            }
        }

        Item { width: 1; height: 20; visible: heroInstance.visible }
        // The instance's 56 px icon, which opens its dialog, beside its name.
        Row {
            id: heroInstance
            objectName: "hero-instance"
            visible: HomeView.title !== ""
            width: parent.width
            spacing: 16
            MouseArea {
                id: heroIcon
                objectName: "home-instance-icon"
                readonly property var look: HomeHeroView.editionCard.iconLook || ({})
                anchors.verticalCenter: parent.verticalCenter
                width: 56
                height: 56
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                opacity: containsMouse ? PageStyle.home.instanceIcon.hover.opacity : 1
                activeFocusOnTab: true
                onClicked: HomeView.editInstance()
                Keys.onSpacePressed: HomeView.editInstance()
                FocusRings {
                    objectName: "home-instance-icon-focus"
                    visible: shown
                    radius: 14
                    outer: Kit.colours.accent_text
                    inner: Kit.colours.background
                }
                IconLook {
                    visible: Object.keys(heroIcon.look).length > 0
                    name: "home-instance-icon-look"
                    size: 56
                    look: heroIcon.look
                    ink: function (a) { return Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, a) }
                    accent: Kit.colours.accent_text
                }
                Rectangle {
                    anchors.fill: parent
                    visible: Object.keys(heroIcon.look).length === 0
                    radius: 15
                    color: Kit.colours.accent_fill
                    Text {
                        anchors.centerIn: parent
                        text: HomeHeroView.editionCard.initial || ""
                        font.family: "Bricolage Grotesque"
                        font.pixelSize: 26
                        font.weight: Font.DemiBold
                        color: Kit.colours.on_accent
                        renderType: Text.NativeRendering
                    }
                }
            }
            Text {
                objectName: "hero-title"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - heroIcon.width - parent.spacing
                height: 64
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: HomeView.title
                font.family: "Bricolage Grotesque Display"
                font.pixelSize: 64
                font.weight: Font.DemiBold
                lineHeight: 64
                lineHeightMode: Text.FixedHeight
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
        }

        Item { width: 1; height: 16 }
        // The time played, then how many play now and are on the official server.
        Flow {
            objectName: "hero-line"
            width: parent.width
            spacing: 4
            component CountText: Text {
                property bool link: true
                signal activated()
                visible: text !== ""
                font.family: "Geist"
                font.pixelSize: 15
                lineHeight: 21
                lineHeightMode: Text.FixedHeight
                color: area.containsMouse ? PageStyle.home.link.hover.text : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.8)
                renderType: Text.NativeRendering
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: parent.activated()
                }
            }
            Text {
                objectName: "play-time"
                width: Math.min(implicitWidth, parent.width)
                wrapMode: Text.Wrap
                text: HomeView.playTime
                font.family: "Geist"
                font.pixelSize: 15
                lineHeight: 21
                lineHeightMode: Text.FixedHeight
                color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.8)
                renderType: Text.NativeRendering
            }
            CountText {
                objectName: "playing-now"
                text: HomeHeroView.editionCard.playingNow || ""
                onActivated: HomeHeroView.openStats()
            }
            CountText {
                objectName: "official-players"
                text: HomeHeroView.editionCard.officialPlayers || ""
                onActivated: HomeHeroView.openServers()
            }
        }
        // A running game's time goes on by the second.
        Timer {
            interval: 1000
            repeat: true
            running: HomeView.play.state === PlayState.Stop
            onTriggered: HomeView.refresh()
        }

        Item { width: 1; height: 32 }
        // The actions with the join field at the right end (wide), or below them.
        Item {
            id: actionArea
            readonly property bool wide: HomeView.viewportWidth >= Kit.wideWidth
            width: parent.width
            height: wide ? 56 : 124
            z: 2
            // The action row: Play, the version picker, the Mods tab (wide), the folder.
            Row {
                id: heroActions
                objectName: "hero-actions"
                spacing: 10
                z: 2
                // The wide Play button: busy looks with their fill, Stop, Update or Play.
                Item {
                    width: group.width
                    height: group.height
                    z: 2
                    // Beside the box, which clips its own children.
                    FocusRings {
                        objectName: "play-group-focus"
                        visible: shown
                        target: group
                        radius: 14
                        outer: Kit.colours.accent_text
                        inner: Kit.colours.background
                    }
                    Rectangle {
                        id: group
                        objectName: "play-group"
                        width: HomeView.play.width
                        height: 56
                        radius: 14
                        clip: true
                        // A tab stop before its "more" button; a key runs what a click on it runs
                        // (nothing in the busy looks).
                        activeFocusOnTab: true
                        Keys.onSpacePressed: HomeView.playClicked()
                        Keys.onReturnPressed: HomeView.playClicked()
                        Keys.onEnterPressed: HomeView.playClicked()
                        readonly property bool stop: HomeView.play.state === PlayState.Stop
                        readonly property color ink: stop ? Kit.colours.text : Kit.colours.on_accent
                        readonly property color fill: Kit.colours.accent_fill
                        color: HomeView.play.busy ? Qt.rgba(fill.r, fill.g, fill.b, 0.35)
                             : stop ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.14)
                             : fill
                        opacity: !HomeView.play.busy && !stop && playArea.containsMouse ? PageStyle.home.play.hover.opacity : 1
                        Rectangle {
                            objectName: "play-fill"
                            visible: HomeView.play.busy
                            width: parent.width * HomeView.play.fill
                            height: parent.height
                            color: group.fill
                        }
                        MouseArea {
                            id: playArea
                            objectName: HomeView.play.clickable ? "play" : "play-busy"
                            anchors.fill: parent
                            anchors.rightMargin: 40
                            hoverEnabled: true
                            enabled: HomeView.play.clickable
                            cursorShape: HomeView.play.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: HomeView.playClicked()
                            Row {
                                anchors.centerIn: parent
                                spacing: 10
                                Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: HomeView.play.icon !== ""
                                    width: 20
                                    height: 20
                                    source: HomeView.play.icon === "" ? "" : "icons/glass/" + HomeView.play.icon + ".svg"
                                    color: group.ink
                                }
                                Text {
                                    objectName: "play-label"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: HomeView.play.label
                                    font.family: "Geist"
                                    font.pixelSize: HomeView.play.busy ? 16 : 18
                                    font.weight: Font.DemiBold
                                    color: group.ink
                                    renderType: Text.NativeRendering
                                }
                            }
                        }
                        // The play menu's button inside the Play button.
                        MouseArea {
                            id: more
                            objectName: "play-more"
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 40
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            activeFocusOnTab: true
                            onClicked: (mouse) => { const at = mapToItem(null, mouse.x, mouse.y); HomeHeroView.togglePlayMenu(Math.round(at.x), Math.round(at.y)) }
                            // A key's click is never the press that closed a menu: it always toggles.
                            Keys.onSpacePressed: HomeHeroView.togglePlayMenu(-1, -1)
                            Keys.onReturnPressed: HomeHeroView.togglePlayMenu(-1, -1)
                            Keys.onEnterPressed: HomeHeroView.togglePlayMenu(-1, -1)
                            FocusRings {
                                visible: shown
                                radius: 10
                                outer: Kit.colours.text
                                inner: Kit.colours.accent_fill
                            }
                            // Hover as the window delivers it: a press that came with no move
                            // before it leaves the area's own containsMouse set after the pointer went.
                            HoverHandler { id: moreHover }
                            Rectangle {
                                anchors.fill: parent
                                radius: 10
                                color: moreHover.hovered || HomeView.menuOpen ? PageStyle.home.playMore.hover.background : "transparent"
                            }
                            Icon {
                                anchors.centerIn: parent
                                width: 20
                                height: 20
                                source: "icons/glass/more-horizontal.svg"
                                color: group.ink
                            }
                        }
                    }
                    // The play menu, below the button.
                    HeroMenu {
                        id: playMenu
                        objectName: "play-menu"
                        visible: HomeView.menuOpen
                        width: 290
                        entries: HomeView.menuEntries
                        onPicked: (id) => HomeView.menuEntry(id)
                    }
                }
                VersionPicker { id: versionPicker }
                // The kit's square glass button: its icon at 80% ink, a tab stop with its rings.
                GlassIconTile {
                    visible: HomeView.viewportWidth >= Kit.wideWidth
                    widget: { Widgets.revision; return Widgets.iconTile("home-mods", "puzzle") }
                    onClicked: HomeHeroView.openModsTab()
                }
                FolderButton { id: folderButton }
            }
            JoinField {
                id: joinField
                objectName: "join-friend-field"
                x: actionArea.wide ? actionArea.width - width : 0
                y: actionArea.wide ? 0 : 68
                // Join's room and 256 px whatever the placeholder: wide it keeps that
                // width, narrow it gives way to a narrower row.
                width: actionArea.wide ? (HomeHeroView.join.width || 340) : Math.min(HomeHeroView.join.width || 340, actionArea.width)
            }
        }

        PreparePanel { topPadding: 24 }
    }

    // The player's picture behind the flat hero, to the page's edges, faded
    // into the page from the left and towards the tabs so the cards read.
    Item {
        id: flatBackground
        objectName: "home-background"
        readonly property var window: page.Window.window
        visible: flatArea.visible && HomeHeroView.background.shown === true
        x: 0
        y: flatArea.y
        width: parent.width
        height: flatArea.height + 28
        clip: true
        // From the window's picture cache, decoded in the background; while a
        // new size decodes, the size decoded before is drawn.
        FilePicture {
            id: backgroundPicture
            objectName: "home-background-picture"
            // The decode follows the window's longer side, not the area's, so
            // a resize seldom decodes it again.
            side: HomeHeroView.backgroundSide(flatBackground.window ? flatBackground.window.width : page.width,
                                          flatBackground.window ? flatBackground.window.height : page.height)
            anchors.fill: parent
            source: flatBackground.visible ? HomeHeroView.background.url : ""
        }
        Rectangle {
            objectName: "home-background-shade"
            anchors.fill: parent
            visible: backgroundPicture.ready
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 0.82) }
                GradientStop { position: 0.62; color: Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 0) }
            }
        }
        Rectangle {
            anchors.fill: parent
            visible: backgroundPicture.ready
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 0) }
                GradientStop { position: 1; color: Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 0.75) }
            }
        }
    }

    // The flat hero: the cards, and beside them a game instance's side panel,
    // both standing on the area's bottom.
    Item {
        id: flatArea
        objectName: "flat-hero-area"
        visible: !HomeView.noVersion.shown && !Kit.glass
        readonly property bool side: HomeHeroView.sidePanel.shown === true
        // Too narrow to hold the play card beside the side panel, the row
        // wraps: the panel goes under the cards instead of over them.
        readonly property bool stacked: side && width - flatSide.width - 32 < flatHero.leastWidth
        x: 32
        y: 28
        width: parent.width - 64
        // The cards' column: the cards, and the preparation under way below them.
        readonly property real column: flatHero.height + (flatPrepare.visible ? flatPrepare.height + 28 : 0)
        // The area is at least 340 px high with its 28 px under the cards.
        height: stacked ? Math.max(340 - 28, column + 28 + flatSide.height)
                        : Math.max(340 - 28, column, side ? flatSide.height : 0)
        FlatHero {
            id: flatHero
            objectName: "flat-hero"
            // Its menus open over the side panel.
            z: 1
            y: flatArea.height - flatArea.column - (flatArea.stacked ? flatSide.height + 28 : 0)
            width: parent.width - (flatArea.side && !flatArea.stacked ? flatSide.width + 32 : 0)
        }
        PreparePanel {
            id: flatPrepare
            y: flatHero.y + flatHero.height + 28
            width: Math.min(flatHero.width, 620)
        }
        FlatSide {
            id: flatSide
            objectName: "flat-side"
            visible: flatArea.side
            // 360 px whatever the window: the play card beside it wraps its row
            // instead, and where even its widest piece has no room, the panel goes under it.
            width: 360
            x: flatArea.stacked ? 0 : parent.width - width
            y: flatArea.height - height
        }
    }

    // The last preparation's failure, in both looks between the hero (with
    // the preparation under way) and the tabs.
    InfoBox {
        id: prepareNotice
        objectName: "prepare-error"
        // The flat area ends past its 28 px under the cards; the page's gap follows.
        readonly property real heroEnd: Kit.glass ? glassHero.y + glassHero.height : flatArea.y + flatArea.height + 28
        visible: !HomeView.noVersion.shown && HomeView.prepareError !== "" && !HomeView.preparation.shown
        x: 32
        y: heroEnd + 28
        width: parent.width - 64
        message: HomeView.prepareError
    }

    // Beneath the hero's menus, which open over it.
    HomeTabs {
        id: homeTabs
        objectName: "home-tabs"
        z: -1
        visible: !HomeView.noVersion.shown
        x: 32
        y: (prepareNotice.visible ? prepareNotice.y + prepareNotice.height : prepareNotice.heroEnd) + 28
        width: parent.width - 64
        // The last start's notice stands under the tabs and the crash card
        // takes the page's end; the tabs give them their lower part.
        readonly property real below: playNotice.visible ? playNotice.height + 28 : 0
        readonly property real least: (crashCard.visible ? 120 + 16 + crashCard.height : leastHeight) + below
        height: crashCard.visible ? Math.max(120, crashCard.y - 16 - below - y) : Math.max(leastHeight, parent.height - y - 48 - below)
    }

    // The last start's failure or word (who plays offline), under the tabs in both looks.
    InfoBox {
        id: playNotice
        objectName: "play-error"
        visible: !HomeView.noVersion.shown && HomeView.playError !== ""
        x: 32
        y: homeTabs.y + homeTabs.height + 28
        width: parent.width - 64
        message: HomeView.playError
    }

    // After a game that ended badly, at the end of the page until dismissed.
    BlockCard {
        id: crashCard
        readonly property var card: HomeOverviewView.crashCard
        // The card's text, which its styled lines keep when their style names no family.
        readonly property string textFamily: "Geist"
        objectName: "crash-card"
        visible: card.shown === true && !HomeView.noVersion.shown
        x: 32
        y: parent.height - height - 48
        width: parent.width - 64
        height: crashColumn.implicitHeight + 48
        Rectangle {
            x: 24
            y: 24 + 11
            width: 6
            height: 6
            color: Kit.colours.danger
        }
        Column {
            id: crashColumn
            x: 24 + 6 + 14
            y: 24
            width: parent.width - x - 24
            spacing: 4
            KitText {
                objectName: "crash-title"
                block: crashCard.card.title || ({})
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
            Text {
                objectName: "crash-summary"
                visible: text !== ""
                width: parent.width
                wrapMode: Text.Wrap
                text: crashCard.card.summary || ""
                font.family: crashCard.textFamily
                font.pixelSize: 14
                lineHeight: 21
                lineHeightMode: Text.FixedHeight
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
            KitText {
                objectName: "crash-path"
                visible: text !== ""
                width: parent.width
                elide: Text.ElideMiddle
                block: crashCard.card.path || ({})
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
            Item { width: 1; height: 4 }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: crashCard.card.buttons || []
                    delegate: Component {
                        ThemedButton {
                            required property var modelData
                            name: modelData.id
                            label: modelData.label
                            kind: modelData.kind
                            onClicked: HomeOverviewView.crashButton(modelData.id)
                        }
                    }
                }
            }
            KitText {
                objectName: "crash-hint"
                topPadding: 4
                width: parent.width
                wrapMode: Text.Wrap
                block: crashCard.card.hint || ({})
                font.family: block.family || crashCard.textFamily
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
        }
    }

    // While a menu is open, a press anywhere in the window outside it (the
    // side list and the bars included) closes it and goes on to what lies
    // beneath; the opener under that press then leaves it closed.
    Connections {
        target: ShellView
        function onWindowPressed(x, y) {
            if (!(HomeView.menuOpen || (HomeHeroView.folder.open || false) || (HomeHeroView.picker.open || false) || HomeWorldsView.worldMenuOpen))
                return;
            const inside = (menu) => menu && menu.visible && menu.contains(menu.mapFromItem(null, x, y));
            HomeHeroView.pressedOutside(Math.round(x), Math.round(y),
                                inside(playMenu) || inside(folderButton.menu),
                                inside(versionPicker.menu) || inside(flatHero.pickerMenu),
                                inside(homeTabs.worldMenu));
        }
    }
}
