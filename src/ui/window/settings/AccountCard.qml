// The Account section's Microsoft account card: the saved accounts (their
// sign-in's state, Refresh or Sign in again, Sign out), the sign-in button
// and what the sign-in is doing, its code with copy, open and cancel.
import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Rectangle {
    id: microsoftCard
    // The Account section that shows it: its facts, and whether the card stands beside the names.
    property Item section
    objectName: "account-card"
    width: section.beside ? 360 : section.width
    // The flat look's card is the settings row's: the theme's card, 16 px in at the sides, 12 px at top and bottom.
    readonly property var flatLook: { Themed.revision; return Kit.glass ? ({}) : Themed.settingRow("", "", true, false) }
    readonly property real padX: Kit.glass ? 24 : flatLook.paddingX
    readonly property real padY: Kit.glass ? 24 : flatLook.paddingY
    height: card.implicitHeight + 2 * padY
    radius: Kit.glass ? 16 : 0
    color: Kit.glass ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.045) : "transparent"
    // The flat card is a settings card: the settings cards' hover, its fill
    // giving way to the tint under the pointer and its title in full ink.
    readonly property var hoverStyle: PageStyle.settings.card.hover
    readonly property bool lit: !Kit.glass && pointer.hovered
    HoverHandler {
        id: pointer
        enabled: !Kit.glass
    }
    CardFace {
        id: face
        visible: !Kit.glass
        anchors.fill: parent
        look: {
            const own = parent.flatLook.card || ({})
            return parent.lit ? Object.assign({}, own, { fill: "transparent" }) : own
        }
    }
    Rectangle {
        objectName: Kit.glass ? "" : "account-card-tint"
        visible: !Kit.glass
        x: face.edge
        y: face.edge
        width: parent.width - 2 * face.edge
        height: parent.height - 2 * face.edge
        color: parent.lit ? parent.hoverStyle.background : "transparent"
    }
    Column {
        id: card
        x: parent.padX
        y: parent.padY
        width: parent.width - 2 * parent.padX
        spacing: 8
        // The saved accounts' rows reach 16 px into the card's padding
        // (top and sides), 16 px above the mark.
        // A flat theme's rows are cards of their own, above this one.
        Item {
            visible: Kit.glass && (section.facts.accounts || []).length > 0
            width: card.width
            height: Math.max(0, accountRows.height - 16 + 8)
            NameRows {
                id: accountRows
                objectName: "account-card-accounts"
                x: -16
                y: -16
                width: card.width + 32
                prefix: "microsoft-account-"
                faces: true
                model: Kit.glass ? (section.facts.accounts || []) : []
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
            text: section.facts.cardTitle || ""
            color: microsoftCard.lit ? microsoftCard.hoverStyle.text : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
            font.family: Kit.glass ? "Bricolage Grotesque Display" : "Geist"
            size: 22
            weight: 600
            lineHeightMode: Text.FixedHeight
            lineHeight: Kit.glass ? 27.5 : Math.ceil(22 * 1.25)
        }
        // The body: its one text, or while the code waits the caption, the
        // code, the private-window note and the other account's button 6 px apart.
        Column {
            width: card.width
            spacing: 6
            SettingText {
                objectName: "account-card-body"
                // The glass card, nobody saved and nothing running, has its button for a word.
                visible: text !== "" && !(Kit.glass && section.facts.intro)
                width: card.width
                wrapMode: Text.Wrap
                text: section.facts.cardBody || ""
                size: 14
                ink: section.facts.failed ? 1 : 0.65
                color: section.facts.failed ? Kit.colours.danger
                                         : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.65)
            }
            SettingText {
                objectName: "account-card-code"
                // The type scale's "heading", set in the mono family.
                readonly property var style: FlatPagesView.typeStyle("heading", "")
                visible: text !== ""
                text: section.facts.code || ""
                font.family: "Geist Mono"
                size: style.size
                weight: style.weight || 400
                lineHeightMode: Text.FixedHeight
                lineHeight: style.lineHeight
            }
            SettingText {
                objectName: "account-card-private-note"
                visible: text !== ""
                width: card.width
                wrapMode: Text.Wrap
                text: section.facts.privateNote || ""
                size: 13
                ink: 0.55
            }
            ThemedButton {
                visible: !!section.facts.other
                name: section.facts.other ? section.facts.other.id : ""
                label: section.facts.other ? section.facts.other.label : ""
                kind: ButtonKind.Quiet
                onClicked: SettingsView.click(name)
            }
        }
        SettingText {
            objectName: "account-card-target"
            visible: text !== ""
            width: card.width
            wrapMode: Text.Wrap
            text: section.facts.targetLine || ""
            size: 13
            ink: 0.65
        }
        SettingText {
            objectName: "account-card-keychain"
            visible: text !== ""
            width: card.width
            wrapMode: Text.Wrap
            text: section.facts.keychain || ""
            size: 13
            ink: 0.65
        }
        Flow {
            width: card.width
            spacing: 4
            visible: (section.facts.actions || []).length > 0
            Repeater {
                model: section.facts.actions || []
                ThemedButton {
                    required property var modelData
                    name: modelData.id
                    label: modelData.label
                    kind: modelData.primary ? ButtonKind.Secondary : ButtonKind.Quiet
                    faceName: modelData.id + "-face"
                    onClicked: SettingsView.click(modelData.id, modelData.key || "")
                }
            }
        }
        // The flat card's button is Microsoft's own.
        MicrosoftButton {
            visible: !!section.facts.signIn && !Kit.glass
            button: section.facts.signIn && !Kit.glass ? section.facts.signIn : null
        }
        // The glass look's own button: white across the card, Microsoft's
        // mark beside the label, 24 px below the text above it.
        Item {
            visible: !!section.facts.signIn && Kit.glass
            width: card.width
            height: 16 + 48
            MouseArea {
                id: glassSignIn
                objectName: section.facts.signIn && Kit.glass ? "glass-sign-in" : ""
                y: 16
                width: parent.width
                height: 48
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                activeFocusOnTab: true
                opacity: containsMouse ? PageStyle.settings.signIn.hover.opacity : 1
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
                        text: section.facts.signIn ? section.facts.signIn.label : ""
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
            topPadding: Kit.glass && !!section.facts.signIn ? 4 : 0
            width: card.width
            wrapMode: Text.Wrap
            text: section.facts.note || ""
            size: 12
            ink: 0.45
        }
    }
}
