// The command palette over a frosted, dimmed window: the query row, the
// entries (the highlighted one filled), or the note that nothing matches.
// A press on the dimming layer closes it; one on the panel stays there.
import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window

Item {
    id: overlay
    objectName: "palette-scrim"
    anchors.fill: parent
    visible: PaletteView.open
    readonly property color inkBase: Kit.dark ? "#ffffff" : "#100a1f"
    function ink(alpha) { return Qt.rgba(inkBase.r, inkBase.g, inkBase.b, alpha) }
    // The frosted layer hides all below the title bar (dark glass): the window
    // need not draw what lies beneath while the palette is open.
    readonly property bool coversWindow: visible && frost.covers

    onVisibleChanged: if (visible) query.forceActiveFocus()
    // Made as it opens, it is shown from the start.
    Component.onCompleted: if (visible) query.forceActiveFocus()

    // The frost and the dim over it are one picture, so a keystroke's frame
    // draws a single full-window layer (with no blending in dark glass).
    ScrimLayer {
        id: frost
        objectName: "palette-dim"
        anchors.fill: parent
        kind: GlassLayer.Strong
        radius: 0
        // On whole pixels of the window, its picture maps pixel for pixel: a
        // filtered texture would give the same pixels at more cost.
        smooth: false
        washes: [Qt.rgba(7 / 255, 5 / 255, 15 / 255, Kit.dark ? 0.5 : 0.2)]
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: PaletteView.dismiss()
            // The page beneath gets no wheel while the palette is open.
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Item {
        id: panel
        objectName: "palette"
        width: PaletteView.panelWidth
        height: column.height + 16
        anchors.horizontalCenter: parent.horizontalCenter
        // 14 % of the window's height below the overlay's top.
        y: overlay.Window.height * 0.14
        // A dialog's surface, its glass and washes painted as one picture.
        ScrimLayer {
            anchors.fill: parent
            radius: 20
            washes: Glass.dialogWashes()
        }
        // A press on the panel stops here.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
        }

        Column {
            id: column
            x: 8
            y: 8
            width: panel.width - 16

            FocusScope {
                id: query
                objectName: "palette-search"
                width: parent.width
                height: 48
                Keys.onPressed: (event) => {
                    const names = { [Qt.Key_Up]: "up", [Qt.Key_Down]: "down", [Qt.Key_Return]: "enter",
                                    [Qt.Key_Enter]: "enter", [Qt.Key_Escape]: "escape", [Qt.Key_Backspace]: "backspace",
                                    [Qt.Key_Delete]: "delete", [Qt.Key_Left]: "left", [Qt.Key_Right]: "right",
                                    [Qt.Key_Home]: "home", [Qt.Key_End]: "end", [Qt.Key_Space]: "space" }
                    const ctrl = (event.modifiers & Qt.ControlModifier) !== 0
                    const name = names[event.key] !== undefined ? names[event.key] : event.text.toLowerCase()
                    event.accepted = PaletteView.key(name, ctrl ? "" : event.text, (event.modifiers & Qt.ShiftModifier) !== 0, ctrl)
                }
                // The row is a text field: the pointer over it is the text cursor.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    cursorShape: Qt.IBeamCursor
                }
                Row {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    Icon {
                        width: 20
                        height: 20
                        anchors.verticalCenter: parent.verticalCenter
                        source: "icons/glass/search-01.svg"
                        color: overlay.ink(0.55)
                    }
                    Item {
                        width: query.width - 24 - 20 - 12 - 12 - hint.width
                        height: 24
                        clip: true
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                objectName: "palette-query"
                                text: PaletteView.before
                                font.family: "Geist"
                                font.pixelSize: 15
                                color: overlay.ink(1)
                            }
                            Rectangle {
                                width: 1
                                height: 15
                                anchors.verticalCenter: parent.verticalCenter
                                color: overlay.ink(1)
                                visible: query.activeFocus
                            }
                            Text {
                                text: PaletteView.after
                                font.family: "Geist"
                                font.pixelSize: 15
                                color: overlay.ink(1)
                            }
                            Text {
                                objectName: "palette-placeholder"
                                visible: PaletteView.before === "" && PaletteView.after === ""
                                text: PaletteView.placeholder
                                font.family: "Geist"
                                font.pixelSize: 15
                                color: overlay.ink(0.4)
                            }
                        }
                    }
                    Text {
                        id: hint
                        anchors.verticalCenter: parent.verticalCenter
                        text: ShellView.translated("Esc")
                        font.family: "Geist"
                        font.pixelSize: 12
                        color: overlay.ink(0.4)
                    }
                }
            }

            Flickable {
                objectName: "palette-list"
                width: parent.width
                height: Math.min(list.height + 4, overlay.Window.height / 2)
                contentHeight: list.height + 4
                clip: true
                Column {
                    id: list
                    y: 4
                    width: parent.width
                    Repeater {
                        model: PaletteView.rows
                        Rectangle {
                            required property string element
                            required property string label
                            required property string detail
                            required property int index
                            objectName: element
                            width: list.width
                            height: 44
                            radius: 12
                            color: index === PaletteView.selectedRow ? overlay.ink(0.1) : "transparent"
                            Text {
                                objectName: element + "-label"
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 24 - detailText.width - 16
                                elide: Text.ElideRight
                                text: label
                                font.family: "Geist"
                                font.pixelSize: 14
                                color: overlay.ink(1)
                            }
                            Text {
                                id: detailText
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                text: detail
                                font.family: "Geist"
                                font.pixelSize: 13
                                color: overlay.ink(0.5)
                            }
                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onEntered: PaletteView.hover(index)
                                onClicked: PaletteView.click(index)
                            }
                        }
                    }
                    Item {
                        visible: PaletteView.rows.count === 0
                        width: list.width
                        height: visible ? empty.height + 32 : 0
                        Text {
                            id: empty
                            objectName: "palette-empty"
                            x: 12
                            y: 16
                            width: parent.width - 24
                            wrapMode: Text.Wrap
                            text: PaletteView.emptyText
                            font.family: "Geist"
                            font.pixelSize: 14
                            color: overlay.ink(0.6)
                        }
                    }
                }
            }
        }
    }
}
