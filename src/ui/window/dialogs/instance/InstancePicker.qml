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
    component Chip: Rectangle {
        property bool on: false
        property string label: ""
        signal clicked()
        width: chipText.implicitWidth + 20
        height: 26
        color: on ? Kit.colours.hover : "transparent"
        border.width: on ? 1 : 0
        border.color: Kit.colours.border
        Text {
            id: chipText
            anchors.centerIn: parent
            text: parent.label
            font.pixelSize: 13
            color: Kit.colours.text
        }
        MouseArea { anchors.fill: parent; onClicked: parent.clicked() }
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
            objectName: "mc-snapshots"
            anchors.verticalCenter: parent.verticalCenter
            on: picker.lists.snapshots === true
            label: ShellView.translated("Snapshots")
            onClicked: InstanceDialogView.toggleSnapshots()
        }
        Chip {
            objectName: "mc-old"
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
            delegate: Rectangle {
                objectName: modelData.id
                width: versionList.width
                height: 32
                color: modelData.selected ? Kit.colours.hover : "transparent"
                border.width: modelData.selected ? 1 : 0
                border.color: Kit.colours.accent_text
                Text {
                    x: 12
                    width: 120
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.title
                    font.pixelSize: 14
                    font.weight: 600
                    color: Kit.colours.text
                }
                Text {
                    x: 132
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.detail
                    font.pixelSize: 12
                    color: Kit.colours.text_muted
                }
                MouseArea { anchors.fill: parent; onClicked: InstanceDialogView.pickVersion(modelData.title) }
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
            Rectangle {
                objectName: modelData.id
                width: 180
                height: 48
                color: Kit.colours.field
                border.width: modelData.selected ? 2 : 1
                border.color: modelData.selected ? Kit.colours.accent_text : Kit.colours.border
                readonly property var mark: modelData.mark || ({})
                Image {
                    id: loaderMark
                    objectName: modelData.id + "-mark"
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: (parent.mark.source || "") !== ""
                    width: visible ? parent.mark.width || 0 : 0
                    height: parent.mark.height || 0
                    source: parent.mark.source || ""
                    smooth: false
                    cache: false
                }
                Column {
                    x: loaderMark.visible ? loaderMark.x + loaderMark.width + 10 : 10
                    anchors.verticalCenter: parent.verticalCenter
                    Text { text: modelData.name; font.pixelSize: 14; color: Kit.colours.text }
                    Text {
                        objectName: modelData.id + "-detail"
                        text: modelData.detail
                        font.pixelSize: 12
                        color: Kit.colours.text_muted
                    }
                }
                MouseArea { anchors.fill: parent; onClicked: InstanceDialogView.pickLoader(modelData.word) }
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
            delegate: Rectangle {
                objectName: modelData.id
                width: loaderList.width
                height: 28
                // The flat look's hover is its surface: the edge marks the choice, as on the version rows.
                color: modelData.selected ? Kit.colours.hover : "transparent"
                border.width: modelData.selected ? 1 : 0
                border.color: Kit.colours.accent_text
                Row {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Text { text: modelData.label; font.pixelSize: 14; font.weight: 600; color: Kit.colours.text }
                    Text {
                        objectName: modelData.id + "-detail"
                        text: modelData.detail
                        font.pixelSize: 12
                        color: Kit.colours.text_muted
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: InstanceDialogView.pickLoaderVersion(modelData.id === "loader-version-newest" ? "" : modelData.label)
                }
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
