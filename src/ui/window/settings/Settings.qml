// The settings page. The glass look: its heading, the navigation (a column
// beside the pane from 1180 px, a strip above it below that) and the pane of
// eight sections, whose scroll moves the navigation's highlight. The flat
// look: one column of the heading and the sections under their headings.
import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"
import "controls"

Item {
    id: page
    objectName: "settings-page"
    // By the window's width, not the page's.
    readonly property bool wide: SettingsView.wide(Window.width)
    readonly property var sections: SettingsView.sections
    // The language row's picker, which the menu hangs from.
    property Item languagePicker: null

    // The section the pane's scroll reads as active.
    Text {
        objectName: "settings-active"
        opacity: 0
        text: SettingsView.active
    }

    // The pages' one heading, the look's own: glass, the title at 46 px 26 px
    // down with the subtitle 12 px under it; flat, 36 px over the muted subtitle.
    component Heading: ThemedPageHeading {
        width: page.width
        name: "settings-heading"
        titleName: "settings-title"
        subtitleName: "settings-subtitle"
        title: SettingsView.title
        subtitle: SettingsView.subtitle
    }

    // The glass look: the heading, the navigation and the pane of sections.
    Component {
        id: glassLayout
        Item {
            Heading { id: heading }

            // The navigation: one entry per section, the active one lit.
            Item {
                id: nav
                objectName: page.wide ? "settings-nav" : "settings-nav-strip"
                // Below the glass heading's own 28 px margin.
                y: heading.y + heading.height
                width: page.wide ? 210 : page.width
                // The column stops at the page's bottom; in a short window its
                // entries scroll inside it.
                height: page.wide ? Math.min(entries.implicitHeight + 16, page.height - y) : 46
                GlassPanel { anchors.fill: parent; radius: 20 }
                Flickable {
                    anchors.fill: parent
                    // The column's 8 px above and below its entries scroll
                    // with them, so they are cut at the panel's edge.
                    anchors.leftMargin: page.wide ? 8 : 6
                    anchors.rightMargin: page.wide ? 8 : 6
                    anchors.topMargin: page.wide ? 0 : 6
                    anchors.bottomMargin: page.wide ? 0 : 6
                    clip: true
                    interactive: !page.wide || contentHeight > height
                    flickableDirection: page.wide ? Flickable.VerticalFlick : Flickable.HorizontalFlick
                    boundsBehavior: page.wide ? Flickable.StopAtBounds : Flickable.DragAndOvershootBounds
                    contentWidth: entries.implicitWidth
                    contentHeight: entries.implicitHeight + (page.wide ? 16 : 0)
                    Grid {
                        id: entries
                        y: page.wide ? 8 : 0
                        columns: page.wide ? 1 : page.sections.length
                        spacing: 4
                        Repeater {
                            model: page.sections
                            MouseArea {
                                id: entry
                                required property var modelData
                                readonly property bool current: SettingsView.active === modelData.index
                                objectName: "settings-nav-" + modelData.index
                                width: page.wide ? 194 : label.implicitWidth + 17 + 8 + 20
                                height: page.wide ? 40 : 34
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: pane.reveal(modelData.index)
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 12
                                    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b,
                                                   entry.current ? 0.12 : entry.containsMouse ? 0.05 : 0)
                                }
                                Row {
                                    x: page.wide ? 12 : 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: page.wide ? 12 : 8
                                    Icon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 17
                                        height: 17
                                        source: entry.modelData.icon
                                        color: entry.current ? Kit.colours.accent_text : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.65)
                                    }
                                    SettingText {
                                        id: label
                                        objectName: "settings-nav-" + entry.modelData.index + "-label"
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: entry.modelData.title
                                        weight: entry.current ? 500 : 400
                                        ink: entry.current ? 1 : 0.65
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // The pane of sections; its scroll tells which section is read.
            Flickable {
                id: pane
                objectName: "settings-pane"
                x: page.wide ? nav.width + 12 : 0
                y: page.wide ? nav.y : nav.y + nav.height + 12
                width: page.width - x
                height: page.height - y
                clip: true
                contentHeight: column.height + 8
                boundsBehavior: Flickable.StopAtBounds
                function report() {
                    // By section index, not child order; a section the column has
                    // not placed yet counts as not there.
                    const tops = [];
                    for (let i = 0; i < column.children.length; ++i) {
                        const child = column.children[i];
                        if (child.sectionIndex === undefined) continue;
                        while (tops.length <= child.sectionIndex) tops.push(null);
                        tops[child.sectionIndex] = child.placed ? child.mapToItem(pane, 0, 0).y : null;
                    }
                    SettingsView.scrolled(tops, height, contentY, Math.max(0, contentHeight - height));
                }
                function reveal(index) {
                    for (let i = 0; i < column.children.length; ++i)
                        if (column.children[i].sectionIndex === index)
                            contentY = Math.min(column.children[i].y, Math.max(0, contentHeight - height));
                    report();
                }
                onContentYChanged: report()
                onHeightChanged: report()
                onContentHeightChanged: report()

                Column {
                    id: column
                    width: pane.width
                    spacing: 16
                    Repeater {
                        model: page.sections
                        Item {
                            id: section
                            required property var modelData
                            readonly property int sectionIndex: modelData.index
                            // Set once the column has given the section its place.
                            readonly property bool placed: Positioner.index >= 0
                            onPlacedChanged: pane.report()
                            objectName: "settings-section-" + modelData.index
                            width: column.width
                            height: body.implicitHeight + 16
                            GlassPanel { anchors.fill: parent; radius: 20 }
                            // 8 px of padding; the heading lines up with the
                            // rows' texts, 16 px further in.
                            Column {
                                id: body
                                x: 8
                                y: 8
                                width: section.width - 16
                                spacing: 8
                                Item {
                                    width: body.width
                                    height: sectionHeading.height + 12
                                    SettingText {
                                        id: sectionHeading
                                        objectName: "settings-heading-" + section.modelData.index
                                        x: 16
                                        y: 12
                                        text: section.modelData.title
                                        size: 18
                                        weight: 600
                                    }
                                }
                                Loader {
                                    // The data collection pane has no row padding of its own.
                                    readonly property real inset: section.modelData.index === 7 ? 16 : 0
                                    x: inset
                                    width: body.width - 2 * inset
                                    sourceComponent: page.rowsOf(section.modelData.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The flat look: one column, the heading and then the sections one below
    // the other, each under its heading with the section's icon; the data
    // collection pane after About, then the block that connects an agent.
    Component {
        id: flatLayout
        Flickable {
            id: flat
            objectName: "settings-column"
            clip: true
            contentHeight: flatColumn.height + 48
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: flatColumn
                width: flat.width
                // The flat page's top padding, inside its scroll.
                topPadding: 28
                Heading {}
                Repeater {
                    model: page.sections
                    Column {
                        id: flatSection
                        required property var modelData
                        readonly property bool titled: modelData.flatIcon !== ""
                        objectName: "settings-section-" + modelData.index
                        width: flatColumn.width
                        topPadding: 20
                        spacing: 12
                        Row {
                            visible: flatSection.titled
                            spacing: 10
                            Icon {
                                objectName: "settings-heading-" + flatSection.modelData.index + "-icon"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20
                                source: flatSection.modelData.flatIcon
                                color: Kit.colours.accent_text
                            }
                            SettingText {
                                objectName: flatSection.titled ? "settings-heading-" + flatSection.modelData.index : ""
                                anchors.verticalCenter: parent.verticalCenter
                                text: flatSection.modelData.title
                                font.family: "Bricolage Grotesque"
                                size: 18
                                weight: 600
                            }
                        }
                        // The section's rows, each on its own card; the data
                        // collection pane keeps the one card of a pane.
                        Item {
                            readonly property bool pane: flatSection.modelData.index === 7
                            readonly property real inset: pane ? 20 : 0
                            objectName: "settings-rows-" + flatSection.modelData.index
                            width: flatColumn.width
                            height: flatRows.height + 2 * inset
                            Rectangle {
                                visible: parent.pane
                                anchors.fill: parent
                                color: Kit.colours.card
                                border.color: Kit.colours.border
                            }
                            Loader {
                                id: flatRows
                                x: parent.inset
                                y: parent.inset
                                width: parent.width - 2 * parent.inset
                                sourceComponent: flatSection.modelData.index === 5 ? aiSwitchRow
                                               : page.rowsOf(flatSection.modelData.index)
                            }
                        }
                    }
                }
                Item { width: 1; height: 20 }
                Loader {
                    objectName: "settings-agents"
                    width: flatColumn.width
                    sourceComponent: agentsRows
                }
            }
        }
    }
    Loader {
        anchors.fill: parent
        sourceComponent: Kit.glass ? glassLayout : flatLayout
    }

    function rowsOf(index) {
        return [accountRows, updatesRows, launcherRows, networkRows, gameRows, aiRows, aboutRows, dataRows][index] || null;
    }

    Component {
        id: accountRows
        AccountPart {}
    }
    Component {
        id: updatesRows
        Column {
            // The flat rows keep their own 8 px below them.
            spacing: Kit.glass ? 4 : 0
            readonly property var updates: SettingsView.updates.game ? SettingsView.updates
                                           : ({ game: {}, launcher: {}, gameLabel: "", launcherLabel: "" })
            // The glass look: the game and launcher tiles, side by side from 1200 px.
            Grid {
                id: tiles
                visible: Kit.glass
                readonly property bool beside: SettingsView.tilesSideBySide(Window.width)
                readonly property var updates: parent.updates
                width: parent.width
                columns: beside ? 2 : 1
                spacing: 8
                StatusTile {
                    id: gameTile
                    objectName: "game-tile"
                    width: tiles.beside ? (tiles.width - 8) / 2 : tiles.width
                    title: tiles.updates.gameLabel
                    detail: tiles.updates.gameDetail || ""
                    icon: Component { LogoMark { size: 42 } }
                    trailing: Component {
                        Column {
                            spacing: 12
                            Row {
                                x: parent.width - width
                                spacing: 8
                                Rectangle {
                                    objectName: Kit.glass ? "game-status-dot" : ""
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 7
                                    height: 7
                                    radius: 3.5
                                    // An offered release is marked in Torvane's own violet, whatever the accent.
                                    color: [Kit.colours.success, tiles.updates.defaultAccent, Kit.colours.text_muted,
                                            Kit.colours.warning][Math.max(0, tiles.updates.game.tone || 0)]
                                }
                                SettingText {
                                    id: gameStatus
                                    objectName: Kit.glass ? "game-status-text" : ""
                                    // A long status (a failed check's reason) wraps within
                                    // half the tile, clear of the title on its left. Its one-line
                                    // width is measured apart: a wrapped text's own implicit width
                                    // follows its width and would bind in a loop.
                                    width: Math.min(gameStatusLine.implicitWidth, Math.max(0, gameTile.width / 2 - 15))
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignRight
                                    text: tiles.updates.game.text || ""
                                    size: 13
                                    SettingText {
                                        id: gameStatusLine
                                        visible: false
                                        text: gameStatus.text
                                        size: gameStatus.size
                                    }
                                    // Ink at 70 % unless the check failed or answered.
                                    color: tiles.updates.gameTextTone === GameTextTone.Warning ? Kit.colours.warning
                                         : tiles.updates.gameTextTone === GameTextTone.Success ? Kit.colours.success
                                         : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.7)
                                }
                            }
                            ThemedButton {
                                x: parent.width - width
                                visible: (tiles.updates.game.button || "") !== ""
                                // The flat rows carry the same ids.
                                name: Kit.glass ? tiles.updates.game.button || "" : ""
                                label: tiles.updates.game.label || ""
                                kind: ButtonKind.Secondary
                                onClicked: SettingsView.click(name)
                            }
                        }
                    }
                }
                StatusTile {
                    objectName: "launcher-tile"
                    width: tiles.beside ? (tiles.width - 8) / 2 : tiles.width
                    title: tiles.updates.launcherLabel
                    detail: tiles.updates.launcher.text || ""
                    detailName: Kit.glass ? "launcher-status-text" : ""
                    icon: Component {
                        Rectangle {
                            width: 42
                            height: 42
                            radius: 11
                            color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.08)
                            Icon {
                                anchors.centerIn: parent
                                width: 21
                                height: 21
                                source: "icons/glass/computer.svg"
                                color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.8)
                            }
                        }
                    }
                    trailing: Component {
                        ThemedButton {
                            visible: (tiles.updates.launcher.button || "") !== ""
                            name: Kit.glass ? tiles.updates.launcher.button || "" : ""
                            label: tiles.updates.launcher.label || ""
                            kind: ButtonKind.Secondary
                            onClicked: SettingsView.click(name)
                        }
                    }
                }
            }
            SettingLine {
                visible: !Kit.glass
                width: parent.width
                key: Kit.glass ? "" : "game-status"
                label: parent.updates.gameLabel
                description: parent.updates.game.text || ""
                tone: parent.updates.game.tone === undefined ? -1 : parent.updates.game.tone
                button: Kit.glass ? "" : parent.updates.game.button || ""
                buttonLabel: parent.updates.game.label || ""
                onClicked: (id) => SettingsView.click(id)
            }
            SettingLine {
                visible: !Kit.glass
                width: parent.width
                key: Kit.glass ? "" : "launcher-status"
                label: parent.updates.launcherLabel
                description: parent.updates.launcher.text || ""
                tone: parent.updates.launcher.tone === undefined ? -1 : parent.updates.launcher.tone
                button: Kit.glass ? "" : parent.updates.launcher.button || ""
                buttonLabel: parent.updates.launcher.label || ""
                // "Check now" is the flat look's text-only button; "Update"
                // and "Download again" stay secondary.
                buttonKind: parent.updates.launcher.button === "check" ? ButtonKind.Quiet : ButtonKind.Secondary
                onClicked: (id) => SettingsView.click(id)
            }
            Repeater {
                model: SettingsView.switches.slice(0, 2)
                SettingLine {
                    required property var modelData
                    width: parent.width
                    key: modelData.id
                    label: modelData.label
                    description: modelData.description
                    isSwitch: true
                    on: modelData.on
                    onClicked: (id) => SettingsView.click(id)
                }
            }
        }
    }
    Component {
        id: launcherRows
        Column {
            spacing: Kit.glass ? 8 : 0
            ChoiceLine {
                key: "appearance"
                row: ({ label: SettingsView.lookRows.appearance.label,
                        description: SettingsView.lookRows.appearance.description,
                        options: SettingsView.appearance })
            }
            FlatCard { framed: false; spaced: true; ThemeRow { settingsCards: true } }
            FlatCard { framed: false; spaced: true; AccentRow { settingsCards: true } }
            // The frost's strength and blur: the glass look's only.
            Repeater {
                model: Kit.glass ? [LookSlider.Glass, LookSlider.Blur] : []
                LookSliderRow {
                    required property int modelData
                    which: modelData
                    settingsCards: true
                }
            }
            // Performance mode, the glass look's only.
            SettingLine {
                readonly property var performance: SettingsView.lookRows.performance
                visible: Kit.glass
                width: parent.width
                key: Kit.glass ? "performance" : ""
                label: performance.label || ""
                description: performance.description || ""
                isSwitch: true
                on: performance.on === true
                onClicked: (id) => SettingsView.click(id)
            }
            FlatCard { framed: false; spaced: true; BackgroundRow { settingsCards: true } }
            FlatCard {
                framed: false
                spaced: true
                LanguageRow {
                    id: language
                    settingsCards: true
                    Component.onCompleted: page.languagePicker = language.picker
                }
            }
            ChoiceLine { key: "while-playing"; row: SettingsView.whilePlaying }
            SettingLine {
                readonly property var opening: SettingsView.switches[2] || ({})
                width: parent.width
                key: "opening"
                label: opening.label || ""
                description: opening.description || ""
                isSwitch: true
                on: opening.on === true
                onClicked: (id) => SettingsView.click(id)
            }
            // The glass look's own: the look's reset, a glass settings row
            // with its button on the right of the texts.
            FlatCard {
                id: resetRow
                objectName: Kit.glass ? "look-reset-row" : ""
                visible: Kit.glass
                glassRow: true
                readonly property bool wraps: Kit.glass && resetBody.width - resetButton.width - resetRow.glass.box.gap
                                                           < resetRow.glass.labelColumn.minWidth
                Item {
                    id: resetBody
                    width: parent.width
                    height: !Kit.glass ? 0
                          : resetRow.wraps ? resetTexts.implicitHeight + resetRow.glass.box.rowGap + resetButton.height
                          : Math.max(resetTexts.implicitHeight, resetButton.height)
                    Column {
                        id: resetTexts
                        y: resetRow.wraps ? 0 : (parent.height - implicitHeight) / 2
                        width: resetRow.wraps || !Kit.glass ? parent.width : parent.width - resetButton.width - resetRow.glass.box.gap
                        spacing: Kit.glass ? resetRow.glass.labelColumn.gap : 2
                        SettingTitle {
                            objectName: Kit.glass ? "reset-look-label" : ""
                            glassRow: true
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: SettingsView.lookRows.reset.label
                        }
                        SettingCaption {
                            objectName: Kit.glass ? "reset-look-text" : ""
                            glassRow: true
                            width: Kit.glass ? Math.min(parent.width, resetRow.glass.descriptionBox.width) : parent.width
                            text: SettingsView.lookRows.reset.description
                        }
                    }
                    GlassButton {
                        id: resetButton
                        x: resetRow.wraps ? 0 : parent.width - width
                        y: resetRow.wraps ? resetTexts.implicitHeight + resetRow.glass.box.rowGap : (parent.height - height) / 2
                        widget: { Kit.glass; return Widgets.button(Kit.glass ? "look-reset" : "", "refresh", SettingsView.lookRows.reset.button, 40) }
                        onClicked: SettingsView.click("look-reset")
                    }
                }
            }
        }
    }
    Component {
        id: networkRows
        FieldLine {
            key: "proxy"
            row: SettingsView.proxy
            mono: true
            onTyped: (text) => SettingsView.proxyTyped(text)
            onFocused: (on) => SettingsView.proxyFocused(on)
        }
    }
    Component {
        id: gameRows
        Column {
            spacing: Kit.glass ? 8 : 0
            ChoiceLine {
                visible: (SettingsView.architecture.options || []).length > 0
                key: "game-architecture"
                row: SettingsView.architecture
            }
            FieldLine {
                key: "game-args"
                row: SettingsView.gameArgs
                mono: !Kit.glass
                onTyped: (text) => SettingsView.gameArgsTyped(text)
            }
            // The registry mods' updates and the native mods' build: the glass look's only.
            SettingLine {
                readonly property var mods: SettingsView.modsUpdate
                visible: Kit.glass
                width: parent.width
                key: "mods-auto-update"
                label: mods.label || ""
                description: mods.description || ""
                isSwitch: true
                on: mods.on === true
                onClicked: (id) => SettingsView.click(id)
            }
            ChoiceLine { visible: Kit.glass; key: "settings-native-profile"; row: SettingsView.nativeProfile }
        }
    }
    Component {
        id: aiRows
        AiPart {}
    }
    Component {
        id: aiSwitchRow
        AiPart { agentsBlock: false }
    }
    Component {
        id: agentsRows
        AiPart { switchRow: false }
    }
    Component {
        id: aboutRows
        DataFolderPart {}
    }
    Component {
        id: dataRows
        DataPart {}
    }
    LanguageMenu {
        picker: page.languagePicker
    }
    Connections {
        target: SettingsView
        function onOpenLink(link) { ShellView.openLink(link) }
        function onCopyRequested(text) { Kit.copyText(text) }
    }
}
