// The flat look's Mods page: heading, kind tabs and the search controls in a
// card, then the install line and the results with "More". Its data and
// clicks are `flatPages`'.
import QtQuick
import Torvane.Kit

Flickable {
    id: page
    readonly property var model: flatPages.mods
    // The open project, shown in place of the results.
    readonly property var project: model.project ? model.project : null
    contentWidth: width
    contentHeight: column.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: page.width - 8
        spacing: 16

        Rectangle {
            objectName: "mods-card"
            width: parent.width
            height: card.height + 40
            radius: 12
            color: Kit.colours.card
            border.color: Kit.colours.border
            Column {
                id: card
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 24
                Column {
                    width: parent.width
                    spacing: 6
                    Text {
                        objectName: "mods-title"
                        text: page.model.title
                        font.family: "Geist"
                        font.pixelSize: 22
                        font.weight: Font.DemiBold
                        color: Kit.colours.text
                        renderType: Text.NativeRendering
                    }
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: page.model.subtitle
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: Kit.colours.text_secondary
                        renderType: Text.NativeRendering
                    }
                }
                Row {
                    objectName: "mods-kind"
                    spacing: 6
                    Repeater {
                        model: page.model.kinds
                        FlatButton {
                            objectName: modelData.id
                            label: modelData.label
                            style: modelData.selected ? 0 : 1
                            onActivated: flatPages.modsKind(modelData.kind)
                        }
                    }
                }
                Column {
                    width: parent.width
                    spacing: 12
                    Flow {
                        width: parent.width
                        spacing: 12
                        Rectangle {
                            width: 320
                            height: 34
                            radius: 8
                            color: Kit.colours.field
                            border.color: search.activeFocus ? Kit.colours.accent_text : Kit.colours.border
                            TextInput {
                                id: search
                                objectName: "mods-search"
                                x: 12
                                width: parent.width - 24
                                anchors.verticalCenter: parent.verticalCenter
                                maximumLength: 100
                                clip: true
                                font.family: "Geist"
                                font.pixelSize: 13
                                color: Kit.colours.text
                                selectByMouse: true
                                onAccepted: flatPages.modsSearch(text)
                                Text {
                                    visible: search.text === ""
                                    text: shell.translated("Search")
                                    font: search.font
                                    color: Kit.colours.text_muted
                                    renderType: Text.NativeRendering
                                }
                            }
                        }
                        MouseArea {
                            objectName: "mods-everything"
                            visible: page.model.everythingRow
                            width: everythingRow.width
                            height: 34
                            cursorShape: Qt.PointingHandCursor
                            onClicked: flatPages.modsEverything()
                            Row {
                                id: everythingRow
                                spacing: 8
                                anchors.verticalCenter: parent.verticalCenter
                                Rectangle {
                                    objectName: "mods-everything-switch"
                                    width: 36
                                    height: 20
                                    radius: 10
                                    color: page.model.everything ? Kit.colours.accent_text : Kit.colours.field
                                    border.color: Kit.colours.border
                                    Rectangle {
                                        width: 14
                                        height: 14
                                        radius: 7
                                        y: 3
                                        x: page.model.everything ? 19 : 3
                                        color: page.model.everything ? Kit.colours.background : Kit.colours.text_muted
                                    }
                                }
                                Text {
                                    text: shell.translated("Show everything")
                                    font.family: "Geist"
                                    font.pixelSize: 13
                                    color: Kit.colours.text
                                    renderType: Text.NativeRendering
                                }
                            }
                        }
                        Row {
                            objectName: "mods-source"
                            visible: page.model.sourceRow
                            spacing: 6
                            Repeater {
                                model: page.model.sources
                                FlatButton {
                                    objectName: modelData.id
                                    label: modelData.label
                                    style: modelData.selected ? 0 : 1
                                    onActivated: flatPages.modsSource(modelData.value)
                                }
                            }
                            FlatButton {
                                label: page.model.sourcesComing
                                style: 2
                                active: false
                            }
                        }
                    }
                    FlatFilters { width: parent.width; model: page.model }
                    Text {
                        objectName: "mods-target"
                        text: page.model.targetLine
                        font.family: "Geist"
                        font.pixelSize: 12
                        color: Kit.colours.text_muted
                        renderType: Text.NativeRendering
                    }
                }
            }
        }

        // The install in flight, or how the last one ended.
        Column {
            width: parent.width
            spacing: 6
            visible: page.model.progressText !== "" || page.model.installResult !== ""
            Text {
                objectName: "mods-install-line"
                width: parent.width
                wrapMode: Text.Wrap
                text: page.model.progressText !== "" ? page.model.progressText : page.model.installResult
                font.family: "Geist"
                font.pixelSize: 13
                color: page.model.installFailed ? Kit.colours.danger : Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
            Rectangle {
                visible: page.model.progress >= 0
                width: parent.width
                height: 4
                radius: 2
                color: Kit.colours.field
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, page.model.progress))
                    height: parent.height
                    radius: 2
                    color: Kit.colours.accent_text
                }
            }
        }

        FlatProject {
            width: parent.width
            visible: page.project !== null
            model: page.project
        }

        FlatGithub {
            width: parent.width
            visible: page.project === null && page.model.github !== undefined && page.model.github !== null
            model: visible ? page.model.github : null
        }

        Row {
            objectName: "mods-sort"
            visible: page.model.sortRow && page.project === null
            spacing: 6
            Repeater {
                model: page.model.sorts
                FlatButton {
                    objectName: modelData.id
                    label: modelData.label
                    style: modelData.selected ? 0 : 2
                    onActivated: flatPages.modsSort(modelData.value)
                }
            }
        }

        FlatButton {
            objectName: "mods-update-all"
            visible: page.model.updateAll !== "" && page.project === null
            label: page.model.updateAll
            style: 1
            active: page.model.updateAllEnabled
            onActivated: flatPages.modsUpdateAll()
        }

        Rectangle {
            objectName: "mods-error"
            visible: page.model.error !== "" && page.project === null
            width: parent.width
            height: errorText.implicitHeight + 24
            radius: 10
            color: Kit.colours.field
            border.color: Kit.colours.border
            Text {
                id: errorText
                x: 14
                width: parent.width - 28
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                text: page.model.error
                font.family: "Geist"
                font.pixelSize: 13
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
        }

        Text {
            objectName: "mods-empty"
            visible: page.model.emptyText !== "" && page.project === null
            width: parent.width
            wrapMode: Text.Wrap
            text: page.model.emptyText
            font.family: "Geist"
            font.pixelSize: 14
            color: Kit.colours.text_secondary
            renderType: Text.NativeRendering
        }

        Column {
            objectName: "mods-results"
            visible: page.project === null
            width: parent.width
            spacing: 8
            Repeater {
                model: page.model.rows
                Rectangle {
                    objectName: modelData.id
                    width: parent.width
                    height: Math.max(64, rowText.implicitHeight + 24)
                    radius: 10
                    color: Kit.colours.card
                    border.color: Kit.colours.border
                    // The row opens the project's page; its Install lies over it.
                    MouseArea {
                        objectName: "mods-open-" + modelData.project
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: flatPages.modsOpenProject(modelData.project)
                    }
                    Column {
                        id: rowText
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 32 - install.width - 12
                        spacing: 4
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: modelData.title
                            font.family: "Geist"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: Kit.colours.text
                            renderType: Text.NativeRendering
                        }
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: modelData.description
                            font.family: "Geist"
                            font.pixelSize: 12
                            color: Kit.colours.text_muted
                            renderType: Text.NativeRendering
                        }
                        Text {
                            objectName: "mods-port-" + modelData.project
                            visible: modelData.port !== ""
                            width: parent.width
                            elide: Text.ElideRight
                            text: modelData.port
                            font.family: "Geist"
                            font.pixelSize: 12
                            color: modelData.portOk ? Kit.colours.accent_text : Kit.colours.text_secondary
                            renderType: Text.NativeRendering
                        }
                    }
                    FlatButton {
                        id: install
                        objectName: modelData.installId
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        label: modelData.installLabel
                        style: 1
                        active: page.model.progressText === ""
                        onActivated: flatPages.modsInstall(modelData.project)
                    }
                }
            }
            Item {
                visible: page.model.more
                width: parent.width
                height: 16 + more.height
                FlatButton {
                    id: more
                    objectName: "mods-more"
                    y: 16
                    label: shell.translated("More")
                    style: 1
                    active: page.model.moreEnabled
                    onActivated: flatPages.modsMore()
                }
            }
        }
    }
}
