// The glass create dialog's list of the worlds a server can copy, on its own
// ground: a row per world (its icon, name and detail, the chosen one ticked),
// which the wheel scrolls without moving the form.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Rectangle {
    id: worlds
    // The dialog's record, its ink at an alpha, its accent and the accent's ink,
    // and the page's hover states.
    property var model: ({})
    property var ink: function (a) { return "white" }
    property color accent: "white"
    property color accentInk: "white"
    property var styles: ({})
    // The list itself, which every opening scrolls back to the top.
    property alias list: worldList
    component Ink: CreateText { ink: worlds.ink }
    objectName: "create-worlds"
    visible: worlds.model.newWorld === false
    width: parent.width
    height: Math.min(232, worldColumn.height + 12)
    radius: 16
    color: worlds.ink(0.04)
    Flickable {
        id: worldList
        objectName: "create-worlds-list"
        x: 6
        y: 6
        width: parent.width - 12
        height: parent.height - 12
        contentHeight: worldColumn.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: worldColumn
            width: worldList.width
            Repeater {
                model: worlds.model.worlds || []
                Rectangle {
                    id: worldRow
                    objectName: modelData.id
                    width: worldColumn.width
                    height: 56
                    radius: 12
                    color: modelData.selected ? worlds.ink(0.11) : rowArea.containsMouse ? worlds.styles.worldRow.hover.background : "transparent"
                    Rectangle {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 64
                        height: 40
                        radius: 8
                        clip: true
                        color: worlds.ink(0.08)
                        Image {
                            objectName: worldRow.objectName + "-icon"
                            anchors.fill: parent
                            visible: modelData.icon !== ""
                            source: modelData.icon
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                    }
                    Column {
                        x: 8 + 64 + 14
                        width: parent.width - x - 16 - 22 - 14
                        anchors.verticalCenter: parent.verticalCenter
                        Ink {
                            objectName: worldRow.objectName + "-title"
                            width: parent.width
                            text: modelData.title
                            elide: Text.ElideRight
                            wrapMode: Text.NoWrap
                            font.weight: 600
                        }
                        Ink {
                            objectName: worldRow.objectName + "-detail"
                            width: parent.width
                            text: modelData.detail
                            elide: Text.ElideRight
                            wrapMode: Text.NoWrap
                            font.pixelSize: 13
                            alpha: 0.55
                        }
                    }
                    Rectangle {
                        objectName: worldRow.objectName + "-check"
                        x: parent.width - 16 - width
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        radius: 7
                        color: modelData.selected ? worlds.accent : worlds.ink(0.1)
                        Icon {
                            anchors.centerIn: parent
                            visible: modelData.selected
                            width: 15
                            height: 15
                            source: "icons/glass/tick-02.svg"
                            color: worlds.accentInk
                        }
                    }
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: FlatPagesView.serversCreatePick(index)
                    }
                }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            const most = Math.max(0, worldList.contentHeight - worldList.height)
            const step = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 2
            worldList.contentY = Math.max(0, Math.min(most, worldList.contentY - step))
            wheel.accepted = true
        }
    }
}
