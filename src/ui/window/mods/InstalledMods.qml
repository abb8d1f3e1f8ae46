// The Mods page's installed section: the target's items of the kind shown,
// each with its details, its update, its switch and a remove that asks a
// second click; a native mod from GitHub checks its source for a newer
// release. Its data and clicks are `FlatPagesView`'.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Item {
    id: section
    property var model: ({})
    // A page that places "Update all" itself leaves it out of the header.
    property bool updateAllShown: true
    readonly property var rows: model.rows || []
    objectName: "mods-installed"
    height: body.height + 40

    GlassPanel {
        anchors.fill: parent
        visible: Kit.glass
        radius: 20
    }
    Rectangle {
        anchors.fill: parent
        visible: !Kit.glass
        radius: 10
        color: Kit.colours.field
        border.color: Kit.colours.border
    }

    function ink(share) { return Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, share) }

    component Line: Text {
        property int size: 13
        property color ink: Kit.colours.text
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        font.family: "Geist"
        font.pixelSize: size
        color: ink
        renderType: Text.NativeRendering
    }

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12
        // "Installed" at the left, "Update all" at the right while updates wait.
        Item {
            width: body.width
            height: Math.max(heading.implicitHeight, updateAll.visible ? updateAll.height : 0)
            Text {
                id: heading
                objectName: "mods-installed-title"
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.upper(section.model.title || "")
                font.family: "Geist"
                font.pixelSize: 11
                font.weight: 600
                font.letterSpacing: 0.8
                color: Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
            ModsButton {
                id: updateAll
                name: visible ? "mods-update-all" : ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: section.updateAllShown && (section.model.updateAll || "") !== ""
                label: section.model.updateAll || ""
                active: section.model.updateAllEnabled === true
                dimmed: 0.4
                onClicked: FlatPagesView.modsUpdateAll()
            }
        }
        Line {
            objectName: "mods-installed-notice"
            visible: text !== ""
            text: section.model.notice || ""
            ink: section.model.noticeFailed ? Kit.colours.danger : Kit.colours.text
        }
        Repeater {
            model: section.rows
            Item {
                id: row
                required property var modelData
                readonly property var r: modelData
                // A native mod of the instance's folder is the kit's setting card.
                readonly property bool nativeMod: r.local === true || r.github === true
                objectName: nativeMod ? "" : "mods-installed-" + r.project
                width: body.width
                height: nativeMod ? nativeCard.height : plain.item ? plain.item.height : 0
                ThemedSettingRow {
                    id: nativeCard
                    visible: row.nativeMod
                    width: row.width
                    name: row.nativeMod ? "mods-installed-" + row.r.project : ""
                    title: row.r.title
                    // Its version over where it came from.
                    description: [row.r.detail].concat(row.r.lines).join("\n")
                    leading: Badge {
                        objectName: row.nativeMod ? "mods-installed-" + row.r.project + "-badge" : ""
                        name: row.r.title
                        size: 40
                    }
                    Row {
                        spacing: 8
                        ThemedButton {
                            name: row.r.github === true && row.r.githubUpdate ? "github-update-" + row.r.project : ""
                            visible: row.r.github === true && !!row.r.githubUpdate
                            anchors.verticalCenter: parent.verticalCenter
                            label: row.r.githubUpdate || ""
                            kind: ButtonKind.Primary
                            onClicked: FlatPagesView.installedClick("github-update", row.r.index)
                        }
                        ThemedButton {
                            name: row.r.github === true && !row.r.githubUpdate ? "github-check-" + row.r.project : ""
                            faceName: name ? name + "-face" : ""
                            visible: row.r.github === true && !row.r.githubUpdate
                            anchors.verticalCenter: parent.verticalCenter
                            label: "Check for updates"
                            kind: ButtonKind.Secondary
                            dimmed: !row.r.githubCheckEnabled
                            onClicked: FlatPagesView.installedClick("github-check", row.r.index)
                        }
                        ThemedButton {
                            name: row.r.github === true ? "github-src-" + row.r.project : ""
                            faceName: name ? name + "-face" : ""
                            visible: row.r.github === true && row.r.githubSource !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            label: "Source"
                            kind: ButtonKind.Quiet
                            onClicked: FlatPagesView.installedClick("github-source", row.r.index)
                        }
                        ThemedSwitch {
                            name: row.nativeMod ? row.r.switchId : ""
                            on: row.r.on
                            anchors.verticalCenter: parent.verticalCenter
                            onClicked: if (row.r.switchEnabled) FlatPagesView.installedClick("switch", row.r.index)
                        }
                        ThemedButton {
                            name: row.nativeMod ? row.r.removeId : ""
                            faceName: name ? name + "-face" : ""
                            anchors.verticalCenter: parent.verticalCenter
                            label: row.r.armed ? "Remove for good" : "Remove"
                            kind: ButtonKind.Quiet
                            labelColour: row.r.armed ? Kit.colours.danger : undefined
                            dimmed: row.r.removeEnabled === false
                            onClicked: FlatPagesView.installedClick("remove", row.r.index)
                        }
                    }
                }
                // Any other item: its details, its update, its switch and its removal.
                Loader {
                    id: plain
                    width: row.width
                    active: !row.nativeMod
                    sourceComponent: Item {
                        width: row.width
                        height: Math.max(texts.height, actions.height, badge.height)
                        // The project's icon once the picture cache holds it, else its first letter.
                        Rectangle {
                            id: badge
                            objectName: "mods-installed-" + row.r.project + "-badge"
                            width: 40
                            height: 40
                            radius: 8
                            anchors.verticalCenter: parent.verticalCenter
                            color: section.ink(0.1)
                            Line {
                                objectName: "mods-installed-" + row.r.project + "-initial"
                                visible: picture.status !== Image.Ready
                                width: implicitWidth
                                anchors.centerIn: parent
                                text: row.r.initial
                                size: 18
                                font.weight: 600
                                ink: section.ink(0.7)
                            }
                            Image {
                                id: picture
                                objectName: "mods-installed-" + row.r.project + "-icon"
                                anchors.fill: parent
                                source: row.r.icon
                                visible: status === Image.Ready
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                                smooth: true
                            }
                        }
                        Column {
                            id: texts
                            x: badge.width + 12
                            width: parent.width - x - actions.width - 16
                            spacing: 2
                            Line {
                                objectName: "mods-installed-" + row.r.project + "-title"
                                text: row.r.title
                                size: 14
                            }
                            Line {
                                objectName: "mods-installed-" + row.r.project + "-detail"
                                text: row.r.detail
                                size: 12
                                ink: section.ink(0.75)
                            }
                            Repeater {
                                model: row.r.lines
                                Line {
                                    required property var modelData
                                    required property int index
                                    objectName: "mods-installed-" + row.r.project + "-line-" + index
                                    text: modelData
                                    size: 12
                                    ink: section.ink(0.75)
                                }
                            }
                            Line {
                                objectName: "mods-installed-" + row.r.project + "-checksum"
                                visible: !!row.r.checksum
                                text: row.r.checksum || ""
                                size: 12
                                font.family: "Geist Mono"
                                ink: section.ink(0.55)
                            }
                        }
                        Row {
                            id: actions
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            ThemedButton {
                                name: "mods-update-" + row.r.project
                                faceName: name + "-face"
                                visible: !!row.r.update
                                label: row.r.update || ""
                                kind: ButtonKind.Secondary
                                dimmed: !row.r.updateEnabled
                                anchors.verticalCenter: parent.verticalCenter
                                onClicked: FlatPagesView.installedClick("update", row.r.index)
                            }
                            ThemedButton {
                                name: "mods-folder-" + row.r.project
                                faceName: name + "-face"
                                visible: row.r.openFolder
                                label: "Open folder"
                                kind: ButtonKind.Quiet
                                anchors.verticalCenter: parent.verticalCenter
                                onClicked: FlatPagesView.installedClick("folder", row.r.index)
                            }
                            // The whole group switches: its word as much as its knob.
                            Item {
                                objectName: row.r.switchId
                                visible: row.r.switchable
                                width: switchGroup.width
                                height: switchGroup.height
                                anchors.verticalCenter: parent.verticalCenter
                                opacity: row.r.switchEnabled ? 1 : 0.4
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: if (row.r.switchEnabled) FlatPagesView.installedClick("switch", row.r.index)
                                }
                                Row {
                                    id: switchGroup
                                    spacing: 8
                                    ThemedSwitch {
                                        name: row.r.switchId + "-knob"
                                        on: row.r.on
                                        anchors.verticalCenter: parent.verticalCenter
                                        onClicked: if (row.r.switchEnabled) FlatPagesView.installedClick("switch", row.r.index)
                                    }
                                    Line {
                                        objectName: row.r.switchId + "-label"
                                        width: implicitWidth
                                        wrapMode: Text.NoWrap
                                        text: row.r.on ? section.model.on || "" : section.model.off || ""
                                        ink: section.ink(0.75)
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                            }
                            // Armed, the second click's button stands out in the danger colour.
                            ThemedButton {
                                name: row.r.removeId
                                faceName: name + "-face"
                                label: row.r.armed ? "Remove for good" : "Remove"
                                kind: row.r.armed ? ButtonKind.Secondary : ButtonKind.Quiet
                                labelColour: row.r.armed ? Kit.colours.danger : undefined
                                dimmed: row.r.removeEnabled === false
                                anchors.verticalCenter: parent.verticalCenter
                                onClicked: FlatPagesView.installedClick("remove", row.r.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
