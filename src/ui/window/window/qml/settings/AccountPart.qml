// The Account section: the offline names with Play as and Forget, the game's
// own name with New name, the field that adds a name, and the Microsoft
// account card with the saved accounts (their sign-in's state, Refresh or
// Sign in again, Sign out), the sign-in button and what the sign-in is doing,
// its code with copy, open and cancel. In the glass look from 1280 px the
// card stands beside the names.
import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../kit"

Grid {
    id: part
    readonly property var facts: settingsPage.account
    readonly property bool beside: Kit.glass && Window.width >= 1280
    width: parent ? parent.width : 0
    columns: beside ? 2 : 1
    columnSpacing: 8
    rowSpacing: 16

    component NameRows: Column {
        id: rows
        property var model: []
        property string prefix: ""
        spacing: 4
        Repeater {
            model: rows.model
            Item {
                id: row
                required property var modelData
                required property int index
                width: rows.width
                height: Math.max(44, texts.implicitHeight + 12)
                Column {
                    id: texts
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - buttons.width - 16
                    spacing: 2
                    SettingText { objectName: rows.prefix + row.index; text: row.modelData.title; weight: 500 }
                    SettingText {
                        objectName: rows.prefix + row.index + "-text"
                        text: row.modelData.description
                        size: 13
                        ink: 0.6
                    }
                    SettingText {
                        objectName: rows.prefix + row.index + "-state"
                        visible: text !== ""
                        text: row.modelData.state || ""
                        size: 13
                        color: [Kit.colours.success, Kit.colours.warning, Kit.colours.danger,
                                Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.55)][row.modelData.tone || 0]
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
                            kind: modelData.primary ? 1 : 2
                            enabled: modelData.enabled !== false
                            opacity: enabled ? 1 : 0.5
                            onClicked: if (enabled) settingsPage.click(modelData.id)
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
                    pixels: whoPlays.who.head ? (shell.heads[whoPlays.who.head] || "") : ""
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
        NameRows { width: names.width; prefix: "offline-name-"; model: part.facts.names || [] }
        // The skin chooser of the name whose Skin… is open.
        Rectangle {
            id: chooser
            readonly property var skin: part.facts.skin || null
            objectName: "skin-chooser"
            visible: skin !== null
            width: names.width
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
                                kind: 1
                                onClicked: settingsPage.click(name)
                            }
                            ThemedButton {
                                visible: !!(chooser.skin && chooser.skin.defaultSkin)
                                name: visible ? "skin-remove" : ""
                                label: visible ? chooser.skin.defaultSkin.label : ""
                                kind: 2
                                onClicked: settingsPage.click("skin-remove")
                            }
                        }
                        Row {
                            objectName: "skin-model"
                            spacing: 2
                            Repeater {
                                model: chooser.skin ? chooser.skin.arms : []
                                ThemedButton {
                                    required property var modelData
                                    name: modelData.id
                                    label: modelData.label
                                    kind: modelData.primary ? 0 : 2
                                    onClicked: settingsPage.click(modelData.id)
                                }
                            }
                        }
                        Flow {
                            width: controls.width
                            spacing: 6
                            ThemedButton {
                                name: "cape-choose"
                                label: chooser.skin ? chooser.skin.chooseCape.label : ""
                                kind: 1
                                onClicked: settingsPage.click(name)
                            }
                            ThemedButton {
                                visible: !!(chooser.skin && chooser.skin.noCape)
                                name: visible ? "cape-remove" : ""
                                label: visible ? chooser.skin.noCape.label : ""
                                kind: 2
                                onClicked: settingsPage.click("cape-remove")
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
        SettingText { text: (part.facts.add || {}).label || ""; weight: 500 }
        SettingText {
            width: names.width
            wrapMode: Text.Wrap
            text: (part.facts.add || {}).description || ""
            size: 13
            ink: 0.6
        }
        Row {
            spacing: 8
            LineField {
                id: field
                objectName: "offline-name"
                width: 220
                height: Kit.glass ? 40 : 30
                placeholder: (part.facts.add || {}).placeholder || ""
                onTextChanged: settingsPage.offlineNameTyped(field.text)
                Keys.onReturnPressed: settingsPage.click("offline-add")
            }
            ThemedButton {
                anchors.verticalCenter: field.verticalCenter
                name: "offline-add"
                label: (part.facts.add || {}).button || ""
                kind: 1
                onClicked: settingsPage.click("offline-add")
            }
        }
        Connections {
            target: settingsPage
            function onOfflineNameAdded() { field.text = "" }
            function onPickLookFile(cape) { lookDialog.cape = cape; lookDialog.open() }
        }
        FileDialog {
            id: lookDialog
            property bool cape: false
            acceptLabel: shell.translated("Choose")
            onAccepted: settingsPage.lookFilePicked(cape, selectedFile)
        }
    }

    Rectangle {
        objectName: "account-card"
        width: part.beside ? 360 : part.width
        height: card.implicitHeight + 48
        radius: 16
        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.045)
        Column {
            id: card
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 8
            NameRows { width: card.width; prefix: "microsoft-account-"; model: part.facts.accounts || [] }
            SettingText {
                objectName: "account-card-title"
                width: card.width
                wrapMode: Text.Wrap
                text: part.facts.cardTitle || ""
                font.family: Kit.glass ? "Bricolage Grotesque" : "Geist"
                size: 22
                weight: 600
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
                kind: 2
                onClicked: settingsPage.click(name)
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
                        kind: modelData.primary ? 1 : 2
                        onClicked: settingsPage.click(modelData.id)
                    }
                }
            }
            ThemedButton {
                visible: !!part.facts.signIn
                name: part.facts.signIn ? part.facts.signIn.id : ""
                label: part.facts.signIn ? part.facts.signIn.label : ""
                kind: 0
                onClicked: settingsPage.click("glass-sign-in")
            }
            SettingText {
                objectName: "account-card-note"
                visible: text !== ""
                width: card.width
                wrapMode: Text.Wrap
                text: part.facts.note || ""
                size: 12
                ink: 0.45
            }
        }
    }
}
