// The partner's server-hosting card of the side list, tall or compact: the
// "PARTNER" label over the partner's own dark body, and the "HIDE" pill on the
// label's line once it was offered long enough. The body keeps the partner's
// colours whatever the palette; a click anywhere opens the partner's page.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: container
    property bool compact: false
    property bool hideShown: false
    property string name: "partner-side"
    signal opened()
    signal hidden()

    // The tall layout's height at this width, so the side list can tell
    // whether it has room for it before drawing it.
    readonly property real tallHeight: label.implicitHeight + 8 + 11 + art.height - 25 + tallText.implicitHeight + 16
    readonly property real compactHeight: label.implicitHeight + 8 + compactBody.height

    readonly property color highlight: "#5DD4FB"
    readonly property color lightText: "#F1F5F9"
    readonly property color mutedText: "#9AA6B2"

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }
    // "Your Minecraft server, {online}." with the online words in the
    // partner's highlight; a translation without the place gets them at its end.
    function sentence() {
        const whole = ShellView.translated("Your Minecraft server, {online}.");
        const online = "<font color=\"" + highlight + "\">" + escaped(ShellView.translated("24/7 online")) + "</font>";
        const at = whole.indexOf("{online}");
        if (at < 0) return escaped(whole) + online;
        return escaped(whole.slice(0, at)) + online + escaped(whole.slice(at + 8));
    }

    width: 228
    height: card.height

    // The partner's name where its wordmark stands, in the partner's light text.
    component PartnerName: Text {
        property real size: 16
        width: parent.width
        // A long name shrinks to its line rather than lose its end.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        text: (ShellView.partnerCard || ({})).name || ""
        font.family: "Geist"
        font.pixelSize: size
        font.weight: Font.Bold
        lineHeightMode: Text.FixedHeight
        lineHeight: size
        color: container.lightText
        renderType: Text.NativeRendering
    }

    MouseArea {
        id: card
        objectName: container.name
        width: parent.width
        height: column.height
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        activeFocusOnTab: true
        onClicked: container.opened()
        Keys.onSpacePressed: container.opened()
        Keys.onReturnPressed: container.opened()
        Keys.onEnterPressed: container.opened()
        ShellFocus { objectName: container.name + "-focus"; radius: Kit.glass ? 10 : 0 }

        Column {
            id: column
            width: parent.width
            spacing: 8
            Text {
                id: label
                objectName: container.name + "-label"
                text: ShellView.translated("PARTNER")
                font.family: "Geist"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
                color: card.containsMouse ? PageStyle.partner.label.groupHover.text : Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
            Item {
                id: body
                objectName: container.name + (container.compact ? "-compact" : "-tall")
                width: parent.width
                height: container.compact ? compactBody.height : 11 + art.height - 25 + tallText.implicitHeight + 16
                transform: Translate { y: card.containsMouse ? PageStyle.partner.body.groupHover.top : 0 }
                Rectangle {
                    y: container.compact ? 0 : 11
                    width: parent.width
                    height: parent.height - y
                    radius: Kit.glass ? 10 : 0
                    color: "#0B0D12"
                }

                // Tall: the picture over the body's top edge, the text over its foot.
                Image {
                    id: art
                    visible: !container.compact
                    width: parent.width
                    height: width * 364 / 456
                    source: "qrc:/partner/partner-art.webp"
                    smooth: true
                }
                Column {
                    id: tallText
                    visible: !container.compact
                    x: 16
                    y: 11 + art.height - 25
                    width: parent.width - 32
                    PartnerName { objectName: container.name + "-name"; size: 16 }
                    Item { width: 1; height: 12 }
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        textFormat: Text.StyledText
                        text: container.sentence()
                        font.family: "Geist"
                        font.pixelSize: 19
                        font.weight: Font.DemiBold
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 23
                        color: container.lightText
                        renderType: Text.NativeRendering
                    }
                    Item { width: 1; height: 6 }
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: ShellView.translated("Ready in under a minute")
                        font.family: "Geist"
                        font.pixelSize: 13
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 18
                        color: container.mutedText
                        renderType: Text.NativeRendering
                    }
                    Item { width: 1; height: 16 }
                    // No click of its own: the card's click serves.
                    Rectangle {
                        objectName: container.name + "-button"
                        width: parent.width
                        height: 36
                        radius: Kit.glass ? 8 : 0
                        color: card.containsMouse ? PageStyle.partner.button.groupHover.background : container.highlight
                        Text {
                            anchors.centerIn: parent
                            text: ShellView.translated("Get my server")
                            font.family: "Geist"
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: "#062330"
                            renderType: Text.NativeRendering
                        }
                    }
                    Item { width: 1; height: 8 }
                    PartnerChip { width: parent.width; height: 30; size: 12 }
                }

                // Compact: the wordmark and sentence beside a small picture, the code below.
                Item {
                    id: compactBody
                    visible: container.compact
                    width: parent.width
                    height: compactRow.height + 6 + 26 + 12
                    Item {
                        id: compactRow
                        width: parent.width
                        height: Math.max(compactText.height, compactArt.height)
                        Column {
                            id: compactText
                            x: 12
                            // Aligned to the row's foot, with its 12 px inset above.
                            y: compactRow.height - height
                            topPadding: 12
                            width: parent.width - 12 - compactArt.width
                            spacing: 8
                            PartnerName { objectName: container.name + "-name"; size: 13 }
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                textFormat: Text.StyledText
                                text: container.sentence()
                                font.family: "Geist"
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 19
                                color: container.lightText
                                renderType: Text.NativeRendering
                            }
                        }
                        Image {
                            id: compactArt
                            anchors.right: parent.right
                            y: compactRow.height - height
                            width: 104
                            height: 83.02
                            source: "qrc:/partner/partner-art.webp"
                            smooth: true
                        }
                    }
                    PartnerChip {
                        x: 12
                        y: compactRow.height + 6
                        width: parent.width - 24
                        height: 26
                        size: 11
                    }
                }
            }
        }
    }

    MouseArea {
        objectName: "partner-hide"
        visible: container.hideShown
        anchors.top: parent.top
        anchors.right: parent.right
        width: hideText.implicitWidth
        height: hideText.implicitHeight
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        activeFocusOnTab: visible
        onClicked: container.hidden()
        Keys.onSpacePressed: container.hidden()
        Keys.onReturnPressed: container.hidden()
        Keys.onEnterPressed: container.hidden()
        ShellFocus { objectName: "partner-hide-focus"; radius: 4 }
        Text {
            id: hideText
            text: ShellView.translated("HIDE")
            font.family: "Geist"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.letterSpacing: 0.6
            color: parent.containsMouse ? PageStyle.partner.hide.hover.text : Kit.colours.text_muted
            renderType: Text.NativeRendering
        }
    }
}
