// The launcher's own update in the side list's foot: its download with the
// per cent, the offer to restart into it, or why it failed. The flat look
// draws it as a plate of its lines 8 px apart, its buttons side by side.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: card
    objectName: "update-card"
    property var model: ({})
    property var ink: function(alpha) { return Qt.rgba(0, 0, 0, alpha); }
    signal action(string id)

    readonly property int pad: Kit.glass ? 14 : 12
    readonly property bool downloading: model.progress !== undefined && model.progress >= 0
    readonly property real progress: downloading ? model.progress : 0
    property real shownFrom: 0
    property real shownTo: 0
    onProgressChanged: {
        shownFrom = shownTo;
        shownTo = progress;
    }

    visible: !!model.shown
    height: visible ? content.implicitHeight + 2 * pad : 0

    Rectangle {
        anchors.fill: parent
        visible: Kit.glass
        radius: 12
        color: card.ink(0.07)
    }
    Plate {
        objectName: Kit.glass ? "" : "update-card-plate"
        anchors.fill: parent
        visible: !Kit.glass
        depth: 2
        fill: Kit.colours.card
        edge: Kit.colours.border
        edgeWidth: 1
    }

    Column {
        id: content
        x: card.pad
        y: card.pad
        width: card.width - 2 * card.pad
        spacing: Kit.glass ? 0 : 8
        Item {
            width: parent.width
            height: title.implicitHeight
            Text {
                id: title
                objectName: "update-title"
                text: card.model.title || ""
                // A flat theme's title in its UI type: the window's family at 500 on a 20 px line.
                font.family: Kit.glass ? "Geist" : "Bricolage Grotesque"
                font.pixelSize: 14
                font.weight: Kit.glass ? Font.DemiBold : Font.Medium
                lineHeightMode: Kit.glass ? Text.ProportionalHeight : Text.FixedHeight
                lineHeight: Kit.glass ? 1 : 20
                color: card.ink(1)
                renderType: Text.NativeRendering
            }
            Text {
                objectName: "update-subtitle"
                anchors.right: parent.right
                anchors.baseline: title.baseline
                visible: !!card.model.subtitle
                text: card.model.subtitle || ""
                font.family: "Geist"
                font.pixelSize: 13
                color: card.ink(0.6)
                renderType: Text.NativeRendering
            }
        }
        // A flat theme's download is the kit's progress bar, grown from the
        // fraction shown before.
        ProgressBar {
            objectName: Kit.glass ? "" : "update-bar"
            visible: !Kit.glass && card.downloading
            width: parent.width
            known: true
            from: card.shownFrom
            to: card.shownTo
        }
        Item {
            visible: Kit.glass && card.downloading
            width: parent.width
            height: visible ? 13 : 0
            Rectangle {
                y: 10
                width: parent.width
                height: 3
                radius: 1.5
                color: card.ink(0.1)
                Rectangle {
                    objectName: "update-progress"
                    width: parent.width * Math.max(0, Math.min(1, card.model.progress || 0))
                    height: parent.height
                    radius: 1.5
                    color: Kit.colours.accent_fill
                }
            }
        }
        Text {
            objectName: "update-text"
            visible: !!card.model.text
            // Glass: 4 under the ready card's title, 6 under the failed one's.
            topPadding: Kit.glass ? (card.model.buttons || []).some(b => b.id === "update-launcher") ? 4 : 6 : 0
            width: parent.width
            wrapMode: Text.Wrap
            text: card.model.text || ""
            font.family: "Geist"
            // A flat theme's caption type, in its muted colour.
            font.pixelSize: Kit.glass ? 13 : 12
            lineHeightMode: Kit.glass ? Text.ProportionalHeight : Text.FixedHeight
            lineHeight: Kit.glass ? 1 : 18
            color: Kit.glass ? card.ink(0.6) : Kit.colours.text_muted
            renderType: Text.NativeRendering
        }
        Flow {
            visible: !!card.model.buttons && card.model.buttons.length > 0
            topPadding: Kit.glass ? 12 : 0
            width: parent.width
            spacing: 6
            // Glass, the kit's primary buttons side by side, sharing the card's width.
            Repeater {
                id: glassButtons
                model: Kit.glass ? (card.model.buttons || []) : []
                GlassButton {
                    required property var modelData
                    width: Math.floor((parent.width - 6 * (glassButtons.count - 1)) / glassButtons.count)
                    widget: { Widgets.revision; return Widgets.primaryButton(modelData.id, modelData.label, 32, 13) }
                    onClicked: card.action(modelData.id)
                }
            }
            // Flat, the kit's themed buttons: Update and Download again filled
            // with the accent, Dismiss text-only.
            Repeater {
                model: Kit.glass ? [] : (card.model.buttons || [])
                ThemedButton {
                    required property var modelData
                    name: modelData.id
                    label: modelData.label
                    kind: modelData.filled ? ButtonKind.Primary : ButtonKind.Quiet
                    onClicked: card.action(modelData.id)
                }
            }
        }
    }
}
