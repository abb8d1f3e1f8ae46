// The glass create dialog's aside: what the server will be, as it is chosen
// (the picture of its mode or its world, its name, summary and world), and
// the note that everything has a default.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Rectangle {
    id: aside
    // The dialog's record and its ink at an alpha.
    property var model: ({})
    property var ink: function (a) { return "white" }
    component Ink: CreateText { ink: aside.ink }
    objectName: "create-aside"
    width: 360
    height: parent.height
    radius: 28
    color: aside.ink(0.035)
    Column {
        x: 28
        y: 28
        width: parent.width - 56
        Ink {
            text: ShellView.translated("New server")
            font.pixelSize: 13
            font.weight: 500
            alpha: 0.55
        }
        Item { width: 1; height: 24 }
        // The picture in its rounded frame.
        Item {
            objectName: "create-picture"
            width: 304
            height: 190
            // The built-in picture of the game mode: the backdrop's landscape in its tint.
            RoundedPicture {
                objectName: "create-picture-mode"
                anchors.fill: parent
                radius: 18
                visible: (aside.model.picture || "") === ""
                source: "qrc:/modes/" + ["survival", "creative", "adventure"][aside.model.pictureMode || 0] + ".webp"
            }
            RoundedPicture {
                objectName: "create-picture-icon"
                anchors.fill: parent
                radius: 18
                visible: (aside.model.picture || "") !== ""
                source: aside.model.picture || ""
            }
        }
        Item { width: 1; height: 20 }
        Text {
            objectName: "create-preview-name"
            width: parent.width
            text: aside.model.previewName || ""
            elide: Text.ElideRight
            font.family: "Bricolage Grotesque Display"
            font.pixelSize: 30
            font.weight: 600
            lineHeight: 32
            lineHeightMode: Text.FixedHeight
            color: aside.ink(1)
        }
        Item { width: 1; height: 8 }
        Ink {
            objectName: "create-preview-summary"
            width: parent.width
            text: aside.model.summary || ""
            lineHeight: 21
            lineHeightMode: Text.FixedHeight
            alpha: 0.65
        }
        Item { width: 1; height: 4 }
        Ink {
            objectName: "create-preview-world"
            width: parent.width
            text: aside.model.worldLine || ""
            alpha: 0.5
        }
    }
    Ink {
        x: 28
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        width: parent.width - 56
        text: ShellView.translated("Everything has a default: tick the EULA and Create makes a friends-only survival world. You can change all of it later, from the server's Settings tab.")
        font.pixelSize: 13
        lineHeight: 20
        lineHeightMode: Text.FixedHeight
        alpha: 0.5
    }
}
