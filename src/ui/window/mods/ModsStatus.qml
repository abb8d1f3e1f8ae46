// The mod pages' status line: the running install or update in a card (its
// label in the accent, its step and the share done in the mono face), then
// how the last content action ended: done in a card, a problem in an info
// box. The glass browser gives each its own glass panel; the flat page and
// the glass project panel place them as they are.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Column {
    id: status
    // "Installing" or "Updating" and "{step}  {percent}%" while one runs.
    property string label
    property string step
    property string notice
    property bool failed: false
    // Of a page's copies, the one shown carries the ids.
    property bool named: true
    property bool panels: false
    objectName: named ? "mods-install-line" : ""
    spacing: 10
    visible: named && (label !== "" || notice !== "")

    // A line, in a glass panel of its own when the page asks for one.
    component Line: Item {
        id: line
        property string name
        default property alias content: inner.data
        readonly property real padding: status.panels ? 20 : 0
        objectName: status.named && status.panels ? name : ""
        width: status.width
        height: visible ? inner.implicitHeight + 2 * padding : 0
        GlassPanel {
            anchors.fill: parent
            visible: status.panels
            radius: 20
        }
        Column {
            id: inner
            x: line.padding
            y: line.padding
            width: line.width - 2 * line.padding
        }
    }

    Line {
        name: "mods-status-panel"
        visible: status.label !== ""
        BlockCard {
            objectName: status.named ? "mods-status" : ""
            width: parent.width
            height: running.implicitHeight + 32
            Column {
                id: running
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8
                KitText {
                    objectName: status.named ? "mods-status-label" : ""
                    block: { Widgets.revision; return Widgets.microLabel(status.label) }
                    color: Kit.colours.accent_text
                    renderType: Text.NativeRendering
                }
                // The "caption" style, in the mono face.
                Text {
                    objectName: status.named ? "mods-status-step" : ""
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: status.step
                    font.family: "Geist Mono"
                    font.pixelSize: 12
                    lineHeight: 18
                    lineHeightMode: Text.FixedHeight
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
            }
        }
    }

    Line {
        name: "mods-notice-panel"
        visible: status.notice !== ""
        BlockCard {
            objectName: status.named ? "mods-notice" : ""
            visible: !status.failed
            width: parent.width
            height: done.implicitHeight + 32
            Text {
                id: done
                objectName: status.named ? "mods-notice-text" : ""
                x: 16
                y: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                text: status.failed ? "" : status.notice
                font.family: "Geist"
                font.pixelSize: 14
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
        }
        InfoBox {
            objectName: status.named ? "mods-problem" : ""
            visible: status.failed
            width: parent.width
            message: status.failed ? status.notice : ""
        }
    }
}
