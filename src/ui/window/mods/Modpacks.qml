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
            Column {
                id: packMods
                objectName: "pack-mods"
                width: parent.width
                spacing: 8
                Repeater {
                    model: section.d ? section.d.rows : []
                    Rectangle {
                        id: mod
                        objectName: "pack-mod-" + index
                        // A port lists hundreds of mods: a row out of the page's view
                        // keeps its place and named box but draws nothing.
                        readonly property bool inView: {
                            const view = section.viewport
                            if (!view) return true
                            // Read so the answer follows the scroll and every move of the list.
                            void (view.contentY + view.height + mod.y + mod.height + packMods.y + detail.y + body.y +
                                  section.y + (section.parent ? section.parent.y : 0))
                            const top = mod.mapToItem(view.contentItem, 0, 0).y
                            return top + mod.height + 48 > view.contentY && top - 48 < view.contentY + view.height
                        }
                        width: parent.width
                        height: modText.height + 20
                        radius: 10
                        color: inView ? section.ink(0.04) : "transparent"
                        Column {
                            id: modText
                            x: 12
                            y: 10
                            width: parent.width - modWord.width - 36
                            opacity: mod.inView ? 1 : 0
                            spacing: 2
                            Line { text: modelData.label; weight: 500 }
                            Line {
                                visible: modelData.plain !== ""
                                text: modelData.plain
                                size: 12
                                ink: Kit.colours.text_secondary
                            }
                            Line { text: modelData.detail; size: 12; ink: Kit.colours.text_muted }
                        }
                        Line {
                            id: modWord
                            objectName: "pack-mod-" + index + "-status"
                            visible: mod.inView
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            y: 10
                            width: implicitWidth
                            text: modelData.word
                            font.capitalization: Font.AllUppercase
                            size: 11
                            weight: 600
                            ink: section.statusColour(modelData.status, false)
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
