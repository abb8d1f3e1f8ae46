// One build of the Versions page: a frosted row in the glass look, a bordered
// card in the flat one, with the title, badges and facts, the actions, the
// build's notice and, for a release, its patch notes.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Column {
    id: entry
    property var row: ({})
    // A native or imported build: its flat card's heading is its only title.
    property bool local: false
    readonly property string tag: row.tag || ""
    spacing: 10

    VersionText {
        objectName: visible ? "older-versions-label" : ""
        visible: Kit.glass && (entry.row.above || "") !== ""
        text: entry.row.above || ""
        size: 13
        ink: 0.55
    }
    Item {
        id: card
        objectName: "release-" + entry.tag
        width: entry.width
        height: body.implicitHeight + (Kit.glass ? 40 : 28)
        GlassPanel {
            anchors.fill: parent
            radius: 20
            visible: Kit.glass
        }
        Rectangle {
            anchors.fill: parent
            visible: !Kit.glass
            color: Kit.colours.card
            border.width: 2
            border.color: Kit.colours.border
        }
        Column {
            id: body
            x: Kit.glass ? 20 : 16
            y: Kit.glass ? 20 : 14
            width: card.width - 2 * x
            spacing: Kit.glass ? 12 : 10

            Item {
                width: body.width
                height: Math.max(info.implicitHeight, actions.height)
                Column {
                    id: info
                    width: Math.max(0, parent.width - actions.width - 16)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Kit.glass ? 2 : 4
                    VersionText {
                        objectName: "heading-" + entry.tag
                        visible: !Kit.glass
                        text: entry.row.heading || ""
                        font.family: "Geist Mono"
                        size: 22
                        weight: 500
                    }
                    Row {
                        visible: Kit.glass || !entry.local
                        spacing: 10
                        VersionText {
                            objectName: "title-" + entry.tag
                            text: entry.row.title || ""
                            size: Kit.glass ? 16 : 14
                            weight: Kit.glass ? 600 : 400
                        }
                        Repeater {
                            // The glass badges: "Latest" before "In use".
                            model: Kit.glass ? [entry.row.latest ? "latest" : "", entry.row.inUse ? "in-use" : ""] : []
                            Row {
                                required property var modelData
                                visible: modelData !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 7
                                    height: 7
                                    radius: 3.5
                                    color: parent.modelData === "latest" ? Kit.colours.accent_text : Kit.colours.success
                                }
                                VersionText {
                                    objectName: parent.modelData === "" ? "" : "badge-" + parent.modelData + "-" + entry.tag
                                    text: parent.modelData === "latest" ? ShellView.translated("Latest") : ShellView.translated("In use")
                                    size: 13
                                    ink: 0.7
                                }
                            }
                        }
                    }
                    VersionText {
                        objectName: "badge-" + entry.tag
                        visible: !Kit.glass && (entry.row.badge || "") !== ""
                        text: entry.row.badge || ""
                        size: 12
                        color: entry.row.inUse ? Kit.colours.success : Kit.colours.accent_text
                    }
                    VersionText {
                        objectName: "detail-" + entry.tag
                        width: info.width
                        elide: Text.ElideRight
                        text: entry.row.detail || ""
                        size: Kit.glass ? 13 : 12
                        ink: 0.6
                    }
                }
                BuildActions {
                    id: actions
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    tag: entry.tag
                    actions: entry.row.actions || []
                }
            }
            InfoBox {
                objectName: "notice-" + entry.tag
                visible: (entry.row.notice || "") !== ""
                width: body.width
                message: entry.row.notice || ""
            }
            Column {
                visible: entry.row.hasNotes === true
                width: body.width
                spacing: 12
                MouseArea {
                    objectName: "notes-" + entry.tag
                    width: toggle.implicitWidth
                    height: toggle.implicitHeight
                    cursorShape: Qt.PointingHandCursor
                    onClicked: VersionsView.click("notes-" + entry.tag)
                    Row {
                        id: toggle
                        spacing: 8
                        // Glass: 14 px medium at 70 % ink; flat: the plain interface text in the palette's secondary colour.
                        VersionText {
                            text: entry.row.notesLabel || ""
                            size: 14
                            weight: Kit.glass ? 500 : 400
                            ink: 0.7
                            color: Kit.glass ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.7)
                                             : Kit.colours.text_secondary
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            source: Kit.glass ? "icons/glass/arrow-down-01.svg" : "icons/chevron-down.svg"
                            color: Kit.glass ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.6)
                                             : Kit.colours.text_secondary
                            rotation: entry.row.notesOpen ? 180 : 0
                        }
                    }
                }
                Loader {
                    width: Math.min(640, body.width)
                    active: entry.row.notesOpen === true
                    visible: active
                    sourceComponent: (entry.row.notes || "") !== "" ? markdown : empty
                }
                Component {
                    id: markdown
                    MarkdownView {
                        objectName: "notes-body-" + entry.tag
                        source: entry.row.notes
                    }
                }
                Component {
                    id: empty
                    VersionText {
                        objectName: "notes-empty-" + entry.tag
                        text: entry.row.noNotes
                        ink: 0.7
                    }
                }
            }
        }
    }
}
