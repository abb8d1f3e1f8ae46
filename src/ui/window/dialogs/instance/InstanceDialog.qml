// The instance dialog over whatever page shows: in the glass look a frosted
// backdrop, a scrim that closes it and the card of aside and form; in the
// flat look a dimmed page with the box at the top, which a press beside it
// never closes. Everything it shows comes from `InstanceDialogView.view`.
import QtQuick
import QtQuick.Dialogs
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"
import "../../shared/look"

Item {
    id: overlay
    objectName: "instance-dialog"
    anchors.fill: parent
    visible: InstanceDialogView.open
    readonly property var view: InstanceDialogView.view
    readonly property bool busy: view.busy === true
    readonly property color inkBase: Kit.dark ? "#ffffff" : "#100a1f"
    function ink(alpha) { return Qt.rgba(inkBase.r, inkBase.g, inkBase.b, alpha) }
    readonly property color accent: Kit.colours.accent_text

    // The page below gets no press, wheel or hover while the dialog is open.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }

    Loader {
        anchors.fill: parent
        active: overlay.visible
        sourceComponent: Kit.glass ? glassLook : flatLook
    }

    // The icon's picture file, asked for by the aside's icon, "Choose image…"
    // and a selected "icon-picture".
    FileDialog {
        id: pictureDialog
        fileMode: FileDialog.OpenFile
        acceptLabel: "Choose"
        onAccepted: InstanceDialogView.answerPicture([selectedFile])
        onRejected: InstanceDialogView.answerPicture([])
    }
    Connections {
        target: InstanceDialogView
        function onPictureFileRequested() { pictureDialog.open() }
    }

    Component {
        id: glassLook
        Item {
            GlassLayer {
                anchors.fill: parent
                kind: GlassLayer.Strong
                radius: 0
            }
            Rectangle {
                objectName: "instance-scrim"
                anchors.fill: parent
                color: Qt.rgba(7 / 255, 5 / 255, 15 / 255, Kit.dark ? 0.5 : 0.2)
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    onPressed: InstanceDialogView.close()
                }
            }
            DialogSurface {
                id: card
                objectName: "instance-card"
                radius: 28
                width: Math.min(1180, overlay.width - 48)
                height: Math.min(820, overlay.height - 48)
                anchors.centerIn: parent
                MouseArea { anchors.fill: parent }

                InstanceAside {
                    id: aside
                    width: 340
                    height: parent.height
                    view: overlay.view
                    ink: overlay.ink
                    // The letter tile's fallback is the accent itself, the switches' "on" colour.
                    accent: Kit.colours.accent_fill
                }
                InstanceForm {
                    x: aside.width
                    width: card.width - aside.width
                    height: card.height
                    view: overlay.view
                    ink: overlay.ink
                    accent: overlay.accent
                    windowWidth: overlay.width
                }
            }
        }
    }

    Component {
        id: flatLook
        InstanceFlat {
            view: overlay.view
            accent: overlay.accent
        }
    }
}
