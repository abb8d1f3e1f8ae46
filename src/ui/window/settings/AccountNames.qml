// The Account section's names: who plays, the offline names with Play as and
// Forget, the skin chooser, the game's own name with New name, and the field
// that adds a name.
import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: names
    // The Account section that shows it: its facts, and whether the card stands beside.
    property Item section
    width: section.beside ? Math.max(280, section.width - 360 - section.columnSpacing) : section.width
    spacing: 8
    // Who plays: a Microsoft account by its face, anyone else by the placeholder.
    Row {
        id: whoPlays
        readonly property var who: section.facts.who || {}
        objectName: "who-plays"
        visible: Kit.glass
        height: visible ? 80 : 0
        spacing: 20
        Rectangle {
            objectName: "who-plays-box"
            width: 80
            height: 80
            radius: 20
            clip: true
            color: Kit.colours.control
            PlayerHead {
                id: whoHead
                objectName: "who-plays-head"
                anchors.fill: parent
                radius: 20
                visible: shown
                pixels: whoPlays.who.head ? (ShellView.heads[whoPlays.who.head] || "") : ""
                player: whoPlays.who.head || ""
            }
            Icon {
                objectName: "who-plays-placeholder"
                anchors.centerIn: parent
                visible: !whoHead.visible
                width: 48
                height: 48
                source: "icons/user.svg"
                color: Kit.colours.text_muted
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
                // One 32 px line: Qt keeps a last line at the font's own, taller height.
                height: 32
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
        visible: !Kit.glass && section.ownName > 0
        width: names.width
        prefix: "offline-name-"
        model: section.flatNames.slice(0, section.ownName)
    }
    // The glass look: the names as chips, the game's own name last, then the add row.
    SettingText {
        objectName: "offline-chips-title"
        visible: Kit.glass
        // 20 px under the header, the column's 8 px among them.
        topPadding: 12
        text: section.facts.chipsTitle || ""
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
            model: Kit.glass ? (section.facts.chips || []) : []
            Rectangle {
                id: chip
                required property var modelData
                objectName: modelData.id
                // The chip's text, as the tests and the facts read it.
                property string text: modelData.name
                height: 44
                width: chipRow.implicitWidth + 12
                radius: 12
                color: !modelData.plays && chipArea.containsMouse
                       ? PageStyle.settings.accountChip.hover.background
                       : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, modelData.plays ? 0.14 : 0.05)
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
                        objectName: chip.modelData.id + "-box"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30
                        height: 30
                        radius: 8
                        clip: true
                        color: Kit.colours.control
                        // Chips keep the placeholder, whatever face the header shows.
                        Icon {
                            objectName: chip.modelData.id + "-placeholder"
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            source: "icons/user.svg"
                            color: Kit.colours.text_muted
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
                        color: (section.facts.chipTicks || [Kit.colours.accent_text, Kit.colours.accent_text])[Kit.dark ? 1 : 0]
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
                        const b = Widgets.button(Kit.glass ? "offline-add" : "", "", (section.facts.add || {}).button || "", 32);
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
        // 10 px under the chips, and an open chooser 12 px under it, the column's 8 px among them.
        topPadding: 2
        bottomPadding: chooser.visible ? 4 : 0
        wrapMode: Text.Wrap
        text: section.facts.chipsHint || ""
        size: 13
        ink: 0.5
        lineHeight: 19.5
        lineHeightMode: Text.FixedHeight
    }
    // The skin chooser of the name whose Skin… is open.
    BlockCard {
        id: chooser
        readonly property var skin: section.facts.skin || null
        objectName: "skin-chooser"
        visible: skin !== null
        // A flat theme sets it in under the names' rows.
        x: Kit.glass ? 0 : 40
        width: names.width - x
        height: visible ? looks.implicitHeight + 24 : 0
        Column {
            id: looks
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 12
            // The controls take the width left beside the two previews; where
            // their widest part does not fit there (the glass names column
            // beside the account card), they go under the previews instead.
            Flow {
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
                        color: Kit.colours.control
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
                            color: Kit.colours.text_muted
                        }
                    }
                }
                Column {
                    id: controls
                    readonly property real beside: looks.width - 120 - 84 - 2 * 16
                    readonly property real widest: Math.max(skinChoose.width, capeChoose.width,
                                                            Kit.glass ? glassArms.width : flatArms.width)
                    width: beside >= widest ? beside : looks.width
                    spacing: 10
                    KitText {
                        objectName: "skin-label"
                        block: { Widgets.revision; return Widgets.microLabel(chooser.skin ? chooser.skin.label : "") }
                        color: Kit.colours.text_muted
                        renderType: Text.NativeRendering
                    }
                    Flow {
                        width: controls.width
                        spacing: 6
                        ThemedButton {
                            id: skinChoose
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
                    // The glass look's is the kit's segmented control.
                    OptionStrip {
                        id: glassArms
                        visible: Kit.glass
                        readonly property var arms: chooser.skin ? chooser.skin.arms : []
                        widget: {
                            Themed.revision
                            if (!Kit.glass) return ({})
                            const chosen = arms.find(a => a.primary)
                            return Themed.strip("skin-model", arms.map(a => ({ value: a.id, label: a.label })),
                                                chosen ? chosen.id : "")
                        }
                        onChosen: (position) => SettingsView.click(arms[position].id)
                    }
                    Rectangle {
                        id: flatArms
                        objectName: Kit.glass ? "" : "skin-model"
                        visible: !Kit.glass
                        readonly property int pad: Kit.glass ? 0 : 2
                        width: armRow.implicitWidth + 2 * pad
                        height: armRow.implicitHeight + 2 * pad
                        color: Kit.glass ? "transparent" : Kit.colours.control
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
                            id: capeChoose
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
                        color: chooser.skin && chooser.skin.error ? Kit.colours.danger : Kit.colours.text_muted
                    }
                }
            }
            SettingText {
                objectName: "skin-note"
                width: looks.width
                wrapMode: Text.Wrap
                text: chooser.skin ? chooser.skin.note : ""
                size: 12
                lineHeight: 16
                lineHeightMode: Text.FixedHeight
                color: Kit.colours.text_muted
            }
        }
    }
    NameRows {
        visible: !Kit.glass
        width: names.width
        prefix: "offline-name-"
        first: section.ownName
        model: section.flatNames.slice(section.ownName)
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
                SettingTitle { width: parent.width; text: (section.facts.add || {}).label || "" }
                SettingCaption { width: parent.width; text: (section.facts.add || {}).description || "" }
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
                    label: (section.facts.add || {}).button || ""
                    kind: ButtonKind.Secondary
                    onClicked: SettingsView.click("offline-add")
                }
            }
        }
    }
    // Both looks: which player a Java Edition instance plays as, once an account is saved.
    SettingText {
        objectName: "offline-java-note"
        visible: text !== ""
        width: names.width
        topPadding: Kit.glass ? 6 : 0
        wrapMode: Text.Wrap
        text: section.facts.javaNote || ""
        size: 13
        ink: 0.5
        lineHeight: 19.5
        lineHeightMode: Text.FixedHeight
    }
    // The one name field, in the add row (glass) or under the rows (flat).
    Component {
        id: nameField
        LineField {
            id: field
            objectName: "field-OfflineName"
            fieldId: FieldId.OfflineName
            // Measured from the texts, not the field's own placeholder: a
            // language changed live otherwise re-enters this binding.
            readonly property string shownPlaceholder: Kit.glass ? (section.facts.chipPlaceholder || "")
                                                                 : ((section.facts.add || {}).placeholder || "")
            width: Math.max(Kit.glass ? 150 : 220, Math.ceil(nameMetrics.advanceWidth) + 2 * 12 + 8)
            TextMetrics {
                id: nameMetrics
                font.family: "Geist"
                font.pixelSize: 15
                text: field.shownPlaceholder
            }
            // The glass add row draws the frame it fills; the flat field is the look's one frame.
            height: Kit.glass ? 44 : 36
            placeholder: shownPlaceholder
            onTextChanged: SettingsView.offlineNameTyped(field.text)
            onSubmitted: SettingsView.click("offline-add")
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
