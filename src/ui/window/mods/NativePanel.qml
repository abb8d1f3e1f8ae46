// The native build panel of the Mods page: the state of the selected
// instance's native mods against the build it plays (or the running build
// with its time), Build, and the trust and mismatch cards before a build.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/look"

GlassPanel {
    id: panel
    property var model: ({})
    objectName: "native-panel"
    radius: 20
    height: body.height + 40

    function ink(share) { return Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, share) }
    // Text, accent, warning, success, danger, muted.
    function tone(t) {
        return [ink(1), Kit.colours.accent_text, Kit.colours.warning, Kit.colours.success, Kit.colours.danger, ink(0.55)][t] || ink(1)
    }

    component Card: Rectangle {
        id: card
        property var about: null
        visible: about !== null && about !== undefined
        width: parent ? parent.width : 0
        height: visible ? cardColumn.height + 24 : 0
        radius: 12
        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.06)
        Column {
            id: cardColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6
            Text {
                objectName: card.about ? card.about.goId + "-title" : ""
                width: parent.width
                wrapMode: Text.Wrap
                text: card.about ? card.about.title : ""
                font.family: "Geist"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Kit.colours.danger
                renderType: Text.NativeRendering
            }
            Repeater {
                model: card.about ? card.about.lines : []
                Text {
                    objectName: (card.about ? card.about.cancelId : "") + "-line-" + index
                    width: cardColumn.width
                    wrapMode: Text.Wrap
                    text: modelData
                    font.family: "Geist"
                    font.pixelSize: 13
                    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.8)
                    renderType: Text.NativeRendering
                }
            }
            Text {
                objectName: (card.about ? card.about.cancelId : "") + "-warning"
                visible: text !== ""
                width: parent.width
                wrapMode: Text.Wrap
                text: card.about ? (card.about.warning || "") : ""
                font.family: "Geist"
                font.pixelSize: 13
                color: Kit.colours.warning
                renderType: Text.NativeRendering
            }
            Row {
                spacing: 8
                topPadding: 4
                ModsButton {
                    visible: card.about !== null && card.about.goId !== ""
                    name: card.about ? card.about.goId : ""
                    label: card.about ? card.about.goLabel : ""
                    primary: true
                    onClicked: FlatPagesView.nativeClick(name)
                }
                ModsButton {
                    name: card.about ? card.about.cancelId : ""
                    label: ShellView.translated("Cancel")
                    onClicked: FlatPagesView.nativeClick(name)
                }
            }
        }
    }

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 4
        Item {
            width: parent.width
            height: Math.max(title.height, actions.height)
            Text {
                id: title
                objectName: "native-title"
                width: parent.width - actions.width - 12
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                text: panel.model.title || ""
                font.family: "Geist"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: panel.ink(1)
                renderType: Text.NativeRendering
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    objectName: "native-pill"
                    visible: (panel.model.pill || "") !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: pillText.implicitWidth + 20
                    height: 24
                    radius: 12
                    color: Qt.rgba(panel.tone(panel.model.pillTone).r, panel.tone(panel.model.pillTone).g,
                                   panel.tone(panel.model.pillTone).b, 0.16)
                    Text {
                        id: pillText
                        objectName: "native-pill-label"
                        anchors.centerIn: parent
                        text: panel.model.pill || ""
                        font.family: "Geist"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: panel.tone(panel.model.pillTone)
                        renderType: Text.NativeRendering
                    }
                }
                ModsButton {
                    name: "native-update"
                    visible: (panel.model.rebuild || "") !== ""
                    label: panel.model.rebuild || ""
                    onClicked: FlatPagesView.nativeClick(name)
                }
                ModsButton {
                    name: "native-build"
                    visible: panel.model.build === true
                    label: ShellView.translated("Build")
                    primary: true
                    onClicked: FlatPagesView.nativeClick(name)
                }
            }
        }
        Text {
            objectName: "native-message"
            width: parent.width
            wrapMode: Text.Wrap
            text: panel.model.message || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: panel.tone(panel.model.messageTone)
            renderType: Text.NativeRendering
        }
        Text {
            objectName: "native-last-step"
            visible: (panel.model.lastStep || "") !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: panel.model.lastStep || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: panel.ink(0.55)
            renderType: Text.NativeRendering
        }
        Text {
            objectName: "native-plays"
            visible: (panel.model.plays || "") !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: panel.model.plays || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: panel.ink(0.55)
            renderType: Text.NativeRendering
        }
        Repeater {
            model: panel.model.leftOut || []
            Text {
                objectName: "native-left-out-" + index
                width: body.width
                wrapMode: Text.Wrap
                text: modelData
                font.family: "Geist"
                font.pixelSize: 13
                color: Kit.colours.warning
                renderType: Text.NativeRendering
            }
        }
        Text {
            objectName: "native-other-build"
            visible: (panel.model.otherBuild || "") !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: panel.model.otherBuild || ""
            font.family: "Geist"
            font.pixelSize: 13
            color: panel.ink(0.55)
            renderType: Text.NativeRendering
        }
        // The build profile: its choices and what the current one is for.
        Row {
            objectName: Kit.glass ? "native-profile" : "native-profile-row"
            spacing: 8
            topPadding: 4
            // The flat look's choice sits in a bordered field-coloured row, as the settings page's does.
            Rectangle {
                objectName: Kit.glass ? "" : "native-profile"
                width: profileChoices.width + (Kit.glass ? 0 : 4)
                height: profileChoices.height + (Kit.glass ? 0 : 4)
                radius: Kit.glass ? 0 : 10
                color: Kit.glass ? "transparent" : Kit.colours.field
                border.width: Kit.glass ? 0 : 1
                border.color: Kit.colours.border
            Row {
                id: profileChoices
                x: Kit.glass ? 0 : 2
                y: Kit.glass ? 0 : 2
                spacing: 2
                Repeater {
                    model: panel.model.profiles || []
                    Rectangle {
                        // The click names the choice; the flat look's elements carry the settings' base id.
                        objectName: Kit.glass ? modelData.id : "settings-" + modelData.id
                        height: 28
                        width: profileText.implicitWidth + 20
                        radius: 8
                        color: modelData.selected ? panel.ink(0.12) : "transparent"
                        Text {
                            id: profileText
                            objectName: (Kit.glass ? "" : "settings-") + modelData.id + "-label"
                            anchors.centerIn: parent
                            text: modelData.label
                            font.family: "Geist"
                            font.pixelSize: 12
                            font.weight: modelData.selected ? Font.Medium : Font.Normal
                            color: panel.ink(modelData.selected ? 1 : 0.7)
                            renderType: Text.NativeRendering
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: FlatPagesView.nativeClick(modelData.id)
                        }
                    }
                }
            }
            }
            Text {
                objectName: "native-profile-note"
                anchors.verticalCenter: parent.verticalCenter
                width: body.width - x
                wrapMode: Text.Wrap
                text: panel.model.profileNote || ""
                font.family: "Geist"
                font.pixelSize: 12
                color: panel.ink(0.55)
                renderType: Text.NativeRendering
            }
        }
        Item { width: 1; height: panel.model.mismatch ? 8 : 0 }
        Card { objectName: "native-mismatch"; about: panel.model.mismatch || null }
        Item { width: 1; height: panel.model.trust ? 8 : 0 }
        Card { objectName: "native-trust-card"; about: panel.model.trust || null }
    }
}
