// The Mods page's installed section: the target's items of the kind shown,
// each with its details, its update, its switch and a remove that asks a
// second click; a native mod from GitHub checks its source for a newer
// release. Its data and clicks are `FlatPagesView`'.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Item {
    id: section
    property var model: ({})
    // A page that places "Update all" itself leaves it out of the header.
    property bool updateAllShown: true
    // The page's scrolled view, whose visible part the rows are built for.
    property Flickable viewport: null
    readonly property var rows: model.rows || []
    objectName: "mods-installed"
    height: body.height + 40

    GlassPanel {
        objectName: "mods-installed-glass"
        anchors.fill: parent
        visible: Kit.glass
        radius: 20
        viewport: section.viewport
    }
    Rectangle {
        anchors.fill: parent
        visible: !Kit.glass
        radius: 10
        color: Kit.colours.field
        border.color: Kit.colours.border
    }

    function ink(share) { return Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, share) }

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12
        // "Installed" at the left, "Update all" at the right while updates wait.
        Item {
            width: body.width
            height: Math.max(heading.height, updateAll.visible ? updateAll.height : 0)
            KitText {
                id: heading
                objectName: "mods-installed-title"
                anchors.verticalCenter: parent.verticalCenter
                block: { Widgets.revision; return Widgets.microLabel(section.model.title || "") }
                color: Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
            // Dimmed while an install or update runs: the arrow over it, no click.
            ThemedButton {
                id: updateAll
                name: visible ? "mods-update-all" : ""
                faceName: name ? name + "-face" : ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: section.updateAllShown && (section.model.updateAll || "") !== ""
                label: section.model.updateAll || ""
                kind: ButtonKind.Secondary
                dimmed: section.model.updateAllEnabled !== true
                onClicked: FlatPagesView.modsUpdateAll()
            }
        }
        // The rows, 8 px apart, built only near the part of the page in view:
        // an instance can hold hundreds of items.
        CulledList {
            id: culled
            flickable: section.viewport
            column: rowsColumn
            gap: 8
            count: section.rows.length
        }
        Connections {
            target: section.viewport
            function onContentYChanged() { culled.plan() }
            function onHeightChanged() { culled.plan() }
        }
        Column {
            id: rowsColumn
            width: body.width
            Repeater {
                model: culled.model
                Loader {
                    id: slot
                    required property bool isRow
                    required property int rowIndex
                    required property real spacerHeight
                    width: rowsColumn.width
                    // A row's height holds the gap under it, as the list learns it.
                    height: isRow ? (item ? item.implicitHeight + (rowIndex < section.rows.length - 1 ? 8 : 0) : 0) : spacerHeight
                    active: isRow
                    sourceComponent: Item {
                    id: row
                    readonly property var r: section.rows[slot.rowIndex] || ({})
                    // A native mod of the instance's folder has the native controls.
                    readonly property bool nativeMod: r.local === true || r.github === true
                    readonly property Item card: nativeMod ? nativeCard : plain.item
                    width: body.width
                    // The card without the margin below it: the column keeps the gap.
                    implicitHeight: card ? card.faceHeight : 0
                    ThemedSettingRow {
                        id: nativeCard
                        visible: row.nativeMod
                        width: row.width
                        name: row.nativeMod ? "mods-installed-" + row.r.project : ""
                        title: row.r.title
                        // Its version over where it came from.
                        description: [row.r.detail].concat(row.r.lines).join("\n")
                        leading: Badge {
                            objectName: row.nativeMod ? "mods-installed-" + row.r.project + "-badge" : ""
                            name: row.r.title
                            size: 40
                        }
                        Row {
                            spacing: 8
                            ThemedButton {
                                name: row.r.github === true && row.r.githubUpdate ? "github-update-" + row.r.project : ""
                                visible: row.r.github === true && !!row.r.githubUpdate
                                anchors.verticalCenter: parent.verticalCenter
                                label: row.r.githubUpdate || ""
                                kind: ButtonKind.Primary
                                onClicked: FlatPagesView.installedClick("github-update", row.r.index)
                            }
                            ThemedButton {
                                name: row.r.github === true && !row.r.githubUpdate ? "github-check-" + row.r.project : ""
                                faceName: name ? name + "-face" : ""
                                visible: row.r.github === true && !row.r.githubUpdate
                                anchors.verticalCenter: parent.verticalCenter
                                label: "Check for updates"
                                kind: ButtonKind.Secondary
                                dimmed: !row.r.githubCheckEnabled
                                onClicked: FlatPagesView.installedClick("github-check", row.r.index)
                            }
                            ThemedButton {
                                name: row.r.github === true ? "github-src-" + row.r.project : ""
                                faceName: name ? name + "-face" : ""
                                visible: row.r.github === true && row.r.githubSource !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                label: "Source"
                                kind: ButtonKind.Quiet
                                onClicked: FlatPagesView.installedClick("github-source", row.r.index)
                            }
                            ThemedSwitch {
                                name: row.nativeMod ? row.r.switchId : ""
                                on: row.r.on
                                anchors.verticalCenter: parent.verticalCenter
                                onClicked: if (row.r.switchEnabled) FlatPagesView.installedClick("switch", row.r.index)
                            }
                            ThemedButton {
                                name: row.nativeMod ? row.r.removeId : ""
                                faceName: name ? name + "-face" : ""
                                anchors.verticalCenter: parent.verticalCenter
                                label: row.r.armed ? "Remove for good" : "Remove"
                                kind: ButtonKind.Quiet
                                labelColour: row.r.armed ? Kit.colours.danger : undefined
                                dimmed: row.r.removeEnabled === false
                                onClicked: FlatPagesView.installedClick("remove", row.r.index)
                            }
                        }
                    }
                    // Any other item: the kit's setting card with its badge, its
                    // title, its details and its update, switch, folder and removal.
                    Loader {
                        id: plain
                        width: row.width
                        active: !row.nativeMod
                        sourceComponent: ThemedSettingRow {
                            id: entry
                            readonly property string key: "mods-installed-" + row.r.project
                            // A line of the description, in its style and the given ink.
                            function styled(text, ink) {
                                const style = Object.assign({}, entry.descriptionStyle, { text: text || "" })
                                if (ink !== undefined) style.colour = ink
                                return style
                            }
                            width: row.width
                            name: key
                            title: row.r.title
                            // The card's description style comes with a description.
                            description: row.r.detail
                            // The project's icon once the picture cache holds it, else its first letter.
                            leading: Badge {
                                objectName: entry.key + "-badge"
                                name: row.r.title
                                picture: row.r.icon || ""
                                size: 40
                            }
                            descriptionElement: Column {
                                width: parent ? parent.width : 0
                                WidgetText {
                                    objectName: entry.key + "-detail"
                                    width: parent.width
                                    widget: entry.styled(row.r.detail)
                                }
                                // "Installed in {instance}" over a native bundle, at full
                                // strength, then each part that did not port.
                                Repeater {
                                    model: row.r.lines
                                    WidgetText {
                                        required property var modelData
                                        required property int index
                                        objectName: entry.key + "-line-" + index
                                        width: parent.width
                                        widget: entry.styled(modelData, section.ink(row.r.installedIn === true && index === 0 ? 1 : 0.75))
                                    }
                                }
                                WidgetText {
                                    objectName: entry.key + "-checksum"
                                    visible: !!row.r.checksum
                                    width: parent.width
                                    widget: Object.assign(entry.styled(row.r.checksum), { family: "Geist Mono" })
                                }
                            }
                            // Left to right; in a narrow card they go on in a second
                            // line rather than leave the texts no room.
                            Flow {
                                id: actions
                                readonly property real oneLine: {
                                    let total = 0, shown = 0
                                    for (let i = 0; i < children.length; ++i)
                                        if (children[i].visible) {
                                            total += children[i].width
                                            ++shown
                                        }
                                    return total + spacing * Math.max(0, shown - 1)
                                }
                                readonly property real widest: {
                                    let most = 0
                                    for (let i = 0; i < children.length; ++i)
                                        if (children[i].visible) most = Math.max(most, children[i].width)
                                    return most
                                }
                                // What the badge, the gaps and a readable column of 160 px leave.
                                width: Math.min(oneLine, Math.max(widest, entry.width - 2 * entry.widget.paddingX - 40
                                                                             - 2 * entry.widget.gap - 160))
                                spacing: 8
                                ThemedButton {
                                    name: "mods-update-" + row.r.project
                                    faceName: name + "-face"
                                    visible: !!row.r.update
                                    label: row.r.update || ""
                                    kind: ButtonKind.Secondary
                                    dimmed: !row.r.updateEnabled
                                    onClicked: FlatPagesView.installedClick("update", row.r.index)
                                }
                                // The whole group switches: its word as much as its knob.
                                // A running install does not dim it: the folder's lock says why.
                                Item {
                                    objectName: row.r.switchId
                                    visible: row.r.switchable
                                    width: switchGroup.width
                                    // As tall as the buttons, so a line of the group centres it.
                                    height: Math.max(switchGroup.height, remove.height)
                                    opacity: row.r.switchEnabled ? 1 : 0.4
                                    MouseArea {
                                        anchors.fill: parent
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: if (row.r.switchEnabled) FlatPagesView.installedClick("switch", row.r.index)
                                    }
                                    Row {
                                        id: switchGroup
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 8
                                        ThemedSwitch {
                                            name: row.r.switchId + "-knob"
                                            on: row.r.on
                                            anchors.verticalCenter: parent.verticalCenter
                                            onClicked: if (row.r.switchEnabled) FlatPagesView.installedClick("switch", row.r.index)
                                        }
                                        // The "label" type style.
                                        Text {
                                            objectName: row.r.switchId + "-label"
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: row.r.on ? section.model.on || "" : section.model.off || ""
                                            font.family: "Geist"
                                            font.pixelSize: 13
                                            lineHeight: 19.5
                                            lineHeightMode: Text.FixedHeight
                                            verticalAlignment: Text.AlignVCenter
                                            color: section.ink(0.75)
                                            renderType: Text.NativeRendering
                                        }
                                    }
                                }
                                ThemedButton {
                                    name: "mods-folder-" + row.r.project
                                    faceName: name + "-face"
                                    visible: row.r.openFolder
                                    label: "Open folder"
                                    kind: ButtonKind.Quiet
                                    onClicked: FlatPagesView.installedClick("folder", row.r.index)
                                }
                                // Armed, the second click's button stands out in the danger colour.
                                ThemedButton {
                                    id: remove
                                    name: row.r.removeId
                                    faceName: name + "-face"
                                    label: row.r.armed ? "Remove for good" : "Remove"
                                    kind: row.r.armed ? ButtonKind.Secondary : ButtonKind.Quiet
                                    labelColour: row.r.armed ? Kit.colours.danger : undefined
                                    dimmed: row.r.removeEnabled === false
                                    onClicked: FlatPagesView.installedClick("remove", row.r.index)
                                }
                            }
                        }
                    }
                }
                }
            }
        }
        // Under the rows, while a listed entry is a native bundle: the build that plays it.
        NativePanel {
            visible: section.model.nativeShown === true
            width: body.width
            model: section.model.native || ({})
        }
    }
}
