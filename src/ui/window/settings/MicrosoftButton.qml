// Microsoft's own "Sign in with Microsoft" button, BUTTON's id and label:
// its four squares and the label, light or dark with the palette (white with
// a grey border, or #2f2f2f without one), the label in Segoe UI; the glass
// look draws a brighter one of its own. The sign-in page and the flat account card use it.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

MouseArea {
    id: ms
    property var button: null
    readonly property bool glassLook: Kit.glass
    objectName: button ? button.id : ""
    width: msRow.implicitWidth + 2 * (glassLook ? 20 : 12)
    height: glassLook ? 44 : 41
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    activeFocusOnTab: true
    opacity: containsMouse ? PageStyle.settings.signIn.hover.opacity : 1
    onClicked: SettingsView.click(objectName)
    Keys.onSpacePressed: SettingsView.click(objectName)
    Keys.onReturnPressed: SettingsView.click(objectName)
    Rectangle {
        anchors.fill: parent
        radius: ms.glassLook ? 12 : 0
        color: ms.glassLook ? "#ffffff" : Kit.dark ? "#2f2f2f" : "#ffffff"
        border.width: !ms.glassLook && !Kit.dark ? 1 : 0
        border.color: "#8c8c8c"
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: ms.glassLook ? 15 : 3
        color: "transparent"
        border.width: 2
        border.color: Kit.colours.text
        visible: ms.activeFocus
    }
    Row {
        id: msRow
        anchors.centerIn: parent
        spacing: ms.glassLook ? 10 : 12
        Item {
            id: logo
            objectName: ms.objectName + "-logo"
            readonly property real size: ms.glassLook ? 18 : 21
            anchors.verticalCenter: parent.verticalCenter
            width: size
            height: size
            Repeater {
                model: [{"x": 1, "y": 1, "c": "#f25022"}, {"x": 11, "y": 1, "c": "#7fba00"},
                        {"x": 1, "y": 11, "c": "#00a4ef"}, {"x": 11, "y": 11, "c": "#ffb900"}]
                Rectangle {
                    required property var modelData
                    x: modelData.x * logo.size / 21
                    y: modelData.y * logo.size / 21
                    width: 9 * logo.size / 21
                    height: width
                    color: modelData.c
                }
            }
        }
        Text {
            objectName: ms.objectName + "-label"
            anchors.verticalCenter: parent.verticalCenter
            text: ms.button ? ms.button.label : ""
            // Microsoft's branding names its own face; a system without Segoe UI
            // (Linux) draws the label in the face it gives for the name, its UI
            // sans. The glass look's own button keeps the page's Geist.
            font.family: ms.glassLook ? "Geist" : "Segoe UI"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: ms.glassLook ? "#100a1f" : Kit.dark ? "#ffffff" : "#5e5e5e"
            renderType: Text.NativeRendering
        }
    }
}
