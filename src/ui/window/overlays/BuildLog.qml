// The native build log over the whole window: its title and file, the copy,
// open, show-in-folder and refresh buttons with the status beside them, the
// progress of a build under way, and the log's last lines or why there are none.
import QtQuick
import Torvane.Kit
import Torvane.Window

Rectangle {
    id: layer
    objectName: "native-log"
    anchors.fill: parent
    visible: BuildLogView.open
    clip: true
    // The palette's background: its glass surface is a faint ink, nearly clear over the page.
    color: Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 0.96)

    // Nothing beneath takes a press or the wheel.
    MouseArea {
        anchors.fill: parent
        onWheel: (wheel) => wheel.accepted = true
    }

    component LogButton: MouseArea {
        id: button
        property string label
        property bool filled: false
        width: text.implicitWidth + 28
        height: 34
        opacity: enabled ? 1 : 0.4
        hoverEnabled: true
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Kit.colours.hover
            opacity: button.containsMouse ? 1 : 0.6
            border.color: Kit.colours.border
            border.width: 1
        }
        Text {
            id: text
            objectName: button.objectName + "-label"
            anchors.centerIn: parent
            text: button.label
            font.family: "Geist"
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
    }

    Column {
        id: column
        x: 32
        y: 24
        width: parent.width - 64
        height: parent.height - 48
        spacing: 14

        Item {
            id: header
            width: parent.width
            height: Math.max(titles.implicitHeight, close.height)
            Column {
                id: titles
                width: parent.width - close.width - 12
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: BuildLogView.title
                    font.family: "Bricolage Grotesque"
                    font.pixelSize: 17
                    font.weight: Font.Medium
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
                Text {
                    objectName: "native-log-path"
                    width: parent.width
                    elide: Text.ElideMiddle
                    text: BuildLogView.path
                    font.family: "Geist Mono"
                    font.pixelSize: 12
                    lineHeight: 18
                    lineHeightMode: Text.FixedHeight
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
            }
            LogButton {
                id: close
                objectName: "native-log-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                label: BuildLogView.closeLabel
                onClicked: BuildLogView.close()
            }
        }

        Flow {
            id: buttons
            width: parent.width
            spacing: 8
            Repeater {
                model: BuildLogView.buttons
                LogButton {
                    required property var modelData
                    objectName: modelData.id
                    label: modelData.label
                    enabled: modelData.enabled
                    onClicked: BuildLogView.click(modelData.id)
                }
            }
            Text {
                objectName: "native-log-status"
                visible: text !== ""
                height: 34
                verticalAlignment: Text.AlignVCenter
                text: BuildLogView.status
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
        }

        Rectangle {
            objectName: "native-log-progress"
            visible: BuildLogView.progress !== ""
            width: Math.min(progressText.implicitWidth + 20, parent.width)
            height: visible ? 26 : 0
            radius: 8
            color: Kit.colours.hover
            Text {
                id: progressText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 20)
                elide: Text.ElideRight
                text: BuildLogView.progress
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
        }

        Item {
            id: body
            width: parent.width
            height: column.height - header.height - buttons.height - 28 - (BuildLogView.progress !== "" ? 26 + 14 : 0)

            Text {
                objectName: "native-log-message"
                visible: BuildLogView.bodyText !== ""
                width: parent.width
                wrapMode: Text.Wrap
                text: BuildLogView.bodyText
                font.family: "Geist"
                font.pixelSize: 14
                color: BuildLogView.bodyProblem ? Kit.colours.danger : Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }

            Column {
                visible: BuildLogView.bodyText === ""
                anchors.fill: parent
                spacing: 8
                Rectangle {
                    id: note
                    objectName: "native-log-note"
                    visible: BuildLogView.note !== ""
                    width: Math.min(noteText.implicitWidth + 20, parent.width)
                    height: visible ? 26 : 0
                    radius: 8
                    color: Kit.colours.hover
                    Text {
                        id: noteText
                        objectName: "native-log-note-text"
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 20)
                        elide: Text.ElideRight
                        text: BuildLogView.note
                        font.family: "Geist"
                        font.pixelSize: 12
                        color: Kit.colours.text_secondary
                        renderType: Text.NativeRendering
                    }
                }
                Rectangle {
                    objectName: "native-log-lines"
                    width: parent.width
                    height: parent.height - (note.visible ? note.height + 8 : 0)
                    color: Kit.colours.field
                    border.color: Kit.colours.border
                    border.width: 2
                    radius: 8
                    ListView {
                        id: lines
                        anchors.fill: parent
                        anchors.margins: 10
                        clip: true
                        model: BuildLogView.lines
                        // Long lines scroll sideways with the whole list.
                        flickableDirection: Flickable.HorizontalAndVerticalFlick
                        contentWidth: Math.max(width, widest)
                        property real widest: 0
                        delegate: Text {
                            required property string modelData
                            required property int index
                            objectName: "native-log-line-" + index
                            text: modelData
                            textFormat: Text.PlainText
                            font.family: "Geist Mono"
                            font.pixelSize: 12
                            color: Kit.colours.text
                            renderType: Text.NativeRendering
                            Component.onCompleted: if (implicitWidth > lines.widest) lines.widest = implicitWidth
                        }
                        // The end of the log is where a build's failure is.
                        onCountChanged: Qt.callLater(positionViewAtEnd)
                        Component.onCompleted: Qt.callLater(positionViewAtEnd)
                    }
                }
            }
        }
    }
    Connections {
        target: BuildLogView
        function onCopyRequested(text) { Kit.copyText(text) }
    }
}
