// The glass card's left column: caption, the icon, the name and summary of
// what the dialog makes, the carry note, the three kind cards and, unless a
// save runs, "Import a modpack…".
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Item {
    id: aside
    objectName: "instance-aside"
    property var view: ({})
    property var ink: function (a) { return "white" }
    property color accent: "white"
    // Rounded only at the card's own left corners: the form meets it on the right.
    Item {
        anchors.fill: parent
        clip: true
        Rectangle {
            width: parent.width + 28
            height: parent.height
            radius: 28
            color: aside.ink(0.035)
        }
    }

    // Taller than the card (a short window, a longer language), the column
    // scrolls; else the spacer takes the rest, so the import button ends it.
    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 56
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        Column {
            id: column
            x: 28
            y: 28
            width: aside.width - 56
            spacing: 0
            Column {
                id: preview
                width: parent.width
                Text {
                    objectName: "instance-caption"
                    text: view.caption || ""
                    font.family: "Geist"
                    font.pixelSize: 13
                    font.weight: 500
                    color: aside.ink(0.55)
                }
                Item { width: 1; height: 24 }
                IconLook {
                    objectName: "aside-instance-icon"
                    size: 88
                    look: view.asideIcon || ({})
                    ink: aside.ink
                    accent: aside.accent
                    opacity: asideIconArea.containsMouse ? 0.85 : 1
                    MouseArea {
                        id: asideIconArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: InstanceDialogView.choosePicture()
                    }
                }
                Item { width: 1; height: 20 }
                Text {
                    objectName: "instance-shown-name"
                    width: parent.width
                    text: view.shownName || ""
                    elide: Text.ElideRight
                    font.family: "Bricolage Grotesque Display"
                    font.pixelSize: 30
                    font.weight: 600
                    lineHeight: 32
                    lineHeightMode: Text.FixedHeight
                    // One 32 px line: Qt keeps a last line at the font's own, taller height.
                    height: 32
                    color: aside.ink(1)
                }
                Item { width: 1; height: 8 }
                Text {
                    objectName: "instance-summary"
                    width: parent.width
                    text: view.summary || ""
                    wrapMode: Text.Wrap
                    font.family: "Geist"
                    font.pixelSize: 14
                    color: aside.ink(0.65)
                }
                Item { width: 1; height: 16 }
                Text {
                    objectName: "instance-carry-note"
                    width: parent.width
                    text: view.carryNote || ""
                    wrapMode: Text.Wrap
                    font.family: "Geist"
                    font.pixelSize: 13
                    lineHeight: 20
                    lineHeightMode: Text.FixedHeight
                    color: aside.ink(0.5)
                }
                Item { width: 1; height: 32 }
                Column {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: view.kinds || []
                        Choice {
                            id: kindCard
                            name: modelData.id
                            selected: modelData.selected === true
                            // Editing an instance that can't change its kind: no card reacts.
                            enabled: modelData.enabled === true
                            padding: 12
                            gap: 14
                            width: parent.width
                            opacity: modelData.enabled || modelData.selected ? 1 : 0.5
                            onClicked: InstanceDialogView.pickKind(index)
                            readonly property real rowHeight: Math.max(42, kindText.height)
                            // The kind's picture: its mark, or the puzzle piece for modded.
                            Item {
                                width: 42
                                height: kindCard.rowHeight
                                Item {
                                    objectName: modelData.id + "-picture"
                                    width: 42
                                    height: 42
                                    anchors.verticalCenter: parent.verticalCenter
                                    IconLook {
                                        objectName: index < 2 ? modelData.id + "-mark" : ""
                                        visible: index < 2
                                        size: 42
                                        look: modelData.mark || ({})
                                        ink: aside.ink
                                        accent: aside.accent
                                    }
                                    Rectangle {
                                        visible: index === 2
                                        anchors.fill: parent
                                        radius: 11
                                        color: aside.ink(0.08)
                                        Icon {
                                            anchors.centerIn: parent
                                            width: 21
                                            height: 21
                                            source: "icons/glass/puzzle.svg"
                                            color: aside.ink(0.85)
                                        }
                                    }
                                }
                            }
                            Item {
                                width: kindCard.width - 24 - 42 - 14
                                height: kindCard.rowHeight
                                // A detail too long for one line (a longer language's) takes a second.
                                TitleDetail {
                                    id: kindText
                                    width: parent.width
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: modelData.id
                                    title: modelData.title
                                    detail: modelData.detail
                                    ink: aside.ink
                                }
                            }
                        }
                    }
                }
            }
            Item {
                objectName: "instance-aside-spacer"
                width: 1
                height: Math.max(32, scroller.height - 56 - preview.height - (importButton.visible ? importButton.height : 0))
            }

            Rectangle {
                id: importButton
                objectName: "instance-import"
                visible: view.busy !== true
                width: importRow.width + 16
                height: 40
                radius: 10
                color: importArea.containsMouse ? PageStyle.dialogs.importButton.hover.background : "transparent"
                activeFocusOnTab: true
                Keys.onSpacePressed: InstanceDialogView.importModpack()
                Keys.onReturnPressed: InstanceDialogView.importModpack()
                ShellFocus { objectName: "instance-import-focus"; radius: 10 }
                Row {
                    id: importRow
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Icon {
                        width: 18
                        height: 18
                        anchors.verticalCenter: parent.verticalCenter
                        source: "icons/glass/package-01.svg"
                        color: aside.ink(0.7)
                    }
                    Text {
                        objectName: "instance-import-label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: ShellView.translated("Import a modpack\u2026")
                        font.family: "Geist"
                        font.pixelSize: 14
                        color: importArea.containsMouse ? PageStyle.dialogs.importButton.hover.text : aside.ink(0.7)
                    }
                }
                MouseArea {
                    id: importArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: InstanceDialogView.importModpack()
                }
            }
        }
    }
}
