// The glass create dialog's footer: the EULA box and its link, the state of
// the making, and the fix, Cancel and "Create server" buttons.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Item {
    id: footer
    // The dialog's record, whether a server is being made, its ink at an alpha,
    // its accent and the accent's ink, and the page's hover states.
    property var model: ({})
    property bool busy: false
    property var ink: function (a) { return "white" }
    property color accent: "white"
    property color accentInk: "white"
    property var styles: ({})
    component Ink: CreateText { ink: footer.ink }
    y: parent.height - height
    width: parent.width
    // A narrow card (the fix's button beside Cancel and Create) puts the EULA
    // and its link on a line of their own above the buttons, so that no
    // button covers them.
    readonly property bool stacked: eulaArea.width + 12 + readArea.width > width - 72 - buttons.width - 16
    height: stacked ? 124 : 88
    clip: true
    // Its ground follows the card's rounded bottom-right corner.
    Rectangle {
        x: -28
        y: -28
        width: parent.width + 28
        height: parent.height + 28
        radius: 28
        color: footer.ink(0.03)
    }
    Row {
        id: left
        x: 36
        y: footer.stacked ? 20 : (parent.height - height) / 2
        width: footer.stacked ? parent.width - 72 : parent.width - 72 - buttons.width - 16
        spacing: 12
        MouseArea {
            id: eulaArea
            objectName: "create-eula"
            width: eulaRow.width
            height: 24
            cursorShape: Qt.PointingHandCursor
            onClicked: FlatPagesView.serversCreateEula()
            Row {
                id: eulaRow
                spacing: 12
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    objectName: "create-eula-box"
                    width: 22
                    height: 22
                    radius: 7
                    color: footer.model.eula ? footer.accent : footer.ink(0.1)
                    Icon {
                        objectName: "create-eula-mark"
                        anchors.centerIn: parent
                        visible: footer.model.eula === true
                        width: 15
                        height: 15
                        source: "icons/glass/tick-02.svg"
                        color: footer.accentInk
                    }
                }
                Ink {
                    objectName: "create-eula-label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: ShellView.translated("I agree to the Minecraft EULA")
                    wrapMode: Text.NoWrap
                    color: footer.model.eulaWarning ? Kit.colours.danger : footer.ink(1)
                }
            }
        }
        MouseArea {
            id: readArea
            objectName: "create-eula-read"
            width: readText.implicitWidth
            height: 24
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: FlatPagesView.openLink("https://aka.ms/MinecraftEULA")
            Text {
                id: readText
                anchors.verticalCenter: parent.verticalCenter
                text: ShellView.translated("Read it")
                font.family: "Geist"
                font.pixelSize: 14
                font.weight: 500
                color: parent.containsMouse ? footer.styles.link.hover.text : footer.accent
                renderType: Text.NativeRendering
            }
        }
        Ink {
            objectName: "create-status"
            visible: (footer.model.statusTone || 0) !== 0
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, left.width - x)
            text: footer.model.status || ""
            elide: Text.ElideRight
            maximumLineCount: 2
            font.pixelSize: 13
            color: footer.model.statusTone === 2 ? Kit.colours.danger : footer.ink(0.55)
        }
    }
    Row {
        id: buttons
        x: parent.width - 36 - width
        y: footer.stacked ? parent.height - 20 - height : (parent.height - height) / 2
        spacing: 8
        opacity: footer.busy ? 0.5 : 1
        // Only beside a failure that the build's game files would mend.
        GlassButton {
            visible: !!footer.model.fix && !footer.busy
            anchors.verticalCenter: parent.verticalCenter
            widget: { Widgets.revision; return Widgets.button("create-fix", "", footer.model.fix || "", 48) }
            onClicked: FlatPagesView.serversFix()
        }
        Rectangle {
            objectName: "create-cancel"
            width: cancelLabel.implicitWidth + 40
            height: 48
            radius: 12
            color: cancelArea.containsMouse && !footer.busy ? footer.styles.cancelButton.hover.background : "transparent"
            Ink {
                id: cancelLabel
                anchors.centerIn: parent
                text: ShellView.translated("Cancel")
                wrapMode: Text.NoWrap
                font.pixelSize: 15
                font.weight: 500
                alpha: cancelArea.containsMouse && !footer.busy ? 1 : 0.7
            }
            MouseArea {
                id: cancelArea
                anchors.fill: parent
                hoverEnabled: true
                enabled: !footer.busy
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: FlatPagesView.serversCreateClose()
            }
        }
        Rectangle {
            objectName: "create-go"
            width: goLabel.implicitWidth + 64
            height: 48
            radius: 14
            readonly property color fill: Kit.colours.accent_fill
            // On hover the same hue, its lightness a tenth up.
            color: goArea.containsMouse && !footer.busy
                   ? Qt.hsla(fill.hslHue, fill.hslSaturation, Math.min(1, fill.hslLightness * 1.1), 1) : fill
            opacity: !footer.model.eula && !footer.busy ? 0.5 : 1
            Text {
                id: goLabel
                objectName: "create-go-label"
                anchors.centerIn: parent
                text: ShellView.translated("Create server")
                font.family: "Geist"
                font.pixelSize: 15
                font.weight: 600
                color: Kit.colours.on_accent
                renderType: Text.NativeRendering
            }
            MouseArea {
                id: goArea
                anchors.fill: parent
                hoverEnabled: true
                enabled: !footer.busy
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: FlatPagesView.serversCreateGo()
            }
        }
    }
}
