// The home background: choose a picture through the system's file dialog, or
// go back to the landscape while a picture is stored. The import's error shows
// below the description.
import QtQuick
import QtQuick.Dialogs
import Torvane.Window

LookRow {
    id: root
    property var data_: { LookPages.revision; return LookPages.background() }
    objectName: "background-row"
    row: data_.row || ({})

    extra: [
        Text {
            objectName: "background-error"
            visible: root.data_.error !== undefined
            width: parent ? parent.width : 200
            wrapMode: Text.WordWrap
            text: root.data_.error || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: root.data_.danger || "red"
        }
    ]

    LookButton {
        widget: root.data_.choose || ({})
        onClicked: LookPages.chooseBackground()
    }
    LookButton {
        visible: root.data_.reset !== undefined
        widget: root.data_.reset || ({})
        onClicked: LookPages.resetBackground()
    }

    FileDialog {
        id: dialog
        fileMode: FileDialog.OpenFile
        onAccepted: LookPages.answerFileDialog([selectedFile])
        onRejected: LookPages.answerFileDialog([])
    }
    Connections {
        target: LookPages
        function onFileDialogRequested(prompt) {
            dialog.title = prompt
            dialog.open()
        }
    }
}
