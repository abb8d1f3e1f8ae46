// The flat look's version picker: the search and filter chips, Mojang's
// versions, and for a modded instance the loader tiles and the loader's
// versions for the highlighted Minecraft version.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Column {
    id: picker
    spacing: 10
    readonly property var lists: InstanceDialogView.picker

    component Label: Text {
        font.pixelSize: 12
        font.weight: 600
        color: Kit.colours.text_muted
    }
    // The kit's large button, 26 px high with 10 px at its sides: secondary
    // while on, quiet while off.
    component Chip: LargeButton {
        property string chipId: ""
        property bool on: false
        widget: {
            Widgets.revision;
            const b = Widgets.largeButton(chipId, on ? LargeButtonKind.Secondary : LargeButtonKind.Quiet);
            return Object.assign({}, b, { box: Object.assign({}, b.box, { height: 26, padding: { top: 0, right: 10, bottom: 0, left: 10 } }) });
        }
    }
    // The kit's selectable item as a list row: the list's width, `rowHeight`
    // high, 12 px in at both ends.
    component ListRow: ShellEntry {
        property string rowId: ""
        property bool selected: false
        property real rowHeight: 32
        property real rowGap: 0
        widget: {
            Widgets.revision;
            const e = Widgets.selectableItem(rowId, selected);
            return Object.assign({}, e, { box: Object.assign({}, e.box, {
                height: rowHeight, gap: rowGap, fillWidth: true, padding: { top: 0, right: 12, bottom: 0, left: 12 } }) });
        }
    }

    Label { text: ShellView.translated("Minecraft version") }
    Row {
        spacing: 8
        LineField {
            objectName: "field-InstanceVersion"
            fieldId: FieldId.InstanceVersion
            width: 240
            anchors.verticalCenter: parent.verticalCenter
            placeholder: ShellView.translated("Search versions")
        }
        Chip {
            chipId: "mc-snapshots"
            anchors.verticalCenter: parent.verticalCenter
            on: picker.lists.snapshots === true
            label: ShellView.translated("Snapshots")
            onClicked: InstanceDialogView.toggleSnapshots()
        }
        Chip {
            chipId: "mc-old"
            anchors.verticalCenter: parent.verticalCenter
            on: picker.lists.old === true
            label: ShellView.translated("Old")
            onClicked: InstanceDialogView.toggleOld()
        }
    }
    // A failure's sentence can be long: it wraps inside the box.
    Column {
        visible: (picker.lists.rows || []).length === 0
        width: picker.width
        spacing: 8
        Text {
            objectName: "mc-versions-text"
            width: parent.width
            wrapMode: Text.Wrap
            text: picker.lists.listText || ""
            font.pixelSize: 14
            color: picker.lists.listFailed === true ? Kit.colours.danger : Kit.colours.text_muted
        }
    }
    Rectangle {
        objectName: "mc-versions"
        visible: (picker.lists.rows || []).length > 0
        width: picker.width
        height: 200
        color: "transparent"
        border.width: 1
        border.color: Kit.colours.border
        // At most 60 rows: all made, so each row is there to find.
        Flickable {
            id: versionList
            x: 4
            y: 4
            width: parent.width - 8
            height: parent.height - 8
            clip: true
            contentHeight: versionColumn.height
            Column {
            id: versionColumn
            width: versionList.width
            Repeater {
            model: picker.lists.rows || []
            delegate: ListRow {
                rowId: modelData.id
                selected: modelData.selected === true
                Text {
                    width: 120
                    text: modelData.title
                    font.pixelSize: 14
                    font.weight: 600
                    color: Kit.colours.text
                }
                Text {
                    text: modelData.detail
                    font.pixelSize: 12
                    color: Kit.colours.text_muted
                }
                onClicked: InstanceDialogView.pickVersion(modelData.title)
            }
            }
            }
        }
    }

    Label { visible: picker.lists.modded === true; text: ShellView.translated("Loader") }
    Flow {
        visible: picker.lists.modded === true
        width: picker.width
        spacing: 10
        Repeater {
            model: picker.lists.loaders || []
            // The kit's keyed large button, secondary, 48 x 180 px, its content
            // from the left; the chosen loader's edge 2 px of the accent.
            KitBox {
                id: tile
                readonly property var w: {
                    Widgets.revision;
                    return Widgets.largeButton(modelData.id, LargeButtonKind.Secondary);
                }
                readonly property var mark: modelData.mark || ({})
                // 10 px in, so the longest detail fits the 180 px.
                box: Object.assign({}, tile.w.box, { height: 48, padding: { top: 0, right: 10, bottom: 0, left: 10 } },
                                   modelData.selected ? { border: { width: 2, colour: Kit.colours.accent_text } } : {})
                plate: tile.w.plate || null
                fadeLayer: tile.w.layer || null
                width: 180
                Image {
                    objectName: modelData.id + "-mark"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: (tile.mark.source || "") !== ""
                    width: visible ? tile.mark.width || 0 : 0
                    height: tile.mark.height || 0
                    source: tile.mark.source || ""
                    smooth: false
                    cache: false
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    WidgetText { widget: Object.assign({}, tile.w.textStyle || ({}), { text: modelData.name }) }
                    Text {
                        objectName: modelData.id + "-detail"
                        text: modelData.detail
                        font.pixelSize: 12
                        color: Kit.colours.text_muted
                    }
                }
                onClicked: InstanceDialogView.pickLoader(modelData.word)
            }
        }
    }
    Label { visible: picker.lists.loaderVersionsShown === true; text: ShellView.translated("Version") }
    Text {
        objectName: "loader-versions-text"
        visible: picker.lists.loaderVersionsShown === true && (picker.lists.loaderRows || []).length === 0
        text: picker.lists.loaderVersionsText || ""
        font.pixelSize: 14
        color: picker.lists.loaderVersionsFailed === true ? Kit.colours.danger : Kit.colours.text_muted
    }
    Rectangle {
        objectName: "loader-versions"
        visible: (picker.lists.loaderRows || []).length > 0
        width: picker.width
        height: 120
        color: "transparent"
        border.width: 1
        border.color: Kit.colours.border
        Flickable {
            id: loaderList
            x: 4
            y: 4
            width: parent.width - 8
            height: parent.height - 8
            clip: true
            contentHeight: loaderColumn.height
            Column {
            id: loaderColumn
            width: loaderList.width
            Repeater {
            model: picker.lists.loaderRows || []
            delegate: ListRow {
                rowId: modelData.id
                selected: modelData.selected === true
                rowHeight: 28
                rowGap: 10
                Text { text: modelData.label; font.pixelSize: 14; font.weight: 600; color: Kit.colours.text }
                Text {
                    objectName: modelData.id + "-detail"
                    text: modelData.detail
                    font.pixelSize: 12
                    color: Kit.colours.text_muted
                }
                onClicked: InstanceDialogView.pickLoaderVersion(modelData.id === "loader-version-newest" ? "" : modelData.label)
            }
            }
            }
        }
    }
    Text {
        width: picker.width
        wrapMode: Text.Wrap
        text: ShellView.translated("Play downloads the game from Mojang for your account the first time, with the Java it needs.")
        font.pixelSize: 12
        color: Kit.colours.text_muted
    }
}
