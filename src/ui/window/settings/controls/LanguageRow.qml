// The interface-language row; its open menu is the page's overlay (LanguageMenu).
import QtQuick
import Torvane.Window
import "../../shared/kit"

LookRow {
    id: root
    property var data_: { LookPages.revision; return LookPages.language() }
    readonly property Item picker: button
    objectName: "language-row"
    row: data_.row || ({})

    Rectangle {
        id: button
        objectName: "language-picker"
        height: 34
        width: Math.max(160, label.implicitWidth + 16 + 10 + 28)
        color: mouse.containsMouse ? root.data_.hover : (root.data_.control || "transparent")
        border.width: 2
        border.color: root.data_.border || "transparent"
        activeFocusOnTab: true
        Keys.onSpacePressed: LookPages.clickPicker(false)
        Keys.onReturnPressed: LookPages.clickPicker(false)
        FocusRings { target: button; outer: root.data_.focusOuter; inner: root.data_.focusInner }
        // The card edge: 2 px on top, 4 px along the bottom, inside the border.
        Rectangle { x: 2; y: 2; width: parent.width - 4; height: 2; color: root.data_.edgeTop || "transparent" }
        Rectangle { x: 2; y: parent.height - 6; width: parent.width - 4; height: 4; color: root.data_.edgeBottom || "transparent" }
        Text {
            id: label
            objectName: "language-picker-label"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            text: root.data_.label || ""
            font.family: "Bricolage Grotesque"
            font.pixelSize: 15
            font.weight: 500
            color: root.data_.text || "white"
        }
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: "icons/chevron-down.svg"
            color: root.data_.muted || "grey"
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: LookPages.clickPicker(true)
        }
    }
}
