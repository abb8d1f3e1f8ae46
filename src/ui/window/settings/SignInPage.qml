// The full-window sign-in page of the "sign-in" start mode, over everything
// once the splash and the data-collection question are gone: what the account
// is for, the code panel (or the step, or the failure) with its buttons, the
// Microsoft button and "Not now". Nothing beneath takes a press meanwhile.
// Everything it shows comes from `SettingsView.signInPage`.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Item {
    id: signInLayer
    objectName: "sign-in-page"
    readonly property var page: SettingsView.signInPage
    anchors.fill: parent
    visible: !!page.shown && !SplashView.shown && !ConsentView.shown

    function ink(share) { return Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, share) }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }
    GlassLayer {
        anchors.fill: parent
        visible: Kit.glass
        kind: GlassLayer.Strong
        radius: 0
    }
    Rectangle {
        objectName: "sign-in-scrim"
        anchors.fill: parent
        color: Kit.glass ? Qt.rgba(7 / 255, 5 / 255, 15 / 255, Kit.dark ? 0.5 : 0.2)
                         : Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 0.8)
    }
    Connections {
        target: SettingsView
        function onSignInPageCopy(text) { Kit.copyText(text) }
    }

    // A button of the page: glass buttons in the glass look, the flat kit's large ones otherwise.
    component PageButton: ThemedButton {
        property var button: null
        property int flatKind: ButtonKind.Quiet
        visible: !!button
        name: button ? button.id : ""
        label: button ? button.label : ""
        kind: button && button.primary ? ButtonKind.Primary : flatKind
        height: Kit.glass ? 32 : implicitHeight
        onClicked: SettingsView.click(name)
    }

    Loader {
        anchors.fill: parent
        active: signInLayer.visible
        sourceComponent: Item {
            Item {
                id: card
                objectName: "owner-card"
                anchors.centerIn: parent
                width: Math.min(520, signInLayer.width - 64)
                height: Math.min(column.implicitHeight + 64, signInLayer.height - 48)

                DialogSurface {
                    anchors.fill: parent
                    visible: Kit.glass
                    radius: 28
                }
                Rectangle {
                    anchors.fill: parent
                    visible: !Kit.glass
                    color: Kit.colours.card
                    border.width: 1
                    border.color: Kit.colours.border
                }
                Flickable {
                    anchors.fill: parent
                    anchors.margins: 32
                    contentHeight: column.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    Column {
                        id: column
                        width: parent.width
                        spacing: 8

                        SettingText {
                            objectName: "owner-caption"
                            text: signInLayer.page.caption || ""
                            size: 13
                            weight: 500
                            ink: 0.55
                        }
                        SettingText {
                            objectName: "owner-title"
                            width: column.width
                            wrapMode: Text.Wrap
                            text: signInLayer.page.title || ""
                            font.family: Kit.glass ? "Bricolage Grotesque Display" : "Geist"
                            size: Kit.glass ? 35 : 24
                            weight: 600
                        }
                        Repeater {
                            model: signInLayer.page.lines || []
                            SettingText {
                                required property var modelData
                                required property int index
                                objectName: "owner-line-" + index
                                width: column.width
                                wrapMode: Text.Wrap
                                text: modelData
                                ink: index === 0 ? 0.7 : 0.55
                            }
                        }
                        Item { width: 1; height: 12 }

                        // A step or a failure.
                        Rectangle {
                            objectName: "owner-panel"
                            visible: signInLayer.page.panel === "progress" || signInLayer.page.panel === "failure"
                            width: column.width
                            height: visible ? panelText.implicitHeight + 36 : 0
                            radius: Kit.glass ? 14 : 0
                            color: signInLayer.ink(0.045)
                            border.width: Kit.glass ? 0 : 1
                            border.color: Kit.colours.border
                            SettingText {
                                id: panelText
                                objectName: "owner-panel-text"
                                x: 18
                                y: 18
                                width: parent.width - 36
                                wrapMode: Text.Wrap
                                text: signInLayer.page.text || ""
                                color: signInLayer.page.panel === "failure" ? (Kit.glass ? "#ff8a8a" : Kit.colours.danger)
                                                                      : signInLayer.ink(0.85)
                            }
                        }

                        // The code, to enter at the link.
                        Rectangle {
                            objectName: "owner-code-panel"
                            visible: signInLayer.page.panel === "code"
                            width: column.width
                            height: visible ? codeColumn.implicitHeight + 36 : 0
                            radius: Kit.glass ? 14 : 0
                            color: signInLayer.ink(0.045)
                            border.width: Kit.glass ? 0 : 1
                            border.color: Kit.colours.border
                            Column {
                                id: codeColumn
                                x: 18
                                y: 18
                                width: parent.width - 36
                                spacing: 10
                                SettingText {
                                    objectName: "owner-code-caption"
                                    width: codeColumn.width
                                    wrapMode: Text.Wrap
                                    text: signInLayer.page.codeCaption || ""
                                    size: 13
                                    ink: 0.6
                                }
                                SettingText {
                                    objectName: "owner-code"
                                    text: signInLayer.page.code || ""
                                    font.family: "Geist Mono"
                                    size: 38
                                    weight: 600
                                }
                                SettingText {
                                    objectName: "owner-private-note"
                                    visible: text !== ""
                                    width: codeColumn.width
                                    wrapMode: Text.Wrap
                                    text: signInLayer.page.privateNote || ""
                                    size: 13
                                    ink: 0.55
                                }
                                Flow {
                                    width: codeColumn.width
                                    spacing: 6
                                    Repeater {
                                        model: signInLayer.page.codeButtons || []
                                        PageButton {
                                            required property var modelData
                                            required property int index
                                            button: modelData
                                            // Glass buttons all; in the flat look "Copy code" stands out from the quiet two.
                                            flatKind: Kit.glass || index === 0 ? ButtonKind.Secondary : ButtonKind.Quiet
                                            height: Kit.glass ? (index === 0 ? 36 : 32) : implicitHeight
                                        }
                                    }
                                }
                                PageButton {
                                    button: signInLayer.page.open || null
                                    height: Kit.glass ? 44 : implicitHeight
                                }
                            }
                        }

                        MicrosoftButton {
                            visible: !!signInLayer.page.signIn
                            button: signInLayer.page.signIn || null
                        }
                        SettingText {
                            objectName: "owner-waiting-note"
                            visible: text !== ""
                            topPadding: 4
                            width: column.width
                            wrapMode: Text.Wrap
                            text: signInLayer.page.waitingNote || ""
                            size: 13
                            ink: 0.55
                        }
                        PageButton {
                            button: signInLayer.page.notNow || null
                            height: Kit.glass ? 44 : implicitHeight
                        }
                    }
                }
            }
        }
    }
}
