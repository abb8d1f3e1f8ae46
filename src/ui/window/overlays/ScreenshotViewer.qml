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

    // The picture is decoded for the window's larger side, whatever the layer's own height.
    readonly property real windowExtent: Math.max(Window.width, Window.height)
    Component.onCompleted: ScreenshotViewerView.setExtent(windowExtent, Screen.devicePixelRatio)
    onWindowExtentChanged: ScreenshotViewerView.setExtent(windowExtent, Screen.devicePixelRatio)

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
        // The small picture comes first and shows until the large one is decoded.
        Image {
            id: small
            objectName: "screenshot-picture-small"
            anchors.fill: parent
            anchors.margins: 2
            visible: large.status !== Image.Ready
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            sourceSize: ScreenshotViewerView.smallFit
            source: ScreenshotViewerView.source
        }
        Image {
            id: large
            objectName: "screenshot-picture"
            anchors.fill: parent
            anchors.margins: 2
            visible: status === Image.Ready
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            sourceSize: ScreenshotViewerView.largeFit
            source: ScreenshotViewerView.source
        }
    }
    // The pixels each picture was decoded to, unseen, for the window's tests.
    Text {
        objectName: "screenshot-decoded"
        visible: text !== ""
        opacity: 0
        text: large.status === Image.Ready ? large.implicitWidth + "x" + large.implicitHeight : ""
    }
    Text {
        objectName: "screenshot-small-decoded"
        visible: text !== ""
        opacity: 0
        text: small.status === Image.Ready ? small.implicitWidth + "x" + small.implicitHeight : ""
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
