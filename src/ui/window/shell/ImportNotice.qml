// The dropped files' import in the window's bottom right corner: the running
// import with its last step, or the last file's outcome until it is closed.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Item {
    id: notice
    property var model: ({})

    objectName: "import-notice"
    visible: !!model.shown
    width: 440
    height: row.implicitHeight + 24

    // The page card: frosted glass in the glass look, so the page under it
    // does not run through its words; the flat card square, with its bevel
    // strips. Both filled with the surface and edged 1 px in the border colour.
    readonly property var card: { Kit.revision; return Kit.card() }
    GlassPanel {
        objectName: visible ? "import-notice-panel" : ""
        anchors.fill: parent
        visible: notice.card.glass
        // Strong, as the narrow window's toast floating over the page is.
        kind: GlassLayer.Strong
        radius: notice.card.radius
    }
    Rectangle {
        objectName: "import-notice-card"
        anchors.fill: parent
        radius: notice.card.glass ? notice.card.radius : 0
        color: Kit.colours.surface
        border.color: Kit.colours.border
        border.width: 1
        Repeater {
            model: notice.card.glass ? [] : notice.card.strips
            Rectangle {
                x: 0; width: parent.width
                y: modelData.top ? 0 : parent.height - modelData.height
                height: modelData.height
                color: modelData.fill
            }
        }
    }

    Row {
        id: row
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 12
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            source: "icons/glass/download-04.svg"
            color: Kit.colours.accent_text
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 18 - close.width - 24
            Text {
                objectName: "import-notice-text"
                width: parent.width
                wrapMode: Text.Wrap
                text: notice.model.text || ""
                font.family: "Geist"
                font.pixelSize: 13
                font.weight: Font.Medium
                color: notice.model.problem ? Kit.colours.danger : Kit.colours.text
                renderType: Text.NativeRendering
            }
            Text {
                objectName: "import-notice-step"
                visible: !!notice.model.detail
                width: parent.width
                elide: Text.ElideMiddle
                text: notice.model.detail || ""
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
        }
        ThemedButton {
            id: close
            name: "import-close"
            anchors.verticalCenter: parent.verticalCenter
            label: ShellView.translated("Close")
            kind: ButtonKind.Secondary
            onClicked: ShellView.closeImportNotice()
        }
    }
}
