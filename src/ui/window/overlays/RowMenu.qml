// The glass side list's instance row menu beside its row, and the question
// its delete asks. A press outside the open menu closes it and goes on to
// what lies beneath.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/look"

Item {
    id: overlay
    anchors.fill: parent
    readonly property color inkBase: Kit.dark ? "#ffffff" : "#100a1f"
    function ink(alpha) { return Qt.rgba(inkBase.r, inkBase.g, inkBase.b, alpha) }

    MouseArea {
        anchors.fill: parent
        visible: RowMenuView.shown
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: (mouse) => {
            if (!menu.contains(menu.mapFromItem(overlay, mouse.x, mouse.y)))
                RowMenuView.dismissed(Math.round(mouse.x), Math.round(mouse.y));
            mouse.accepted = false;
        }
    }

    GlassCardShadowed {
        id: menu
        objectName: "row-menu"
        visible: RowMenuView.shown
        x: RowMenuView.left
        y: RowMenuView.top
        cardWidth: RowMenuView.menuWidth
        height: implicitHeight
        Repeater {
            model: RowMenuView.items
            Item {
                required property var modelData
                width: menu.width - 12
                // The delete item sits 4 px apart from the others.
                height: 36 + (modelData.danger ? 4 : 0)
                MouseArea {
                    id: item
                    objectName: modelData.id
                    y: modelData.danger ? 4 : 0
                    width: parent.width
                    height: 36
                    opacity: modelData.enabled ? 1 : 0.4
                    enabled: modelData.enabled
                    hoverEnabled: true
                    cursorShape: modelData.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: RowMenuView.run(modelData.id)
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        visible: item.containsMouse
                        color: modelData.danger ? Qt.rgba(Kit.colours.danger.r, Kit.colours.danger.g, Kit.colours.danger.b, 0.12)
                                                : overlay.ink(0.08)
                    }
                    Icon {
                        x: 12
                        width: 17
                        height: 17
                        anchors.verticalCenter: parent.verticalCenter
                        source: "icons/glass/" + modelData.icon + ".svg"
                        color: modelData.danger ? Kit.colours.danger : overlay.ink(0.75)
                    }
                    Text {
                        objectName: modelData.id + "-label"
                        x: 12 + 17 + 12
                        width: parent.width - x - 12
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: modelData.label
                        font.family: "Geist"
                        font.pixelSize: 14
                        color: modelData.danger ? Kit.colours.danger : overlay.ink(1)
                        renderType: Text.NativeRendering
                    }
                }
            }
        }
    }

    // The delete's question over a dimmed window; Keep or a press beside it answers no.
    Item {
        objectName: "row-menu-confirm-layer"
        anchors.fill: parent
        visible: RowMenuView.confirmText !== ""
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(7 / 255, 5 / 255, 15 / 255, Kit.dark ? 0.5 : 0.2)
            MouseArea {
                anchors.fill: parent
                onPressed: RowMenuView.keepInstance()
                onWheel: (wheel) => wheel.accepted = true
            }
        }
        DialogSurface {
            objectName: "row-menu-confirm"
            radius: 20
            width: Math.min(overlay.width - 32, 420)
            height: question.implicitHeight + 24 + 40 + 24 + 20
            anchors.centerIn: parent
            MouseArea { anchors.fill: parent }
            Text {
                id: question
                objectName: "row-menu-question"
                x: 24
                y: 24
                width: parent.width - 48
                wrapMode: Text.Wrap
                text: RowMenuView.confirmText
                font.family: "Geist"
                font.pixelSize: 14
                color: Kit.colours.danger
                renderType: Text.NativeRendering
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 24
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
                spacing: 8
                Repeater {
                    model: [{ id: "row-menu-keep", label: ShellView.translated("Keep"), danger: false },
                            { id: "row-menu-trash", label: ShellView.translated("Move to Trash"), danger: true }]
                    MouseArea {
                        required property var modelData
                        objectName: modelData.id
                        width: label.implicitWidth + 32
                        height: 40
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: modelData.danger ? RowMenuView.confirmDelete() : RowMenuView.keepInstance()
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: modelData.danger ? Kit.colours.danger
                                 : parent.containsMouse ? PageStyle.dialogs.button.hover.background : overlay.ink(0.08)
                        }
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: modelData.label
                            font.family: "Geist"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: modelData.danger ? "white" : overlay.ink(1)
                            renderType: Text.NativeRendering
                        }
                    }
                }
            }
        }
    }
}
