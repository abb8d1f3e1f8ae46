// The partner's banner picture with its words over it: the partner's name, the
// online sentence, "Ready in under a minute", "Get my server" and the code.
// The picture carries no text of its own, so the words stay translated.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: banner
    property bool hovered: false
    height: width * 441 / 1200

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }
    function sentence() {
        const whole = ShellView.translated("Your Minecraft server, {online}.");
        const online = "<font color=\"#5DD4FB\">" + escaped(ShellView.translated("24/7 online")) + "</font>";
        const at = whole.indexOf("{online}");
        if (at < 0) return escaped(whole) + online;
        return escaped(whole.slice(0, at)) + online + escaped(whole.slice(at + 8));
    }

    Image {
        anchors.fill: parent
        source: "qrc:/partner/partner-banner.webp"
    }
    Column {
        x: 28
        width: banner.width * 0.62
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        Text {
            objectName: "partner-banner-name"
            width: parent.width
            elide: Text.ElideRight
            text: (ShellView.partnerCard || ({})).name || ""
            font.family: "Geist"
            font.pixelSize: 16
            font.weight: Font.Bold
            color: "#F1F5F9"
            renderType: Text.NativeRendering
        }
        Item { width: 1; height: 10 }
        Text {
            objectName: "partner-banner-sentence"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            text: banner.sentence()
            font.family: "Geist"
            font.pixelSize: 22
            font.weight: Font.DemiBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 27
            color: "#F1F5F9"
            renderType: Text.NativeRendering
        }
        Item { width: 1; height: 6 }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: ShellView.translated("Ready in under a minute")
            font.family: "Geist"
            font.pixelSize: 13
            color: "#9AA6B2"
            renderType: Text.NativeRendering
        }
        Item { width: 1; height: 14 }
        Row {
            spacing: 10
            // No click of its own: the banner's click serves.
            Rectangle {
                width: getText.implicitWidth + 32
                height: 34
                radius: Kit.glass ? 8 : 0
                color: banner.hovered ? "#8FE3FD" : "#5DD4FB"
                Text {
                    id: getText
                    anchors.centerIn: parent
                    text: ShellView.translated("Get my server")
                    font.family: "Geist"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "#062330"
                    renderType: Text.NativeRendering
                }
            }
            PartnerChip { width: 190; height: 34; size: 12 }
        }
    }
}
