// The setup window and the uninstaller's: the backdrop, the title bar, and
// the one panel whose blocks follow the job's phase (the `SetupView` object).
import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"
import "../shell"

Window {
    id: setupWindow
    objectName: "setup-window"
    // The window draws its own title bar, as the launcher's does.
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 760
    height: 520
    minimumWidth: 760
    minimumHeight: 520
    visible: true
    title: "Torvane Offline"
    color: Kit.colours.background

    Backdrop {
        objectName: "backdrop"
        anchors.fill: parent
    }
    TitleBar {
        id: titleBar
        objectName: "title-bar"
        window: setupWindow
        width: parent.width
        z: 2
    }
    Item {
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        DialogSurface {
            objectName: "setup-panel"
            anchors.centerIn: parent
            width: 560
            height: body.implicitHeight + 64
            radius: 28

            Column {
                id: body
                x: 32
                y: 32
                width: parent.width - 64
                spacing: 18

                SetupText {
                    objectName: "setup-title"
                    width: parent.width
                    styleName: "night-display"
                    text: SetupView.title
                    color: Kit.colours.text
                }
                Column {
                    width: parent.width
                    spacing: 16
                    Repeater {
                        model: SetupView.blocks
                        Loader {
                            required property var modelData
                            width: parent.width
                            sourceComponent: modelData.kind === "text" ? textBlock
                                           : modelData.kind === "folder" ? folderBlock
                                           : modelData.kind === "switch" ? switchBlock
                                           : modelData.kind === "progress" ? progressBlock
                                           : buttonsBlock
                            onLoaded: item.block = modelData
                        }
                    }
                }
            }
        }
    }

    Component {
        id: textBlock
        SetupText {
            property var block
            objectName: block ? block.name : ""
            styleName: block ? block.style : "night-ui"
            text: block ? block.text : ""
            color: block ? block.colour : "transparent"
        }
    }
    Component {
        id: folderBlock
        Row {
            id: folderRow
            property var block
            spacing: 12
            // The folder takes what the button leaves; a long path never pushes it away.
            Column {
                width: folderRow.width - change.width - folderRow.spacing
                anchors.verticalCenter: parent.verticalCenter
                SetupText {
                    objectName: "install-to"
                    width: parent.width
                    styleName: "night-caption"
                    text: folderRow.block ? folderRow.block.caption : ""
                    color: folderRow.block ? folderRow.block.captionColour : "transparent"
                }
                SetupText {
                    objectName: "install-folder"
                    width: parent.width
                    styleName: "micro"
                    wrapMode: Text.WrapAnywhere
                    text: folderRow.block ? folderRow.block.path : ""
                    color: folderRow.block ? folderRow.block.pathColour : "transparent"
                }
            }
            ThemedButton {
                id: change
                anchors.verticalCenter: parent.verticalCenter
                name: folderRow.block ? folderRow.block.button.id : ""
                label: folderRow.block ? folderRow.block.button.label : ""
                kind: ButtonKind.Secondary
                onClicked: SetupView.click(name)
            }
        }
    }
    Component {
        id: switchBlock
        Row {
            id: option
            property var block
            spacing: 14
            ThemedSwitch {
                anchors.verticalCenter: parent.verticalCenter
                name: option.block ? option.block.id : ""
                on: option.block ? option.block.on : false
                onClicked: SetupView.click(name)
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: option.width - 60
                SetupText {
                    objectName: option.block ? option.block.id + "-title" : ""
                    width: parent.width
                    styleName: "night-ui"
                    text: option.block ? option.block.title : ""
                    color: option.block ? option.block.titleColour : "transparent"
                }
                SetupText {
                    objectName: option.block ? option.block.id + "-detail" : ""
                    visible: text.length > 0
                    width: parent.width
                    styleName: "night-caption"
                    text: option.block ? option.block.detail : ""
                    color: option.block ? option.block.detailColour : "transparent"
                }
            }
        }
    }
    Component {
        id: progressBlock
        Item {
            property var block
            implicitHeight: bar.height
            ProgressBar {
                id: bar
                objectName: "setup-progress"
                width: parent.width
                known: true
                to: parent.block ? parent.block.fraction : 0
                from: to
            }
        }
    }
    Component {
        id: buttonsBlock
        Item {
            id: buttonsRow
            property var block
            implicitHeight: row.height
            Row {
                id: row
                anchors.right: parent.right
                spacing: 12
                Repeater {
                    model: buttonsRow.block ? buttonsRow.block.buttons : []
                    ThemedButton {
                        required property var modelData
                        anchors.verticalCenter: parent.verticalCenter
                        name: modelData.id
                        label: modelData.label
                        kind: modelData.accent ? ButtonKind.Primary : ButtonKind.Secondary
                        onClicked: SetupView.click(name)
                    }
                }
            }
        }
    }

    FolderDialog {
        id: picker
        acceptLabel: SetupView.chooseLabel
        onAccepted: SetupView.folderPicked(selectedFolder)
    }
    Connections {
        target: SetupView
        function onPickFolder() { picker.open() }
    }
}
