// The Mods page's modpacks section: import buttons and the pack job's
// progress card, the registry packs installed as their own profiles, the
// imported ports and the selected port's tiles, actions, notes and mod list.
// Its data and clicks are `FlatPagesView`'.
import QtQuick
import QtQuick.Dialogs
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"
import "../settings"

Item {
    id: section
    property var model: ({})
    // The page's scrolling view: rows of the port's mods outside it draw nothing.
    property Flickable viewport: null
    objectName: "modpacks"
    height: body.height + 40
    readonly property var d: section.model.detail || null

    // Frosted in the glass looks, a bordered card in the flat ones.
    GlassPanel {
        anchors.fill: parent
        visible: Kit.glass
        radius: 20
    }
    Rectangle {
        anchors.fill: parent
        visible: !Kit.glass
        radius: 10
        color: Kit.colours.field
        border.color: Kit.colours.border
    }

    function ink(share) { return Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, share) }
    // By status: Ported, Partial, Not yet, Not needed; `tile`: text colour for the last two.
    function statusColour(status, tile) {
        if (status === 0) return Kit.colours.success
        if (status === 1) return Kit.colours.accent_text
        if (tile) return Kit.colours.text
        return status === 2 ? Kit.colours.text_secondary : Kit.colours.text_muted
    }

    component Line: Text {
        property int size: 13
        property int weight: 400
        property color ink: Kit.colours.text
        // The small print under a heading: 12 px, lines 18 px apart.
        property bool caption: false
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        font.family: "Geist"
        font.pixelSize: caption ? 12 : size
        lineHeightMode: caption ? Text.FixedHeight : Text.ProportionalHeight
        lineHeight: caption ? 18 : 1
        font.weight: weight
        color: ink
        renderType: Text.NativeRendering
    }
    // The kit's themed button of the kind the page names (accent-filled,
    // secondary or text-only); an armed removal's label in the danger colour.
    component PackButton: ThemedButton {
        property var about: ({})
        name: about.id || ""
        faceName: name !== "" ? name + "-face" : ""
        label: about.label || ""
        kind: about.kind === undefined ? ButtonKind.Secondary : about.kind
        dimmed: about.enabled !== true
        labelColour: about.danger === true ? Kit.colours.danger : undefined
        onClicked: FlatPagesView.packsClick(name)
    }
    component Buttons: Flow {
        property var list: []
        spacing: 8
        Repeater {
            model: parent.list
            PackButton { about: modelData }
        }
    }
    // A home pack's or a port's row: the Settings page's own setting row (the
    // kit's glass settings row, or the flat look's card), its buttons or, for
    // the port shown below, "Open" as a small label.
    component PackRow: SettingLine {
        id: row
        property var about: ({})
        label: about.label || ""
        description: about.description || ""
        spaced: false
        controls: Row {
            spacing: 8
            Repeater {
                model: row.about.buttons || []
                PackButton { about: modelData }
            }
            KitText {
                objectName: row.key ? row.key + "-open" : ""
                visible: row.about.open === true
                anchors.verticalCenter: parent.verticalCenter
                block: { Widgets.revision; return Widgets.microLabel(ShellView.translated("Open")) }
                color: Kit.colours.accent_text
                renderType: Text.NativeRendering
            }
        }
    }

    // One of the port's mods: the glass look's own settings row, the flat
    // look's card; the status word at the right as the kit's small label.
    component PackModRow: ThemedSettingRow {
        id: mod
        property var about: ({})
        property int index: 0
        property color wordColour
        readonly property string key: "pack-mod-" + index
        // A text in the row's own description style (the glass row's, or the card's caption).
        readonly property var describedAs: glassRow ? (widget.glassRow.description || ({})) : (widget.description || ({}))
        function styled(text) { return Object.assign({}, mod.describedAs, { text: text }) }
        // The glass row's description is at most its box's width.
        readonly property real describedWidth: glassRow && widget.glassRow.descriptionBox ? widget.glassRow.descriptionBox.width
                                                                                        : Number.POSITIVE_INFINITY
        name: key
        title: about.label || ""
        settingsCards: Kit.glass
        KitText {
            objectName: mod.key + "-status"
            width: implicitWidth
            block: { Widgets.revision; return Widgets.microLabel(mod.about.word || "") }
            color: mod.wordColour
            renderType: Text.NativeRendering
        }
    }

    FileDialog {
        id: fileDialog
        property int purpose: 0
        fileMode: FileDialog.OpenFile
        onAccepted: FlatPagesView.packsPathChosen(selectedFile, purpose)
    }
    FolderDialog {
        id: folderDialog
        property int purpose: 0
        onAccepted: FlatPagesView.packsPathChosen(selectedFolder, purpose)
    }
    Connections {
        target: FlatPagesView
        function onPackPathWanted(purpose, folders, prompt) {
            const dialog = folders ? folderDialog : fileDialog
            dialog.purpose = purpose
            dialog.acceptLabel = prompt
            dialog.open()
        }
    }

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        // The section's heading, with its icon as every section heading has.
        Row {
            spacing: 10
            Icon {
                objectName: "packs-title-icon"
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                source: "icons/archive.svg"
                color: Kit.colours.accent_text
            }
            Text {
                objectName: "packs-title"
                anchors.verticalCenter: parent.verticalCenter
                text: section.model.title || ""
                font.family: "Bricolage Grotesque"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
        }
        Column {
            width: parent.width
            spacing: 8
            Buttons { width: parent.width; list: section.model.imports || [] }
            Line { text: section.model.importNote || ""; caption: true; ink: Kit.colours.text_muted }
        }
        BlockCard {
            objectName: "pack-progress"
            visible: !!section.model.cardLabel
            width: parent.width
            height: visible ? progress.height + 32 : 0
            Column {
                id: progress
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 4
                KitText {
                    objectName: "pack-progress-label"
                    block: { Widgets.revision; return Widgets.microLabel(section.model.cardLabel || "") }
                    color: section.model.working ? Kit.colours.accent_text : Kit.colours.text_muted
                    renderType: Text.NativeRendering
                }
                Repeater {
                    model: section.model.cardLines || []
                    Line {
                        objectName: "pack-progress-line-" + index
                        text: modelData
                        caption: true
                        font.family: "Geist Mono"
                        ink: Kit.colours.text_secondary
                    }
                }
            }
        }
        InfoBox {
            objectName: "pack-message"
            visible: !!section.model.message
            width: parent.width
            message: section.model.message || ""
        }
        Column {
            visible: (section.model.homePacks || []).length > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: section.model.homePacks || []
                PackRow { key: "home-pack-" + index; about: modelData }
            }
        }
        Column {
            visible: (section.model.ports || []).length > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: section.model.ports || []
                PackRow { key: "port-" + index; about: modelData }
            }
        }
        Column {
            id: detail
            objectName: "pack-detail"
            visible: section.d !== null
            width: parent.width
            spacing: 24
            Column {
                width: parent.width
                spacing: 4
                // The port's label in the "title" style; its summary in the "ui" one.
                KitText {
                    objectName: "pack-detail-title"
                    width: parent.width
                    wrapMode: Text.Wrap
                    block: section.d ? (Kit.glass ? section.d.labelGlass : section.d.labelFlat) : ({})
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
                Line {
                    objectName: "pack-detail-summary"
                    text: section.d ? section.d.summary : ""
                    ink: Kit.colours.text_muted
                    size: 14
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 21
                }
            }
            Column {
                objectName: "pack-explanation"
                readonly property var lines: section.d ? section.d.explanation : []
                visible: lines.length > 0
                width: Math.min(parent.width, 720)
                spacing: 6
                Repeater {
                    model: parent.lines
                    // The first line in the "ui" style, the rest as captions.
                    Line {
                        objectName: "pack-explanation-" + index
                        text: modelData
                        caption: index > 0
                        size: 14
                        lineHeightMode: Text.FixedHeight
                        lineHeight: caption ? 18 : 21
                        ink: index === 0 ? Kit.colours.text : Kit.colours.text_muted
                    }
                }
            }
            Row {
                id: tiles
                width: parent.width
                spacing: 12
                Repeater {
                    model: section.d ? section.d.tiles : []
                    BlockCard {
                        objectName: "pack-tile-" + index
                        width: (tiles.width - 36) / 4
                        height: tile.height + 32
                        Column {
                            id: tile
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 4
                            KitText {
                                objectName: "pack-tile-" + index + "-count"
                                block: Kit.glass ? modelData.countGlass : modelData.countFlat
                                color: section.statusColour(modelData.status, true)
                                renderType: Text.NativeRendering
                            }
                            KitText {
                                objectName: "pack-tile-" + index + "-word"
                                block: { Widgets.revision; return Widgets.microLabel(modelData.word) }
                                color: Kit.colours.text_muted
                                renderType: Text.NativeRendering
                            }
                        }
                    }
                }
            }
            Buttons { width: parent.width; list: section.d ? section.d.actions : [] }
            InfoBox {
                objectName: "pack-play-message"
                visible: !!(section.d && section.d.playMessage)
                width: parent.width
                message: section.d && section.d.playMessage ? section.d.playMessage : ""
            }
            Column {
                width: parent.width
                spacing: 4
                Repeater {
                    model: section.d ? section.d.notes : []
                    Line { objectName: "pack-note-" + index; text: modelData; caption: true; ink: Kit.colours.text_muted }
                }
            }
            // The kit's segmented control of either look: the glass tray, or the
            // flat strip in its bordered field-coloured box; the box carries the id.
            OptionStrip {
                readonly property var choices: section.d ? section.d.filters : []
                faceName: "pack-filter-face"
                widget: {
                    Themed.revision
                    let chosen = ""
                    const labels = []
                    for (const f of choices) {
                        // An option's id is the box's, "-" and its English label.
                        labels.push({ value: f.id, label: f.id.substring("pack-filter-".length) })
                        if (f.selected) chosen = f.id
                    }
                    return Themed.strip("pack-filter", labels, chosen)
                }
                onChosen: (position) => {
                    if (position >= 0 && position < choices.length) FlatPagesView.packsFilter(choices[position].value)
                }
            }
            // The port's mods, culled against the page's view: the rows near it
            // are the kit's setting rows (the glass settings row, or the flat
            // look's card), every other run of rows one empty spacer of their
            // last measured height.
            Column {
                id: packMods
                objectName: "pack-mods"
                readonly property var rows: section.d ? section.d.rows : []
                width: parent.width
                // A new list (another port or filter, a job's end) is measured
                // anew: a count of none drops every height the list learnt.
                readonly property string rowsKey: section.d ? section.d.rowsKey : ""
                onRowsKeyChanged: {
                    packCull.count = 0
                    packCull.count = Qt.binding(() => packMods.rows.length)
                }
                CulledList {
                    id: packCull
                    flickable: section.viewport
                    column: packMods
                    count: packMods.rows.length
                    gap: 8
                }
                Connections {
                    target: section.viewport
                    function onContentYChanged() { packCull.plan() }
                    function onHeightChanged() { packCull.plan() }
                }

                // The test pointer's "reveal" of a row that stands in a spacer:
                // the page is scrolled to where that row would be, and the list
                // builds the rows there; false for a name of no row.
                function reveal(name) {
                    const match = /^pack-mod-(\d+)(-.*)?$/.exec(String(name))
                    const view = section.viewport
                    if (!match || !view) return false
                    const at = parseInt(match[1])
                    if (at >= packCull.count) return false
                    const items = []
                    for (let i = 0; i < packMods.children.length; ++i)
                        if (packMods.children[i].isRow !== undefined) items.push(packMods.children[i])
                    for (let i = 0; i < items.length; ++i) {
                        const item = items[i]
                        if (item.isRow) {
                            if (item.rowIndex === at) return true
                            continue
                        }
                        const first = i > 0 ? items[i - 1].rowIndex + 1 : 0
                        const last = i + 1 < items.length ? items[i + 1].rowIndex - 1 : packCull.count - 1
                        if (at < first || at > last) continue
                        const share = (at - first) / (last - first + 1)
                        const top = item.mapToItem(view.contentItem, 0, item.height * share).y
                        view.contentY = Math.max(view.originY, top - 24)
                        packCull.plan()
                        packMods.forceLayout()
                        return true
                    }
                    return false
                }
                Repeater {
                    model: packCull.model
                    Item {
                        id: entry
                        required property bool isRow
                        required property int rowIndex
                        required property real spacerHeight
                        required property int index
                        objectName: isRow ? "" : "pack-mods-gap-" + index
                        readonly property var modelData: isRow && rowIndex < packMods.rows.length ? packMods.rows[rowIndex] : null
                        width: packMods.width
                        // A row with the list's gap below it in place of the card's own
                        // margin, as between the result rows; a spacer exactly its height.
                        height: isRow ? (row.item ? row.item.faceHeight + packCull.gap : 0)
                                      : spacerHeight
                        Loader {
                            id: row
                            width: parent.width
                            active: entry.isRow && entry.modelData !== null
                            sourceComponent: active && entry.modelData.plain !== "" ? worded : bare
                        }
                        // The detail line alone as the description.
                        Component {
                            id: bare
                            PackModRow {
                                about: entry.modelData
                                index: entry.rowIndex
                                width: entry.width
                                wordColour: section.statusColour(entry.modelData.status, false)
                                description: entry.modelData.detail
                            }
                        }
                        // The plain words over the detail line, 2 px apart.
                        Component {
                            id: worded
                            PackModRow {
                                id: setting
                                about: entry.modelData
                                index: entry.rowIndex
                                width: entry.width
                                wordColour: section.statusColour(entry.modelData.status, false)
                                descriptionElement: Column {
                                    width: parent ? Math.min(parent.width, setting.describedWidth) : 0
                                    spacing: 2
                                    KitText {
                                        objectName: setting.key + "-plain"
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        block: setting.styled(entry.modelData.plain)
                                        color: Kit.colours.text_secondary
                                        renderType: Text.NativeRendering
                                    }
                                    KitText {
                                        objectName: setting.key + "-detail"
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        block: setting.styled(entry.modelData.detail)
                                        color: block.colour
                                        renderType: Text.NativeRendering
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        Line {
            objectName: "packs-empty"
            visible: !!section.model.emptyNote
            text: section.model.emptyNote || ""
            caption: true
            ink: Kit.colours.text_muted
        }
    }
}
