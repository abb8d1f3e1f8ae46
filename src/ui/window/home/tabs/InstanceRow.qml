// The flat look's "Instance" row: the name and time played, the last
// shortcut's outcome, the instance's buttons and the question before Delete.
// The glass look never shows it, so makes none of its buttons.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Column {
    readonly property var card: HomeView.instanceCard
    spacing: 6
    Text {
        text: parent.card.title || ""
        font.family: "Geist"
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Kit.colours.text
        renderType: Text.NativeRendering
    }
    Row {
        spacing: 10
        Text {
            id: instanceName
            objectName: "instance-name"
            text: parent.parent.card.name || ""
            font.family: "Geist"
            font.pixelSize: 14
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        Caption {
            objectName: "instance-play-time"
            anchors.baseline: instanceName.baseline
            text: parent.parent.card.playTime || ""
        }
    }
    Caption {
        objectName: "instance-notice"
        visible: text !== ""
        text: parent.card.notice || ""
        color: parent.card.noticeFailed ? Kit.colours.danger : Kit.colours.text_muted
    }
    // Pulled 14 px left, so the first quiet button's text lines up with the name.
    Flow {
        x: -14
        width: parent.width + 14
        spacing: 8
        RowButtons { model: Kit.glass ? [] : (parent.parent.card.buttons || []) }
    }
    Flow {
        visible: (parent.card.question || "") !== ""
        width: parent.width
        // 8 px under the buttons: the column's 6 and 2 of its own.
        topPadding: 2
        spacing: 8
        Caption {
            objectName: "instance-question"
            width: Math.min(implicitWidth, parent.width)
            wrapMode: Text.Wrap
            text: parent.parent.card.question || ""
            color: Kit.colours.danger
        }
        RowButtons { model: Kit.glass ? [] : (parent.parent.card.answers || []) }
    }
}
