// The dropped files' import in the window's bottom right corner: the running
// import with its last step, or the last file's outcome until it is closed.
import QtQuick
import Torvane.Kit
import Torvane.Window

Rectangle {
    id: notice
    property var model: ({})

    objectName: "import-notice"
    visible: !!model.shown
    width: 440
    height: row.implicitHeight + 24
    radius: 12
    color: Kit.colours.surface
    border.color: Kit.colours.border
    border.width: 1

    Row {
        id: row
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 12
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            source: "icons/glass/download-04.svg"
            color: Kit.colours.accent_text
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 18 - close.width - 24
            Text {
                objectName: "import-notice-text"
                width: parent.width
                wrapMode: Text.Wrap
                text: notice.model.text || ""
                font.family: "Geist"
                font.pixelSize: 13
                font.weight: Font.Medium
                color: notice.model.problem ? Kit.colours.danger : Kit.colours.text
                renderType: Text.NativeRendering
            }
            Text {
                objectName: "import-notice-step"
                visible: !!notice.model.detail
                width: parent.width
                elide: Text.ElideMiddle
                text: notice.model.detail || ""
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
        }
        MouseArea {
            id: close
            objectName: "import-close"
            anchors.verticalCenter: parent.verticalCenter
            width: closeLabel.implicitWidth + 28
            height: 32
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: ShellView.closeImportNotice()
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: parent.containsMouse ? Kit.colours.hover : Kit.colours.field
                border.color: Kit.colours.border
            }
            Text {
                id: closeLabel
                anchors.centerIn: parent
                text: ShellView.translated("Close")
                font.family: "Geist"
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
        }
    }
}
