// The screenshot viewer over the whole window: the picture large with its date
// and place in the list, newer and older, close, and copy, open, show in
// folder and delete (asked twice) with the last action's status.
import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Rectangle {
    id: layer
    objectName: "screenshot-viewer"
    anchors.fill: parent
    visible: ScreenshotViewerView.open
    // The palette's background: its glass surface is a faint ink, nearly clear over the page.
    color: Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 0.96)

    Component.onCompleted: ScreenshotViewerView.setExtent(height, Screen.devicePixelRatio)
    onHeightChanged: ScreenshotViewerView.setExtent(height, Screen.devicePixelRatio)

    // Nothing beneath takes a press or the wheel.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    component ViewerButton: ThemedButton {
        required property var modelData
        name: modelData.id
        label: modelData.label
        kind: modelData.secondary ? ButtonKind.Secondary : ButtonKind.Quiet
        enabled: modelData.enabled
        opacity: enabled ? 1 : 0.4
        onClicked: if (enabled) ScreenshotViewerView.click(modelData.id)
    }

    Item {
        id: header
        x: 32
        y: 24
        width: parent.width - 64
        height: Math.max(titles.implicitHeight, 36)
        Column {
            id: titles
            width: parent.width - headerButtons.width - 12
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "screenshot-title"
                width: parent.width
                elide: Text.ElideRight
                text: ScreenshotViewerView.title
                font.family: "Bricolage Grotesque"
                font.pixelSize: 17
                font.weight: Font.Medium
                color: Kit.colours.text
            }
            Text {
                objectName: "screenshot-place"
                width: parent.width
                elide: Text.ElideMiddle
                text: ScreenshotViewerView.subtitle
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_secondary
            }
        }
        Row {
            id: headerButtons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Repeater {
                model: ScreenshotViewerView.header
                ViewerButton {}
            }
        }
    }

    Rectangle {
        id: frame
        objectName: "screenshot-frame"
        x: 32
        y: header.y + header.height + 14
        width: parent.width - 64
        height: toolbar.y - 14 - y
        color: Kit.colours.field
        border.color: Kit.colours.border
        border.width: 2
        clip: true
        // Empty until the picture is decoded at the size asked: a second, smaller
        // decode of the same file would only add to the wait.
        Image {
            id: large
            objectName: "screenshot-picture"
            anchors.fill: parent
            anchors.margins: 2
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(ScreenshotViewerView.largeSize, ScreenshotViewerView.largeSize)
            source: ScreenshotViewerView.source
        }
    }

    Item {
        id: toolbar
        x: 32
        y: parent.height - 24 - height
        width: parent.width - 64
        height: 36
        Text {
            objectName: "screenshot-status"
            visible: text !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - actionRow.width - 12
            elide: Text.ElideRight
            text: ScreenshotViewerView.status
            font.family: "Geist"
            font.pixelSize: 12
            color: ScreenshotViewerView.statusFailed ? Kit.colours.danger : Kit.colours.text_secondary
        }
        Row {
            id: actionRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                objectName: "screenshot-confirm"
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: ScreenshotViewerView.confirmText
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.danger
            }
            Repeater {
                model: ScreenshotViewerView.actions
                ViewerButton {}
            }
        }
    }
}
