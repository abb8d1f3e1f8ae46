// The Account section: the offline names with Play as and Forget, the game's
// own name with New name, the field that adds a name, and the Microsoft
// account card with the saved accounts (their sign-in's state, Refresh or
// Sign in again, Sign out), the sign-in button and what the sign-in is doing,
// its code with copy, open and cancel. In the glass look from 1280 px the
// card stands beside the names; the flat look puts the card first, then the
// offline names, the skin chooser, the game's own name and the add row.
import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Grid {
    id: part
    readonly property var facts: SettingsView.account
    readonly property bool beside: Kit.glass && Window.width >= Kit.wideWidth
    width: parent ? parent.width : 0
    columns: beside ? 2 : 1
    columnSpacing: 8
    // The flat look's cards stand 8 px apart.
    rowSpacing: Kit.glass ? 16 : 8
    // The flat look's name rows; the game's own name comes last, after the skin chooser.
    readonly property var flatNames: Kit.glass ? [] : (facts.names || [])
    readonly property int ownName: {
        const at = flatNames.findIndex((row) => (row.buttons || []).some((b) => b.id === "game-name-new"));
        return at < 0 ? flatNames.length : at;
    }

    // The flat look leads with the Microsoft account card; the glass look puts it after the names.
    Loader {
        active: !Kit.glass
        visible: active
        sourceComponent: accountCard
    }

    // Microsoft's four squares, `size` px across.
    component MicrosoftMark: Item {
        id: mark
        property real size: 18
        width: size
        height: size
        Repeater {
            model: [{"x": 1, "y": 1, "c": "#f25022"}, {"x": 11, "y": 1, "c": "#7fba00"},
                    {"x": 1, "y": 11, "c": "#00a4ef"}, {"x": 11, "y": 11, "c": "#ffb900"}]
            Rectangle {
                required property var modelData
                x: modelData.x * mark.size / 21
                y: modelData.y * mark.size / 21
                width: 9 * mark.size / 21
                height: width
                color: modelData.c
            }
        }
    }

    component NameRows: Column {
        id: rows
        property var model: []
        property string prefix: ""
        // The index the first row's ids count from.
        property int first: 0
        // The rows as cards of their own (the flat look's offline names).
        property bool carded: false
        spacing: carded ? 8 : 4
        Repeater {
            model: rows.model
            FlatCard {
                id: row
                required property var modelData
                required property int index
                // Each offline name is a card of its own in the flat look.
                framed: rows.carded
                spaced: false
                objectName: rows.carded ? rows.prefix + (rows.first + index) + "-row" : ""
                width: rows.width
                readonly property bool faced: (row.modelData.head || "") !== ""
                readonly property color stateColour: [Kit.colours.success, Kit.colours.warning, Kit.colours.danger,
                    Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.55)][row.modelData.tone || 0]
                Item {
                    width: parent.width
                    height: row.flat ? Math.max(texts.implicitHeight, buttons.height) : Math.max(44, texts.implicitHeight + 12)
                    // A saved account's face in front, its icon while the face is not made yet.
                    Rectangle {
                        id: face
                        visible: row.faced
                        width: visible ? 32 : 0
                        height: 32
                        radius: 8
                        anchors.verticalCenter: parent.verticalCenter
                        color: Kit.colours.field
                        clip: true
                        PlayerHead {
                            id: rowHead
                            objectName: rows.prefix + (rows.first + row.index) + "-head"
                            anchors.fill: parent
                            radius: 8
                            visible: shown
                            pixels: row.faced ? (ShellView.heads[row.modelData.head] || "") : ""
                        }
                        Icon {
                            objectName: rows.prefix + (rows.first + row.index) + "-placeholder"
                            anchors.centerIn: parent
                            visible: !rowHead.visible
                            width: 19
                            height: 19
                            source: "icons/user.svg"
                            color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.55)
                        }
                    }
                    Column {
                        id: texts
                        anchors.verticalCenter: parent.verticalCenter
                        x: row.faced ? face.width + 12 : 0
                        width: parent.width - buttons.width - 16 - x
                        spacing: 2
                        SettingTitle { objectName: rows.prefix + (rows.first + row.index); flat: row.flat; text: row.modelData.title }
                        SettingCaption {
                            objectName: rows.prefix + (rows.first + row.index) + "-text"
                            flat: row.flat
                            wrapMode: Text.NoWrap
                            text: row.modelData.description
                        }
                        Row {
                            visible: (row.modelData.state || "") !== ""
                            spacing: 6
                            Icon {
                                objectName: rows.prefix + (rows.first + row.index) + "-state-icon"
                                visible: (row.modelData.stateIcon || "") !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                width: 14
                                height: 14
                                source: visible ? "icons/" + row.modelData.stateIcon + ".svg" : ""
                                color: row.stateColour
                            }
                            SettingText {
                                objectName: rows.prefix + (rows.first + row.index) + "-state"
                                text: row.modelData.state || ""
                                size: 13
                                color: row.stateColour
                            }
                        }
                        SettingText {
                            objectName: rows.prefix + (rows.first + row.index) + "-detail"
                            visible: text !== ""
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: row.modelData.detail || ""
                            size: 13
                            ink: 0.6
                        }
                    }
                    Row {
                        id: buttons
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Repeater {
                            model: row.modelData.buttons
                            ThemedButton {
                                required property var modelData
                                name: modelData.id
                                label: modelData.label
                                kind: modelData.primary ? ButtonKind.Secondary : ButtonKind.Quiet
                                enabled: modelData.enabled !== false
                                opacity: enabled ? 1 : 0.4
                                onClicked: if (enabled) SettingsView.click(modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }

    Column {
        id: names
        width: part.beside ? Math.max(280, part.width - 360 - part.columnSpacing) : part.width
        spacing: 8
        // Who plays: a Microsoft account by its face, anyone else by the placeholder.
        Row {
            id: whoPlays
            readonly property var who: part.facts.who || {}
            objectName: "who-plays"
            visible: Kit.glass
            height: visible ? 80 : 0
            spacing: 20
            Rectangle {
                width: 80
                height: 80
                radius: 20
                clip: true
                color: Kit.colours.field
                PlayerHead {
                    id: whoHead
                    objectName: "who-plays-head"
                    anchors.fill: parent
                    radius: 20
                    visible: shown
                    pixels: whoPlays.who.head ? (ShellView.heads[whoPlays.who.head] || "") : ""
                }
                Icon {
                    objectName: "who-plays-placeholder"
                    anchors.centerIn: parent
                    visible: !whoHead.visible
                    width: 48
                    height: 48
                    source: "icons/glass/user.svg"
                    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.55)
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: names.width - 100
                spacing: 10
                SettingText {
                    objectName: "who-plays-name"
                    width: parent.width
                    elide: Text.ElideRight
                    text: whoPlays.who.name || ""
                    font.family: "Bricolage Grotesque Display"
                    size: 32
                    weight: 600
                    lineHeight: 32
                    lineHeightMode: Text.FixedHeight
                }
                Row {
                    spacing: 8
                    Rectangle {
                        objectName: "who-plays-dot"
                        y: 7
                        width: 7
                        height: 7
                        radius: 3.5
                        color: whoPlays.who.lit ? Kit.colours.success
                                                : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.35)
                    }
                    SettingText {
                        objectName: "who-plays-status"
                        text: whoPlays.who.status || ""
                        ink: 0.65
                        lineHeight: 21
                        lineHeightMode: Text.FixedHeight
                    }
                }
            }
        }
        // The flat look: the offline names, then the skin chooser, then the game's own name.
        NameRows {
            // Left out while empty, so the cards keep their 8 px.
            visible: !Kit.glass && part.ownName > 0
            carded: true
            width: names.width
            prefix: "offline-name-"
            model: part.flatNames.slice(0, part.ownName)
        }
        // The glass look: the names as chips, the game's own name last, then the add row.
        SettingText {
            objectName: "offline-chips-title"
            visible: Kit.glass
            topPadding: 20
            text: part.facts.chipsTitle || ""
            size: 13
            weight: 500
            ink: 0.6
        }
        Flow {
            id: chips
            objectName: "offline-chips"
            visible: Kit.glass
            width: names.width
            topPadding: 4
            spacing: 8
            Repeater {
                model: Kit.glass ? (part.facts.chips || []) : []
                Rectangle {
                    id: chip
                    required property var modelData
                    objectName: modelData.id
                    // The chip's text, as the tests and the facts read it.
                    property string text: modelData.name
                    height: 44
                    width: chipRow.implicitWidth + 12
                    radius: 12
                    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b,
                                   modelData.plays ? 0.14 : chipArea.containsMouse ? 0.08 : 0.05)
                    MouseArea {
                        id: chipArea
                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: !chip.modelData.plays
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: SettingsView.click(chip.modelData.id)
                    }
                    Row {
                        id: chipRow
                        x: 6
                        height: parent.height
                        spacing: 10
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 30
                            height: 30
                            radius: 8
                            clip: true
                            color: Kit.colours.field
                            // Chips keep the placeholder, whatever face the header shows.
                            Icon {
                                objectName: chip.modelData.id + "-placeholder"
                                anchors.centerIn: parent
                                width: 18
                                height: 18
                                source: "icons/glass/user.svg"
                                color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.55)
                            }
                        }
                        SettingText {
                            objectName: chip.modelData.id + "-name"
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.name
                            weight: 500
                        }
                        Icon {
                            objectName: chip.modelData.id + "-tick"
                            visible: chip.modelData.plays
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            source: "icons/glass/tick-02.svg"
                            color: Kit.colours.accent_text
                        }
                        Repeater {
                            model: chip.modelData.buttons
                            MouseArea {
                                id: small
                                required property var modelData
                                objectName: modelData.id
                                property string text: modelData.label
                                anchors.verticalCenter: parent.verticalCenter
                                width: 28
                                height: 28
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                activeFocusOnTab: true
                                // Its own click only: the chip beneath does not choose the name.
                                onClicked: SettingsView.click(modelData.id)
                                Keys.onSpacePressed: SettingsView.click(modelData.id)
                                FocusRings { target: small; radius: 8; outer: Qt.rgba(Kit.colours.accent_text.r, Kit.colours.accent_text.g, Kit.colours.accent_text.b, 0.4); inner: Kit.colours.text }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 8
                                    color: small.containsMouse ? PageStyle.settings.smallButton.hover.background
                                                               : "transparent"
                                }
                                Icon {
                                    anchors.centerIn: parent
                                    width: 14
                                    height: 14
                                    source: small.modelData.id.startsWith("offline-skin-") ? "icons/glass/pencil-edit-02.svg"
                                          : small.modelData.id.startsWith("offline-forget-") ? "icons/glass/cancel-01.svg"
                                          : "icons/glass/refresh.svg"
                                    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.45)
                                }
                            }
                        }
                    }
                }
            }
            // The add row: the name field and Add.
            Rectangle {
                objectName: "offline-add-row"
                height: 44
                width: addRow.implicitWidth + 6
                radius: 12
                color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.05)
                Row {
                    id: addRow
                    height: parent.height
                    spacing: 6
                    Loader {
                        anchors.verticalCenter: parent.verticalCenter
                        active: Kit.glass
                        sourceComponent: nameField
                    }
                    // The kit's glass button, narrowed for the row: 12 px at
                    // the sides and 13 px text.
                    GlassButton {
                        anchors.verticalCenter: parent.verticalCenter
                        widget: {
                            Widgets.revision;
                            const b = Widgets.button(Kit.glass ? "offline-add" : "", "", (part.facts.add || {}).button || "", 32);
                            b.box.padding = { top: 0, right: 12, bottom: 0, left: 12 };
                            b.label.size = 13;
                            return b;
                        }
                        onClicked: SettingsView.click("offline-add")
                    }
                }
            }
        }
        SettingText {
            objectName: "offline-chips-hint"
            visible: Kit.glass
            width: names.width
            topPadding: 6
            wrapMode: Text.Wrap
            text: part.facts.chipsHint || ""
            size: 13
            ink: 0.5
            lineHeight: 19.5
            lineHeightMode: Text.FixedHeight
        }
        // The skin chooser of the name whose Skin… is open.
        Rectangle {
            id: chooser
            readonly property var skin: part.facts.skin || null
            objectName: "skin-chooser"
            visible: skin !== null
            // A flat theme sets it in under the names' rows.
            x: Kit.glass ? 0 : 40
            width: names.width - x
            height: visible ? looks.implicitHeight + 24 : 0
            radius: 12
            color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.045)
            Column {
                id: looks
                x: 16
                y: 12
                width: parent.width - 32
                spacing: 10
                Row {
                    width: looks.width
                    spacing: 16
                    // The skin from the front and the cape's outer side, pixel art enlarged 6 times.
                    Repeater {
                        model: [{"id": "skin-preview", "w": 120, "h": 216, "pw": 16, "ph": 32,
                                 "pixels": chooser.skin ? chooser.skin.skinPixels : "",
                                 "none": chooser.skin ? chooser.skin.noSkinText : ""},
                                {"id": "cape-preview", "w": 84, "h": 120, "pw": 10, "ph": 16,
                                 "pixels": chooser.skin ? chooser.skin.capePixels : "",
                                 "none": chooser.skin ? chooser.skin.noCapeText : ""}]
                        Rectangle {
                            required property var modelData
                            objectName: modelData.id
                            width: modelData.w
                            height: modelData.h
                            color: Kit.colours.field
                            border.width: 2
                            border.color: Kit.colours.border
                            PixelArt {
                                id: art
                                objectName: parent.objectName + "-picture"
                                anchors.centerIn: parent
                                width: parent.modelData.pw * 6
                                height: parent.modelData.ph * 6
                                pictureWidth: parent.modelData.pw
                                pictureHeight: parent.modelData.ph
                                pixels: parent.modelData.pixels
                                visible: shown
                            }
                            SettingText {
                                objectName: parent.objectName + "-none"
                                anchors.centerIn: parent
                                visible: !art.shown
                                text: parent.modelData.none
                                size: 12
                                ink: 0.6
                            }
                        }
                    }
                    Column {
                        id: controls
                        width: Math.max(120, looks.width - 120 - 84 - 32)
                        spacing: 10
                        SettingText { objectName: "skin-label"; text: chooser.skin ? chooser.skin.label : ""; size: 13; ink: 0.6 }
                        Flow {
                            width: controls.width
                            spacing: 6
                            ThemedButton {
                                name: "skin-choose"
                                label: chooser.skin ? chooser.skin.chooseSkin.label : ""
                                kind: ButtonKind.Secondary
                                onClicked: SettingsView.click(name)
                            }
                            ThemedButton {
                                visible: !!(chooser.skin && chooser.skin.defaultSkin)
                                name: visible ? "skin-remove" : ""
                                label: visible ? chooser.skin.defaultSkin.label : ""
                                kind: ButtonKind.Quiet
                                onClicked: SettingsView.click("skin-remove")
                            }
                        }
                        // Two parts, the arms in use marked; a flat theme holds them on its control surface.
                        Rectangle {
                            objectName: "skin-model"
                            readonly property int pad: Kit.glass ? 0 : 2
                            width: armRow.implicitWidth + 2 * pad
                            height: armRow.implicitHeight + 2 * pad
                            color: Kit.glass ? "transparent" : Kit.colours.field
                            border.width: pad
                            border.color: Kit.glass ? "transparent" : Kit.colours.border
                            Row {
                                id: armRow
                                x: parent.pad
                                y: parent.pad
                                spacing: 2
                                Repeater {
                                    model: chooser.skin ? chooser.skin.arms : []
                                    ThemedButton {
                                        required property var modelData
                                        name: modelData.id
                                        label: modelData.label
                                        kind: modelData.primary ? ButtonKind.Primary : ButtonKind.Quiet
                                        onClicked: SettingsView.click(modelData.id)
                                    }
                                }
                            }
                        }
                        Flow {
                            width: controls.width
                            spacing: 6
                            ThemedButton {
                                name: "cape-choose"
                                label: chooser.skin ? chooser.skin.chooseCape.label : ""
                                kind: ButtonKind.Secondary
                                onClicked: SettingsView.click(name)
                            }
                            ThemedButton {
                                visible: !!(chooser.skin && chooser.skin.noCape)
                                name: visible ? "cape-remove" : ""
                                label: visible ? chooser.skin.noCape.label : ""
                                kind: ButtonKind.Quiet
                                onClicked: SettingsView.click("cape-remove")
                            }
                        }
                        SettingText {
                            objectName: "skin-message"
                            visible: text !== ""
                            width: controls.width
                            wrapMode: Text.Wrap
                            text: chooser.skin ? chooser.skin.message : ""
                            size: 12
                            color: chooser.skin && chooser.skin.error ? Kit.colours.danger
                                                                     : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.6)
                        }
                    }
                }
                SettingText {
                    width: looks.width
                    wrapMode: Text.Wrap
                    text: chooser.skin ? chooser.skin.note : ""
                    size: 12
                    lineHeight: 16
                    lineHeightMode: Text.FixedHeight
                    ink: 0.55
                }
            }
        }
        NameRows {
            visible: !Kit.glass
            carded: true
            width: names.width
            prefix: "offline-name-"
            first: part.ownName
            model: part.flatNames.slice(part.ownName)
        }
        // The flat look's row for adding a name: its own card, the field and
        // "Add" on the right of the texts.
        FlatCard {
            id: flatAddRow
            objectName: Kit.glass ? "" : "offline-add-row"
            visible: !Kit.glass
            width: names.width
            spaced: false
            Item {
                width: parent.width
                height: Math.max(addTexts.height, addControl.height)
                Column {
                    id: addTexts
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, parent.width - addControl.width - 16)
                    spacing: 2
                    SettingTitle { width: parent.width; text: (part.facts.add || {}).label || "" }
                    SettingCaption { width: parent.width; text: (part.facts.add || {}).description || "" }
                }
                Row {
                    id: addControl
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Loader {
                        id: flatField
                        active: !Kit.glass
                        sourceComponent: nameField
                    }
                    ThemedButton {
                        anchors.verticalCenter: flatField.verticalCenter
                        name: Kit.glass ? "" : "offline-add"
                        label: (part.facts.add || {}).button || ""
                        kind: ButtonKind.Secondary
                        onClicked: SettingsView.click("offline-add")
                    }
                }
            }
        }
        // The one name field, in the add row (glass) or under the rows (flat).
        Component {
            id: nameField
            LineField {
                id: field
                objectName: "offline-name"
                // Measured from the texts, not the field's own placeholder: a
                // language changed live otherwise re-enters this binding.
                readonly property string shownPlaceholder: Kit.glass ? (part.facts.chipPlaceholder || "")
                                                                     : ((part.facts.add || {}).placeholder || "")
                width: Math.max(Kit.glass ? 150 : 220, Math.ceil(nameMetrics.advanceWidth) + 2 * 12 + 8)
                TextMetrics {
                    id: nameMetrics
                    font.family: "Geist"
                    font.pixelSize: 15
                    text: field.shownPlaceholder
                }
                height: Kit.glass ? 32 : 30
                placeholder: shownPlaceholder
                onTextChanged: SettingsView.offlineNameTyped(field.text)
                Keys.onReturnPressed: SettingsView.click("offline-add")
                Connections {
                    target: SettingsView
                    function onOfflineNameAdded() { field.text = "" }
                }
            }
        }
        Connections {
            target: SettingsView
            function onPickLookFile(cape) { lookDialog.cape = cape; lookDialog.open() }
        }
        FileDialog {
            id: lookDialog
            property bool cape: false
            acceptLabel: ShellView.translated("Choose")
            onAccepted: SettingsView.lookFilePicked(cape, selectedFile)
        }
    }

    Loader {
        active: Kit.glass
        visible: active
        sourceComponent: accountCard
    }
    Component {
        id: accountCard
        Rectangle {
            objectName: "account-card"
            width: part.beside ? 360 : part.width
            // The flat look's card is the settings row's: the theme's card, 16 px in at the sides, 12 px at top and bottom.
            readonly property var flatLook: { Themed.revision; return Kit.glass ? ({}) : Themed.settingRow("", "", true, false) }
            readonly property real padX: Kit.glass ? 24 : flatLook.paddingX
            readonly property real padY: Kit.glass ? 24 : flatLook.paddingY
            height: card.implicitHeight + 2 * padY
            radius: Kit.glass ? 16 : 0
            color: Kit.glass ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.045) : "transparent"
            CardFace {
                visible: !Kit.glass
                anchors.fill: parent
                look: parent.flatLook.card || ({})
            }
            Column {
                id: card
                x: parent.padX
                y: parent.padY
                width: parent.width - 2 * parent.padX
                spacing: 8
                // The saved accounts' rows reach 16 px into the card's padding
                // (top and sides), 16 px above the mark.
                Item {
                    visible: (part.facts.accounts || []).length > 0
                    width: card.width
                    height: Math.max(0, accountRows.height - 16 + 8)
                    NameRows {
                        id: accountRows
                        objectName: "account-card-accounts"
                        x: -16
                        y: -16
                        width: card.width + 32
                        prefix: "microsoft-account-"
                        model: part.facts.accounts || []
                    }
                }
                // The glass card leads with Microsoft's mark, 20 px above the title.
                Item {
                    id: cardLogo
                    objectName: "account-card-logo"
                    visible: Kit.glass
                    width: 36
                    height: 36 + 12
                    MicrosoftMark { size: 36 }
                }
                SettingText {
                    objectName: "account-card-title"
                    width: card.width
                    wrapMode: Text.Wrap
                    text: part.facts.cardTitle || ""
                    font.family: Kit.glass ? "Bricolage Grotesque Display" : "Geist"
                    size: 22
                    weight: 600
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Kit.glass ? 27.5 : Math.ceil(22 * 1.25)
                }
                SettingText {
                    objectName: "account-card-body"
                    visible: text !== ""
                    width: card.width
                    wrapMode: Text.Wrap
                    text: part.facts.cardBody || ""
                    size: 14
                    ink: part.facts.failed ? 1 : 0.65
                    color: part.facts.failed ? Kit.colours.warning
                                             : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.65)
                }
                SettingText {
                    objectName: "account-card-code"
                    visible: text !== ""
                    text: part.facts.code || ""
                    font.family: "Geist Mono"
                    size: 20
                    weight: 600
                }
                SettingText {
                    objectName: "account-card-private-note"
                    visible: text !== ""
                    width: card.width
                    wrapMode: Text.Wrap
                    text: part.facts.privateNote || ""
                    size: 13
                    ink: 0.55
                }
                ThemedButton {
                    visible: !!part.facts.other
                    name: part.facts.other ? part.facts.other.id : ""
                    label: part.facts.other ? part.facts.other.label : ""
                    kind: ButtonKind.Quiet
                    onClicked: SettingsView.click(name)
                }
                SettingText {
                    objectName: "account-card-target"
                    visible: text !== ""
                    width: card.width
                    wrapMode: Text.Wrap
                    text: part.facts.targetLine || ""
                    size: 13
                    ink: 0.65
                }
                SettingText {
                    objectName: "account-card-keychain"
                    visible: text !== ""
                    width: card.width
                    wrapMode: Text.Wrap
                    text: part.facts.keychain || ""
                    size: 13
                    ink: 0.65
                }
                Flow {
                    width: card.width
                    spacing: 4
                    visible: (part.facts.actions || []).length > 0
                    Repeater {
                        model: part.facts.actions || []
                        ThemedButton {
                            required property var modelData
                            name: modelData.id
                            label: modelData.label
                            kind: modelData.primary ? ButtonKind.Secondary : ButtonKind.Quiet
                            onClicked: SettingsView.click(modelData.id)
                        }
                    }
                }
                ThemedButton {
                    visible: !!part.facts.signIn && !Kit.glass
                    name: part.facts.signIn && !Kit.glass ? part.facts.signIn.id : ""
                    label: part.facts.signIn ? part.facts.signIn.label : ""
                    kind: ButtonKind.Primary
                    onClicked: SettingsView.click("glass-sign-in")
                }
                // The glass look's own button: white across the card, Microsoft's
                // mark beside the label, 24 px below the text above it.
                Item {
                    visible: !!part.facts.signIn && Kit.glass
                    width: card.width
                    height: 16 + 48
                    MouseArea {
                        id: glassSignIn
                        objectName: part.facts.signIn && Kit.glass ? part.facts.signIn.id : ""
                        y: 16
                        width: parent.width
                        height: 48
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        activeFocusOnTab: true
                        opacity: containsMouse ? 0.9 : 1
                        onClicked: SettingsView.click("glass-sign-in")
                        Keys.onSpacePressed: SettingsView.click("glass-sign-in")
                        Keys.onReturnPressed: SettingsView.click("glass-sign-in")
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: "#ffffff"
                            border.width: Kit.dark ? 0 : 1
                            border.color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.15)
                        }
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: -3
                            radius: 15
                            color: "transparent"
                            border.width: 2
                            border.color: Kit.colours.text
                            visible: glassSignIn.activeFocus
                        }
                        Row {
                            anchors.centerIn: parent
                            spacing: 10
                            MicrosoftMark { size: 18; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                objectName: "glass-sign-in-label"
                                anchors.verticalCenter: parent.verticalCenter
                                text: part.facts.signIn ? part.facts.signIn.label : ""
                                font.family: "Geist"
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: "#100a1f"
                                renderType: Text.NativeRendering
                            }
                        }
                    }
                }
                SettingText {
                    objectName: "account-card-note"
                    visible: text !== ""
                    // 12 px below the glass button.
                    topPadding: Kit.glass && !!part.facts.signIn ? 4 : 0
                    width: card.width
                    wrapMode: Text.Wrap
                    text: part.facts.note || ""
                    size: 12
                    ink: 0.45
                }
            }
        }
    }
}
