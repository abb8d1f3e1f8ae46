// The create-a-server dialog of the flat look, over the whole window: the
// name, the world (new with a seed, or a copy of one of the player's), game
// mode, difficulty, most players, who can join, the EULA, then the status
// line with Cancel and Create. Its data and clicks are `FlatPagesView`'.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

MouseArea {
    id: overlay
    readonly property var model: FlatPagesView.servers.create || ({})
    readonly property bool open: FlatPagesView.servers.create !== undefined
    objectName: "create-dialog"
    visible: open
    // A press stops here: the page below gets nothing and the dialog stays.
    acceptedButtons: Qt.AllButtons
    hoverEnabled: true
    // Every opening starts over from the record (read afresh: `model` may
    // not have followed it yet); the name is wholly selected, so the first
    // key typed replaces it. The dialog is made as it first opens, so that
    // opening is its completion.
    function opening() {
        const opened = FlatPagesView.servers.create || ({})
        seedBox.input.text = opened.seed
        friendsBox.input.text = opened.friends
        nameBox.input.text = opened.name
        // A fresh dialog starts at the top of its form.
        scroller.contentY = 0
        nameBox.selectAllPending = true
        nameBox.forceActiveFocus()
    }
    onVisibleChanged: if (visible) opening()
    Component.onCompleted: if (visible) opening()

    component Label: Text {
        font.family: "Geist"
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6
        color: Kit.colours.text_muted
        renderType: Text.NativeRendering
    }
    component Caption: Text {
        font.family: "Geist"
        font.pixelSize: 12
        color: Kit.colours.text_muted
        wrapMode: Text.Wrap
        renderType: Text.NativeRendering
    }
    // The window's shared field (frame, "field-" id, error look, keys). Enter
    // creates the server; Escape closes the dialog unless a creation runs.
    component Field: LineField {
        id: box
        property int field
        // What the dialog's record was last told, so a redraw tells it nothing new.
        property string told
        readonly property Item input: box
        width: 400
        onTextChanged: if (text !== told) {
            told = text;
            FlatPagesView.serversCreateField(box.field, text);
        }
        onSubmitted: FlatPagesView.serversCreateGo()
        onCancelled: FlatPagesView.serversCreateClose()
    }
    component Choice: Row {
        id: chipRow
        property var choice: ({chips: []})
        spacing: 6
        Repeater {
            model: chipRow.choice.chips
            FlatButton {
                objectName: modelData.id
                label: modelData.label
                style: modelData.selected ? FlatButton.Accent : FlatButton.Plain
                onActivated: FlatPagesView.serversCreateChoose(chipRow.choice.id, modelData.id.substring(chipRow.choice.id.length + 1))
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Kit.colours.background
        opacity: 0.92
    }
    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 640)
        // 28 above the body, 20 below it, 8 above the footer and 28 below it.
        height: Math.min(parent.height - 48, body.height + footer.height + 84)
        radius: 12
        color: Kit.colours.card
        border.color: Kit.colours.border
        Flickable {
            id: scroller
            objectName: "create-body"
            x: 28
            y: 28
            width: parent.width - 56
            height: parent.height - footer.height - 84
            contentHeight: body.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: body
                width: scroller.width
                spacing: 20
                Label {
                    objectName: "create-heading-kicker"
                    text: ShellView.translated("New server")
                }
                Text {
                    objectName: "create-heading-title"
                    text: ShellView.translated("Create a server")
                    font.family: "Geist"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
                Caption {
                    objectName: "create-heading-caption"
                    width: parent.width
                    text: ShellView.translated("Everything has a default: tick the EULA and Create makes a friends-only survival world. You can change all of it later.")
                }
                Column {
                    spacing: 8
                    Label { text: ShellView.translated("Name") }
                    Field {
                        id: nameBox
                        objectName: "field-Name"
                        fieldId: FieldId.Name
                        field: CreateField.Name
                        placeholder: "My server"
                    }
                }
                Column {
                    width: parent.width
                    spacing: 8
                    Label { text: ShellView.translated("World") }
                    Column {
                        width: parent.width
                        spacing: 10
                        Choice { choice: (overlay.model.choices || [])[0] || ({chips: []}) }
                        Field {
                            id: seedBox
                            visible: overlay.model.newWorld === true
                            objectName: "field-Seed"
                            fieldId: FieldId.Seed
                            field: CreateField.Seed
                            placeholder: "Seed (optional: leave empty for a random world)"
                        }
                        Column {
                            spacing: 6
                            visible: (overlay.model.worlds || []).length > 0
                            Column {
                                spacing: 2
                                Repeater {
                                    model: overlay.model.worlds || []
                                    MouseArea {
                                        objectName: modelData.id
                                        width: 400
                                        height: 32
                                        hoverEnabled: true
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: FlatPagesView.serversCreatePick(index)
                                        Rectangle {
                                            anchors.fill: parent
                                            radius: 6
                                            color: modelData.selected ? Kit.colours.hover : (parent.containsMouse ? Kit.colours.field : "transparent")
                                        }
                                        Row {
                                            x: 10
                                            anchors.verticalCenter: parent.verticalCenter
                                            spacing: 10
                                            Rectangle {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 12
                                                height: 12
                                                radius: 6
                                                color: modelData.selected ? Kit.colours.accent_text : "transparent"
                                                border.color: modelData.selected ? Kit.colours.accent_text : Kit.colours.text_muted
                                            }
                                            Text {
                                                text: modelData.name
                                                font.family: "Geist"
                                                font.pixelSize: 14
                                                color: Kit.colours.text
                                                renderType: Text.NativeRendering
                                            }
                                        }
                                    }
                                }
                            }
                            Caption {
                                objectName: "create-copy-note"
                                text: ShellView.translated("The server gets a copy: your single-player world stays as it is.")
                            }
                        }
                        Caption {
                            objectName: "create-no-world"
                            visible: (overlay.model.noWorld || "") !== ""
                            width: parent.width
                            text: overlay.model.noWorld || ""
                        }
                    }
                }
                Column {
                    spacing: 8
                    Label { text: ShellView.translated("Game mode") }
                    Choice { choice: (overlay.model.choices || [])[1] || ({chips: []}) }
                }
                Column {
                    spacing: 8
                    Label { text: ShellView.translated("Difficulty") }
                    Choice { choice: (overlay.model.choices || [])[2] || ({chips: []}) }
                }
                Column {
                    spacing: 8
                    Label { text: ShellView.translated("Most players at once") }
                    Row {
                        spacing: 8
                        FlatButton {
                            objectName: "create-fewer"
                            width: 36
                            label: "\u2212"
                            style: FlatButton.Plain
                            active: overlay.model.fewer === true
                            onActivated: FlatPagesView.serversCreateStep(-1)
                        }
                        Text {
                            objectName: "create-players"
                            width: 44
                            height: 34
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: overlay.model.players || ""
                            font.family: "Geist"
                            font.pixelSize: 14
                            color: Kit.colours.text
                            renderType: Text.NativeRendering
                        }
                        FlatButton {
                            objectName: "create-more"
                            width: 36
                            label: "+"
                            style: FlatButton.Plain
                            active: overlay.model.more === true
                            onActivated: FlatPagesView.serversCreateStep(1)
                        }
                    }
                }
                Column {
                    width: parent.width
                    spacing: 8
                    Label { text: ShellView.translated("Who can join") }
                    Column {
                        width: parent.width
                        spacing: 10
                        Choice { choice: (overlay.model.choices || [])[3] || ({chips: []}) }
                        Field {
                            id: friendsBox
                            visible: overlay.model.friendsOnly === true
                            width: Math.min(480, parent.width)
                            objectName: "field-Players"
                            fieldId: FieldId.Players
                            field: CreateField.Friends
                            placeholder: "Players allowed in, separated by commas (you first)"
                        }
                        Caption {
                            objectName: "create-who-hint"
                            visible: overlay.model.friendsOnly === true
                            text: ShellView.translated("The first one becomes an operator. Add more later on the Players tab.")
                        }
                    }
                }
                Row {
                    spacing: 10
                    MouseArea {
                        objectName: "create-eula"
                        width: eulaRow.width
                        height: 24
                        cursorShape: Qt.PointingHandCursor
                        onClicked: FlatPagesView.serversCreateEula()
                        Row {
                            id: eulaRow
                            spacing: 12
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle {
                                width: 18
                                height: 18
                                radius: 4
                                color: overlay.model.eula ? Kit.colours.accent_text : Kit.colours.surface
                                border.color: overlay.model.eula ? Kit.colours.accent_text : Kit.colours.text_muted
                                Text {
                                    objectName: "create-eula-mark"
                                    anchors.centerIn: parent
                                    visible: overlay.model.eula === true
                                    text: "\u2713"
                                    font.pixelSize: 13
                                    color: Kit.colours.background
                                }
                            }
                            Text {
                                objectName: "create-eula-label"
                                text: ShellView.translated("I agree to the Minecraft EULA")
                                font.family: "Geist"
                                font.pixelSize: 14
                                color: overlay.model.eulaWarning ? Kit.colours.danger : Kit.colours.text
                                renderType: Text.NativeRendering
                            }
                        }
                    }
                    MouseArea {
                        objectName: "create-eula-read"
                        width: readText.implicitWidth
                        height: 24
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: FlatPagesView.openLink("https://aka.ms/MinecraftEULA")
                        Text {
                            id: readText
                            objectName: "create-eula-read-text"
                            anchors.verticalCenter: parent.verticalCenter
                            text: ShellView.translated("Read it")
                            font.family: "Geist"
                            font.pixelSize: 14
                            color: Kit.colours.accent_text
                            opacity: parent.containsMouse ? PageStyle.servers.flatCreateLink.hover.opacity : 1
                            renderType: Text.NativeRendering
                        }
                    }
                }
            }
        }
        ScrollBar {
            objectName: "create-body-scrollbar"
            x: parent.width - width - 8
            y: scroller.y
            width: 12
            height: scroller.height
            visible: scroller.contentHeight > scroller.height
            target: scroller
            trackColor: Kit.colours.scrollbar_track
            thumbColor: Kit.colours.scrollbar_thumb
        }
        Row {
            id: footer
            x: 28
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 28
            width: parent.width - 56
            height: 34
            spacing: 12
            Caption {
                objectName: "create-status"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - cancel.width - go.width - (fix.visible ? fix.width + 12 : 0) - 24
                text: overlay.model.status || ""
                color: overlay.model.statusDanger ? Kit.colours.danger : Kit.colours.text_muted
            }
            // Only beside a failure that the build's game files would mend.
            FlatButton {
                id: fix
                objectName: "create-fix"
                visible: !!overlay.model.fix && !overlay.model.busy
                label: overlay.model.fix || ""
                style: FlatButton.Plain
                onActivated: FlatPagesView.serversFix()
            }
            FlatButton {
                id: cancel
                objectName: "create-cancel"
                label: ShellView.translated("Cancel")
                style: FlatButton.Plain
                active: !overlay.model.busy
                onActivated: FlatPagesView.serversCreateClose()
            }
            FlatButton {
                id: go
                objectName: "create-go"
                label: ShellView.translated("Create")
                style: FlatButton.Accent
                active: !overlay.model.busy
                onActivated: FlatPagesView.serversCreateGo()
            }
        }
    }
}
