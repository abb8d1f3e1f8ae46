// The home page: the selected instance's title and its Play button, with the
// last start's failure beneath.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../kit"
import "../look"

Item {
    id: page
    // The layout switches on the content width.
    onWidthChanged: home.viewportWidth = width
    Component.onCompleted: home.viewportWidth = width

    Column {
        objectName: "hero"
        x: 32
        y: 28
        width: parent.width - 64
        spacing: 18

        Text {
            objectName: "hero-title"
            width: parent.width
            elide: Text.ElideRight
            text: home.title
            font.family: "Bricolage Grotesque Display"
            font.pixelSize: 40
            font.weight: Font.DemiBold
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }

        // The wide Play button: busy looks with their fill, Stop, Update or Play.
        Rectangle {
            id: group
            objectName: "play-group"
            width: home.play.width
            height: 56
            radius: 14
            clip: true
            readonly property bool stop: home.play.state === 4
            color: home.play.busy ? Qt.rgba(Kit.colours.accent_text.r, Kit.colours.accent_text.g,
                                            Kit.colours.accent_text.b, 0.35)
                 : stop ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.14)
                 : Kit.colours.accent_text
            opacity: !home.play.busy && !stop && playArea.containsMouse ? 0.92 : 1
            Rectangle {
                objectName: "play-fill"
                visible: home.play.busy
                width: parent.width * home.play.fill
                height: parent.height
                color: Kit.colours.accent_text
            }
            MouseArea {
                id: playArea
                objectName: home.play.clickable ? "play" : "play-busy"
                anchors.fill: parent
                anchors.rightMargin: 40
                hoverEnabled: true
                enabled: home.play.clickable
                cursorShape: home.play.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: home.playClicked()
                Row {
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: 20
                    spacing: 10
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: home.play.icon !== ""
                        width: 20
                        height: 20
                        source: home.play.icon === "" ? "" : "icons/glass/" + home.play.icon + ".svg"
                        color: group.stop ? Kit.colours.text : "#ffffff"
                    }
                    Text {
                        objectName: "play-label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: home.play.label
                        font.family: "Geist"
                        font.pixelSize: home.play.busy ? 16 : 18
                        font.weight: Font.DemiBold
                        color: group.stop ? Kit.colours.text : "#ffffff"
                        renderType: Text.NativeRendering
                    }
                }
            }
        }

        Text {
            objectName: "play-error"
            width: parent.width
            visible: home.playError !== ""
            wrapMode: Text.Wrap
            text: home.playError
            font.family: "Geist"
            font.pixelSize: 13
            color: Kit.colours.danger
            renderType: Text.NativeRendering
        }
    }
}
