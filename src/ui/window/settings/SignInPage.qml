// The full-window sign-in page of the "sign-in" start mode, over everything
// once the splash and the data-collection question are gone: what the account
// is for, the code panel (or the step, or the failure) with its buttons, the
// Microsoft button and "Not now". Nothing beneath takes a press or a key
// meanwhile: Tab goes round the card's buttons.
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

    // A text of the card: the glass look's own sizes, or in the flat look one
    // of the type styles the page brings ("night-caption", "night-title", "night-ui").
    component CardText: SettingText {
        property string nightStyle: ""
        readonly property var night: Kit.glass || nightStyle === "" ? null : (signInLayer.page.styles || {})[nightStyle] || null
        font.family: night ? "Bricolage Grotesque" : "Geist"
        font.pixelSize: night ? night.size : size
        font.weight: night ? night.weight : weight
        font.letterSpacing: night ? night.letterSpacing : 0
        lineHeightMode: night ? Text.FixedHeight : Text.ProportionalHeight
        lineHeight: night ? night.lineHeight : 1
        // The flat look's texts are the palette's own colours, not the glass inks.
        color: !night ? Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, ink)
             : ink >= 1 ? Kit.colours.text : ink >= 0.7 ? Kit.colours.text_secondary : Kit.colours.text_muted
    }

    // Whether `item` lies inside `outer`.
    function holds(item, outer) {
        for (let up = item; up; up = up.parent)
            if (up === outer) return true;
        return false;
    }
    // Tab and Shift+Tab from `from`: the next of the card's buttons in the
    // window's own order, round from the last to the first.
    function tabFrom(from, event) {
        const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier);
        let card = from;
        while (card && card.objectName !== "owner-card") card = card.parent;
        if (!card) card = from.children.length ? from.children[0] : null;
        event.accepted = true;
        if (!card) return;
        let next = from.nextItemInFocusChain(forward);
        for (let i = 0; next && next !== from && !holds(next, card) && i < 1000; ++i)
            next = next.nextItemInFocusChain(forward);
        if (next && holds(next, card)) next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
    }

    // A button of the page: glass buttons in the glass look, the flat kit's large ones otherwise.
    component PageButton: ThemedButton {
        id: pageButton
        property var button: null
        property int flatKind: ButtonKind.Quiet
        visible: !!button
        name: button ? button.id : ""
        label: button ? button.label : ""
        kind: button && button.primary ? ButtonKind.Primary : flatKind
        height: Kit.glass ? 32 : implicitHeight
        onClicked: SettingsView.click(name)
        // Before the window's own Tab, which would walk on to the page beneath.
        Keys.onTabPressed: (event) => signInLayer.tabFrom(pageButton, event)
        Keys.onBacktabPressed: (event) => signInLayer.tabFrom(pageButton, event)
    }

    Loader {
        anchors.fill: parent
        active: signInLayer.visible
        focus: true
        sourceComponent: FocusScope {
            id: keys
            focus: true
            // The keys start in the card, and come back to it should anything beneath take them.
            Component.onCompleted: forceActiveFocus()
            Connections {
                target: keys.Window.window
                function onActiveFocusItemChanged() {
                    const now = keys.Window.window ? keys.Window.window.activeFocusItem : null;
                    if (signInLayer.visible && !signInLayer.holds(now, signInLayer)) keys.forceActiveFocus();
                }
            }
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) signInLayer.tabFrom(keys, event);
                // Nothing of the page beneath acts on a key while the card is up.
                event.accepted = true;
            }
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
                // The flat card: the kit's plate two steps deep, in the card's fill with the controls' edge.
                Plate {
                    objectName: "owner-card-plate"
                    anchors.fill: parent
                    visible: !Kit.glass
                    depth: 2
                    fill: Kit.colours.card
                    edge: Kit.colours.border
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

                        CardText {
                            objectName: "owner-caption"
                            text: signInLayer.page.caption || ""
                            nightStyle: "night-caption"
                            size: 13
                            weight: 500
                            ink: 0.55
                        }
                        CardText {
                            objectName: "owner-title"
                            width: column.width
                            wrapMode: Text.Wrap
                            text: signInLayer.page.title || ""
                            nightStyle: "night-title"
                            font.family: night ? "Bricolage Grotesque" : "Bricolage Grotesque Display"
                            size: 35
                            weight: 600
                        }
                        Repeater {
                            model: signInLayer.page.lines || []
                            CardText {
                                required property var modelData
                                required property int index
                                objectName: "owner-line-" + index
                                nightStyle: "night-ui"
                                width: column.width
                                wrapMode: Text.Wrap
                                text: modelData
                                ink: index === 0 ? 0.7 : 0.55
                            }
                        }
                        // The glass panels stand 20 px under the lines (this and the column's two 8 px
                        // gaps); the flat card keeps its column's 8 px.
                        Item { visible: Kit.glass; width: 1; height: 4 }

                        // A step or a failure.
                        Rectangle {
                            objectName: "owner-panel"
                            visible: signInLayer.page.panel === "progress" || signInLayer.page.panel === "failure"
                            width: column.width
                            height: visible ? panelText.implicitHeight + 36 : 0
                            radius: Kit.glass ? 14 : 0
                            color: Kit.glass ? signInLayer.ink(0.045) : Kit.colours.surface
                            border.width: Kit.glass ? 0 : 1
                            border.color: Kit.colours.border
                            CardText {
                                id: panelText
                                objectName: "owner-panel-text"
                                nightStyle: "night-ui"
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
                            color: Kit.glass ? signInLayer.ink(0.045) : Kit.colours.surface
                            border.width: Kit.glass ? 0 : 1
                            border.color: Kit.colours.border
                            Column {
                                id: codeColumn
                                x: 18
                                y: 18
                                width: parent.width - 36
                                spacing: 10
                                CardText {
                                    objectName: "owner-code-caption"
                                    nightStyle: "night-caption"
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
                                // "Copy code" first, then the note, then the other buttons.
                                PageButton {
                                    button: (signInLayer.page.codeButtons || [])[0] || null
                                    flatKind: ButtonKind.Secondary
                                    height: Kit.glass ? 36 : implicitHeight
                                }
                                CardText {
                                    objectName: "owner-private-note"
                                    nightStyle: "night-caption"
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
                                        model: (signInLayer.page.codeButtons || []).slice(1)
                                        // Glass buttons both; quiet ones in the flat look.
                                        PageButton {
                                            required property var modelData
                                            button: modelData
                                            flatKind: Kit.glass ? ButtonKind.Secondary : ButtonKind.Quiet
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
                            id: microsoftButton
                            Keys.onTabPressed: (event) => signInLayer.tabFrom(microsoftButton, event)
                            Keys.onBacktabPressed: (event) => signInLayer.tabFrom(microsoftButton, event)
                            visible: !!signInLayer.page.signIn
                            button: signInLayer.page.signIn || null
                        }
                        CardText {
                            objectName: "owner-waiting-note"
                            nightStyle: "night-caption"
                            visible: text !== ""
                            topPadding: Kit.glass ? 4 : 0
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
