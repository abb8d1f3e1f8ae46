// The glass look's create-a-server dialog over the whole window: a frosted
// layer, a scrim that closes it (never while a server is made), and the card
// of the preview aside and the form pane. Everything it shows comes from
// `FlatPagesView.glassCreate`; its clicks go to `FlatPagesView`.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

MouseArea {
    id: overlay
    objectName: "create-dialog"
    readonly property var model: { FlatPagesView.glassWidth; return FlatPagesView.glassCreate(overlay.width) }
    readonly property bool open: overlay.model.players !== undefined
    readonly property bool busy: overlay.model.busy === true
    readonly property color inkBase: Kit.dark ? "#ffffff" : "#100a1f"
    function ink(alpha) { return Qt.rgba(inkBase.r, inkBase.g, inkBase.b, alpha) }
    // The hover states of its elements, in the current look.
    readonly property var styles: PageStyle.servers
    readonly property color accent: Kit.colours.accent_text
    readonly property color accentInk: "#ffffff"
    visible: open
    // A press stops here: the page below gets nothing.
    acceptedButtons: Qt.AllButtons
    hoverEnabled: true
    onWheel: (wheel) => wheel.accepted = true
    // Every opening starts over from the record; the dialog is made as it
    // first opens, so that opening is its completion.
    function opening() {
        nameBox.input.text = overlay.model.name
        seedBox.input.text = overlay.model.seed
        friendBox.input.text = overlay.model.friendText
        // A fresh dialog starts at the top of its form and of its world list.
        scroller.contentY = 0
        worldsBox.list.contentY = 0
        nameBox.input.forceActiveFocus()
    }
    onVisibleChanged: if (visible) opening()
    Component.onCompleted: if (visible) opening()

    component Ink: CreateText { ink: overlay.ink }
    component SectionLabel: Ink {
        font.pixelSize: 13
        font.weight: 500
        alpha: 0.6
    }
    // The window's shared field: its frame follows its id (Players sits in
    // the frame its row draws), with the "field-" id, error look and keys.
    // Escape closes the dialog unless a creation runs.
    component Field: LineField {
        id: box
        property int field
        // What the dialog's record was last told, so a redraw tells it nothing new.
        property string told
        readonly property Item input: box
        onTextChanged: if (text !== told) {
            told = text;
            FlatPagesView.serversCreateField(box.field, text);
        }
        onCancelled: FlatPagesView.serversCreateClose()
    }
    // The option frame of the world, game-mode and who-can-join choices.
    component OptionCard: Rectangle {
        id: optionCard
        property var option: ({})
        signal picked()
        objectName: option.id || ""
        height: detailBlock.implicitHeight + 32
        radius: 16
        color: option.selected ? overlay.ink(0.12) : optionArea.containsMouse && option.enabled !== false ? overlay.styles.option.hover.background
                                                                                                          : overlay.ink(0.04)
        opacity: option.enabled === false ? 0.4 : 1
        Column {
            id: detailBlock
            x: 16
            y: 16
            width: parent.width - 32
            Ink {
                objectName: optionCard.objectName + "-title"
                width: parent.width
                text: optionCard.option.title || ""
                font.pixelSize: 15
                font.weight: 600
            }
            Ink {
                objectName: optionCard.objectName + "-detail"
                width: parent.width
                text: optionCard.option.detail || ""
                font.pixelSize: 13
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
                alpha: 0.55
            }
        }
        MouseArea {
            id: optionArea
            anchors.fill: parent
            hoverEnabled: true
            enabled: optionCard.option.enabled !== false
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: optionCard.picked()
        }
    }
    component StepButton: Rectangle {
        id: step
        property string icon
        property bool live: true
        signal stepped()
        width: 40
        height: 40
        radius: 10
        color: stepArea.containsMouse && step.live ? overlay.styles.iconButton.hover.background : "transparent"
        opacity: step.live ? 1 : 0.35
        Icon {
            anchors.centerIn: parent
            width: 17
            height: 17
            source: "icons/glass/" + step.icon + ".svg"
            color: overlay.ink(1)
        }
        MouseArea {
            id: stepArea
            anchors.fill: parent
            hoverEnabled: true
            enabled: step.live
            cursorShape: step.live ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: step.stepped()
        }
    }
    GlassLayer {
        anchors.fill: parent
        kind: GlassLayer.Strong
        radius: 0
    }
    Rectangle {
        objectName: "create-scrim"
        anchors.fill: parent
        color: Qt.rgba(7 / 255, 5 / 255, 15 / 255, Kit.dark ? 0.5 : 0.2)
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            // The state drawn last decides: a press while a server is made does nothing.
            onPressed: if (!overlay.busy) FlatPagesView.serversCreateClose()
        }
    }
    DialogSurface {
        id: card
        objectName: "create-card"
        radius: 28
        width: Math.min(1180, overlay.width - 48)
        height: Math.min(840, overlay.height - 48)
        anchors.centerIn: parent
        MouseArea { anchors.fill: parent }

        // The aside: what the server will be, as it is chosen.
        CreateAside {
            id: aside
            model: overlay.model
            ink: overlay.ink
        }

        // The form pane: header, the scrolling body, the footer.
        Item {
            id: pane
            x: aside.width
            width: card.width - aside.width
            height: card.height

            Item {
                id: header
                width: parent.width
                height: titleColumn.height + 52
                Column {
                    id: titleColumn
                    x: 36
                    y: 32
                    width: parent.width - 72 - 36 - 16
                    spacing: 6
                    Text {
                        objectName: "create-title"
                        width: parent.width
                        text: ShellView.translated("Create a server")
                        font.family: "Bricolage Grotesque Display"
                        font.pixelSize: overlay.model.titleSize || 25.6
                        font.weight: 600
                        lineHeight: Math.round((overlay.model.titleSize || 25.6) * 1.25)
                        lineHeightMode: Text.FixedHeight
                        color: overlay.ink(1)
                        wrapMode: Text.Wrap
                    }
                    Ink {
                        width: parent.width
                        text: ShellView.translated("The same program a VPS runs, started from here with buttons.")
                        alpha: 0.6
                    }
                }
                GlassIconButton {
                    x: parent.width - 36 - width
                    y: 32
                    widget: { Widgets.revision; return Widgets.iconButton("create-close", "cancel-01", 36, 18, 10, false) }
                    onClicked: if (!overlay.busy) FlatPagesView.serversCreateClose()
                }
            }

            ScrollBar {
                objectName: "create-body-scrollbar"
                x: parent.width - width - 10
                y: header.height + 2
                width: 12
                height: scroller.height - 4
                visible: scroller.contentHeight > scroller.height
                target: scroller
                trackColor: Kit.colours.scrollbar_track
                thumbColor: Kit.colours.scrollbar_thumb
                z: 1
            }
            Flickable {
                id: scroller
                objectName: "create-body"
                y: header.height
                width: parent.width
                height: parent.height - header.height - footer.height
                contentHeight: body.height + 32
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: body
                    x: 36
                    width: scroller.width - 72
                    spacing: 36

                    Column {
                        width: parent.width
                        spacing: 10
                        SectionLabel { text: ShellView.translated("Name") }
                        Field {
                            id: nameBox
                            objectName: "field-Name"
                            fieldId: FieldId.Name
                            // 400 wide, as the flat dialog's; never past the column.
                            width: Math.min(400, parent.width)
                            field: CreateField.Name
                            placeholder: "My server"
                            onSubmitted: FlatPagesView.serversCreateGo()
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 10
                        SectionLabel { text: ShellView.translated("World") }
                        Row {
                            width: parent.width
                            spacing: 10
                            Repeater {
                                model: overlay.model.worldCards || []
                                OptionCard {
                                    width: (parent.width - 10) / 2
                                    option: modelData
                                    onPicked: FlatPagesView.serversCreateChoose("create-world", index === 0 ? "new" : "copy")
                                }
                            }
                        }
                        Field {
                            id: seedBox
                            objectName: "field-Seed"
                            fieldId: FieldId.Seed
                            visible: overlay.model.newWorld === true
                            width: Math.min(400, parent.width)
                            field: CreateField.Seed
                            placeholder: "Seed, optional: leave empty for a random world"
                            onSubmitted: FlatPagesView.serversCreateGo()
                        }
                        // The worlds scroll on their own ground; the wheel over them never moves the form.
                        CreateWorlds {
                            id: worldsBox
                            model: overlay.model
                            ink: overlay.ink
                            accent: overlay.accent
                            accentInk: overlay.accentInk
                            styles: overlay.styles
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 10
                        SectionLabel { text: ShellView.translated("Game mode") }
                        Row {
                            width: parent.width
                            spacing: 10
                            Repeater {
                                model: overlay.model.modes || []
                                OptionCard {
                                    width: (parent.width - 20) / 3
                                    option: modelData
                                    onPicked: FlatPagesView.serversCreateChoose("create-mode", modelData.id.substring(12))
                                }
                            }
                        }
                    }

                    Item {
                        width: parent.width
                        height: Math.max(difficultyColumn.height, playersColumn.height)
                        Column {
                            id: difficultyColumn
                            spacing: 10
                            SectionLabel { text: ShellView.translated("Difficulty") }
                            Rectangle {
                                radius: 14
                                color: overlay.ink(0.04)
                                width: chipRow.implicitWidth + 8
                                height: chipRow.implicitHeight + 8
                                Row {
                                    id: chipRow
                                    x: 4
                                    y: 4
                                    spacing: 4
                                    Repeater {
                                        model: overlay.model.difficulties || []
                                        Rectangle {
                                            objectName: modelData.id
                                            height: 40
                                            width: chipLabel.implicitWidth + 32
                                            radius: 10
                                            color: modelData.selected ? overlay.ink(0.14) : "transparent"
                                            Ink {
                                                id: chipLabel
                                                objectName: modelData.id + "-label"
                                                anchors.centerIn: parent
                                                text: modelData.label
                                                font.weight: modelData.selected ? 500 : 400
                                                alpha: modelData.selected || chipArea.containsMouse ? 1 : 0.65
                                            }
                                            MouseArea {
                                                id: chipArea
                                                anchors.fill: parent
                                                hoverEnabled: true
                                                cursorShape: Qt.PointingHandCursor
                                                onClicked: FlatPagesView.serversCreateChoose("create-difficulty", modelData.id.substring(18))
                                            }
                                        }
                                    }
                                }
                            }
                        }
                        Column {
                            id: playersColumn
                            anchors.right: parent.right
                            spacing: 10
                            SectionLabel { text: ShellView.translated("Most players at once") }
                            Rectangle {
                                radius: 14
                                color: overlay.ink(0.04)
                                width: stepRow.implicitWidth + 8
                                height: stepRow.implicitHeight + 8
                                Row {
                                    id: stepRow
                                    x: 4
                                    y: 4
                                    spacing: 4
                                    StepButton {
                                        objectName: "create-fewer"
                                        icon: "minus-sign"
                                        live: overlay.model.fewer === true
                                        onStepped: FlatPagesView.serversCreateStep(-1)
                                    }
                                    Ink {
                                        objectName: "create-players"
                                        width: 48
                                        height: 40
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        text: overlay.model.players || ""
                                        font.pixelSize: 17
                                        font.weight: 600
                                    }
                                    StepButton {
                                        objectName: "create-more"
                                        icon: "plus-sign"
                                        live: overlay.model.more === true
                                        onStepped: FlatPagesView.serversCreateStep(1)
                                    }
                                }
                            }
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 10
                        SectionLabel { text: ShellView.translated("Who can join") }
                        Row {
                            width: parent.width
                            spacing: 10
                            Repeater {
                                model: overlay.model.who || []
                                OptionCard {
                                    width: (parent.width - 10) / 2
                                    option: modelData
                                    onPicked: FlatPagesView.serversCreateChoose("create-who", index === 0 ? "friends" : "anyone")
                                }
                            }
                        }
                        Item { width: 1; height: 2; visible: overlay.model.friendsOnly === true }
                        Flow {
                            objectName: "create-friend-list"
                            visible: overlay.model.friendsOnly === true
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: overlay.model.friends || []
                                Rectangle {
                                    id: pill
                                    objectName: "create-friend-" + index
                                    readonly property bool own: ShellView.playingAccount && modelData.name === ShellView.playingName
                                    height: 44
                                    width: pillRow.implicitWidth + 18 + (removeButton.visible ? removeButton.width + 6 : 0)
                                    radius: 12
                                    color: overlay.ink(0.06)
                                    Row {
                                        id: pillRow
                                        x: 6
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 10
                                        Rectangle {
                                            width: 30
                                            height: 30
                                            radius: 8
                                            clip: true
                                            color: overlay.ink(0.08)
                                            PlayerHead {
                                                objectName: pill.objectName + "-face"
                                                anchors.fill: parent
                                                radius: 8
                                                visible: pill.own && shown
                                                pixels: ShellView.heads[ShellView.playingHead] || ""
                                                player: ShellView.playingHead
                                            }
                                            Icon {
                                                anchors.centerIn: parent
                                                visible: !pill.own
                                                width: 16
                                                height: 16
                                                source: "icons/glass/user.svg"
                                                color: overlay.ink(0.7)
                                            }
                                        }
                                        Ink {
                                            objectName: pill.objectName + "-name"
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: modelData.name
                                            wrapMode: Text.NoWrap
                                            font.weight: 500
                                        }
                                        Ink {
                                            objectName: pill.objectName + "-operator"
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: modelData.operator === true
                                            text: ShellView.translated("Operator")
                                            wrapMode: Text.NoWrap
                                            font.pixelSize: 12
                                            color: overlay.accent
                                        }
                                    }
                                    GlassIconButton {
                                        id: removeButton
                                        visible: (modelData.remove || "") !== ""
                                        x: parent.width - 6 - width
                                        anchors.verticalCenter: parent.verticalCenter
                                        widget: {
                                            Widgets.revision;
                                            return visible ? Widgets.iconButton(modelData.remove, "cancel-01", 28, 14, 8, false) : ({});
                                        }
                                        onClicked: FlatPagesView.serversCreateFriendRemove(index)
                                    }
                                }
                            }
                            Rectangle {
                                height: 44
                                width: 170 + addButton.width + 6 + 4
                                radius: 12
                                color: friendBox.input.activeFocus ? overlay.ink(0.08) : overlay.ink(0.04)
                                Field {
                                    id: friendBox
                                    objectName: "field-Players"
                                    fieldId: FieldId.Players
                                    width: 170
                                    field: CreateField.Friends
                                    placeholder: "Add a friend's name"
                                    onSubmitted: {
                                        FlatPagesView.serversCreateFriendAdd()
                                        friendBox.input.text = overlay.model.friendText
                                    }
                                }
                                Rectangle {
                                    id: addButton
                                    objectName: "create-friend-add"
                                    x: parent.width - 6 - width
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: addLabel.implicitWidth + 24
                                    height: 32
                                    radius: 9
                                    color: addArea.containsMouse && overlay.model.addEnabled ? overlay.styles.button.hover.background : overlay.ink(0.08)
                                    opacity: overlay.model.addEnabled ? 1 : 0.4
                                    Ink {
                                        id: addLabel
                                        anchors.centerIn: parent
                                        text: ShellView.translated("Add")
                                        font.pixelSize: 13
                                        font.weight: 500
                                    }
                                    MouseArea {
                                        id: addArea
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        enabled: overlay.model.addEnabled === true
                                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                                        onClicked: {
                                            FlatPagesView.serversCreateFriendAdd()
                                            friendBox.input.text = overlay.model.friendText
                                        }
                                    }
                                }
                            }
                        }
                        Ink {
                            visible: overlay.model.friendsOnly === true
                            width: parent.width
                            text: ShellView.translated("The first one becomes an operator. Add more later on the Players tab.")
                            font.pixelSize: 13
                            alpha: 0.5
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: accountsText.height + 32
                        radius: 16
                        color: overlay.ink(0.04)
                        Column {
                            id: accountsText
                            x: 16
                            y: 16
                            width: Math.min(560, parent.width - 32 - 44 - 24)
                            spacing: 2
                            Ink {
                                text: ShellView.translated("Check Minecraft accounts")
                                font.pixelSize: 15
                                font.weight: 600
                            }
                            Ink {
                                width: parent.width
                                text: ShellView.translated("On: every player signs in with Microsoft, so nobody can join under someone else's name. Turn it off only if a player can't sign in.")
                                font.pixelSize: 13
                                lineHeight: 19.5
                                lineHeightMode: Text.FixedHeight
                                alpha: 0.55
                            }
                        }
                        Rectangle {
                            objectName: "create-accounts"
                            readonly property bool on: overlay.model.checkAccounts === true
                            x: parent.width - 16 - width
                            y: 16
                            width: 44
                            height: 24
                            radius: 12
                            color: on ? overlay.accent : overlay.ink(0.15)
                            Rectangle {
                                objectName: "create-accounts-knob"
                                x: parent.on ? parent.width - 20 : 4
                                y: 4
                                width: 16
                                height: 16
                                radius: 8
                                color: parent.on ? overlay.accentInk : "#ffffff"
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: FlatPagesView.serversCreateAccounts()
                            }
                        }
                    }
                }
            }

            CreateFooter {
                id: footer
                model: overlay.model
                busy: overlay.busy
                ink: overlay.ink
                accent: overlay.accent
                accentInk: overlay.accentInk
                styles: overlay.styles
            }
        }
    }
}
