// Where the launcher's data is. The flat look moves it here: "Move…" opens
// the folder picker, an empty folder brings the confirmation, "Move and
// restart" starts the move and the window closes; while anything could write
// into the data both buttons are faded and do nothing, and the line under the
// texts says why. The glass look only shows and opens the folders, but a data
// location that cannot be used is still said and mended in both looks, as the
// window opens here when it is.
import QtQuick
import QtQuick.Dialogs
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: part
    readonly property var facts: SettingsView.dataFolder
    width: parent ? parent.width : 0
    spacing: 8

    FlatCard {
        id: folderRow
        objectName: Kit.glass ? "about-open-data-row" : ""
        width: part.width
        // The column already keeps 8 px between its parts.
        spaced: false
        // In the glass look the kit's glass settings row: 16 px in, the
        // button 40 px right of the texts.
        glassRow: true
        Item {
            width: parent.width
            height: folderRow.flat ? Math.max(head.implicitHeight, 36) : Math.max(head.implicitHeight, trailing.height)
            Column {
                id: head
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - trailing.width - (folderRow.flat ? 16 : folderRow.glass.box.gap)
                spacing: folderRow.flat ? 2 : folderRow.glass.labelColumn.gap
                SettingTitle { objectName: "data-folder-label"; glassRow: true; width: parent.width; text: part.facts.title || "" }
                SettingText {
                    objectName: "data-folder-path"
                    width: head.width
                    elide: Text.ElideMiddle
                    text: part.facts.folder || ""
                    font.family: "Geist Mono"
                    size: 12
                    ink: 0.6
                    color: Kit.glass ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink) : Kit.colours.text_muted
                }
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                ThemedButton {
                    visible: Kit.glass
                    name: Kit.glass ? "about-open-data" : ""
                    label: part.facts.openLabel || ""
                    kind: ButtonKind.Secondary
                    onClicked: SettingsView.click("about-open-data")
                }
                Item {
                    visible: !Kit.glass
                    width: moveButton.width
                    height: moveButton.height
                    opacity: part.facts.moveEnabled === true ? 1 : 0.4
                    enabled: part.facts.moveEnabled === true
                    ThemedButton {
                        id: moveButton
                        name: Kit.glass ? "" : "move-data"
                        label: part.facts.moveLabel || ""
                        kind: ButtonKind.Secondary
                        onClicked: SettingsView.click("move-data")
                    }
                }
            }
        }
    }
    SettingText { visible: !Kit.glass; width: part.width; wrapMode: Text.Wrap; text: part.facts.about || ""; size: 12; ink: 0.6 }
    SettingText { visible: !Kit.glass; width: part.width; wrapMode: Text.Wrap; text: part.facts.aboutRestart || ""; size: 12; ink: 0.6 }
    SettingText {
        objectName: "data-moved-notice"
        visible: text !== ""
        width: part.width
        wrapMode: Text.Wrap
        text: part.facts.movedNotice || ""
        size: 12
        color: Kit.colours.success
    }
    SettingText {
        objectName: "data-message"
        visible: text !== ""
        width: part.width
        wrapMode: Text.Wrap
        text: (Kit.glass ? part.facts.actionMessage : part.facts.message) || ""
        size: 12
        color: Kit.colours.warning
    }
    Row {
        visible: part.facts.locationProblem === true
        spacing: 8
        ThemedButton {
            name: "retry-data-location"
            label: part.facts.retryLabel || ""
            kind: ButtonKind.Primary
            onClicked: SettingsView.click("retry-data-location")
        }
        ThemedButton {
            name: "use-default-data-location"
            label: part.facts.defaultLabel || ""
            kind: ButtonKind.Secondary
            onClicked: SettingsView.click("use-default-data-location")
        }
    }
    Rectangle {
        objectName: "data-move-confirm"
        visible: !Kit.glass && (part.facts.confirm || "") !== ""
        width: part.width
        height: visible ? confirmRows.implicitHeight + 24 : 0
        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.06)
        radius: Kit.glass ? 12 : 0
        Column {
            id: confirmRows
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            SettingText {
                objectName: "data-move-question"
                width: confirmRows.width
                wrapMode: Text.Wrap
                text: part.facts.confirm || ""
            }
            Row {
                spacing: 8
                Item {
                    width: confirmButton.width
                    height: confirmButton.height
                    opacity: part.facts.moveEnabled === true ? 1 : 0.4
                    enabled: part.facts.moveEnabled === true
                    ThemedButton {
                        id: confirmButton
                        name: "confirm-move-data"
                        label: part.facts.confirmLabel || ""
                        kind: ButtonKind.Primary
                        onClicked: SettingsView.click("confirm-move-data")
                    }
                }
                ThemedButton {
                    name: "cancel-move-data"
                    label: part.facts.cancelLabel || ""
                    kind: ButtonKind.Secondary
                    onClicked: SettingsView.click("cancel-move-data")
                }
            }
        }
    }
    FlatCard {
        id: logsRow
        objectName: Kit.glass ? "open-logs-row" : ""
        width: part.width
        spaced: false
        glassRow: true
        Item {
            width: parent.width
            height: logsRow.flat ? Math.max(logs.implicitHeight, 36) : Math.max(logs.implicitHeight, openLogs.height)
            Column {
                id: logs
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - openLogs.width - (logsRow.flat ? 16 : logsRow.glass.box.gap)
                spacing: logsRow.flat ? 2 : logsRow.glass.labelColumn.gap
                SettingTitle { objectName: "logs-label"; glassRow: true; width: parent.width; text: part.facts.logsTitle || "" }
                SettingText {
                    objectName: "logs-path"
                    width: logs.width
                    elide: Text.ElideMiddle
                    text: part.facts.logs || ""
                    font.family: "Geist Mono"
                    size: 12
                    ink: 0.6
                    color: Kit.glass ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink) : Kit.colours.text_muted
                }
            }
            ThemedButton {
                id: openLogs
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "open-logs"
                label: part.facts.openLabel || ""
                kind: ButtonKind.Secondary
                onClicked: SettingsView.click("open-logs")
            }
        }
    }
    FolderDialog {
        id: picker
        title: ShellView.translated("Choose data folder")
        onAccepted: SettingsView.dataFolderPicked(selectedFolder)
        onRejected: SettingsView.dataFolderPicked("")
    }
    Connections {
        target: SettingsView
        function onPickDataFolder() { picker.open() }
    }
}
