// A one-line text field: the frame, and inside it the content row the field
// item describes (runs around the selection, the caret, or the placeholder),
// with the measuring layer that maps presses back to characters.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../look"

TextFieldItem {
    id: field
    implicitWidth: 240
    // A shared field's frame follows its id and look; -1 fills the parent's height.
    implicitHeight: field.framed ? (field.frameHeight < 0 ? (parent ? parent.height : 36) : field.frameHeight) : 36
    glass: Kit.glass
    property font textFont: field.framed
        ? Qt.font({ family: field.fontFamily, pixelSize: field.fontSize, weight: field.fontWeight })
        : Qt.font({ family: "Geist", pixelSize: 14 })
    // The frame of a field of its own state; a row may draw it its own way.
    property real ownRadius: field.glass ? 8 : 0
    property real ownBorderWidth: field.glass ? 0 : 1
    property color ownBorder: Kit.colours.border
    // False where the page draws the box around the field itself (with its
    // icon): the field then draws only its text row.
    property bool boxed: true
    readonly property color textColour: Kit.colours.text
    property color placeholderColour: field.placeholderInk === 2 ? field.hintColour
                                               : field.placeholderInk === 1 ? Kit.colours.text_muted
                                               : Kit.colours.text
    readonly property color selectionColour: {
        const c = Kit.colours.accent_text
        return Qt.rgba(c.r, c.g, c.b, c.a * 0.22)
    }

    Rectangle {
        objectName: field.objectName + "-frame"
        visible: field.boxed
        anchors.fill: parent
        radius: field.framed ? field.frameRadius : field.ownRadius
        color: field.framed ? field.frameFill : field.glass ? field.glassFill : Kit.colours.field
        border.width: field.framed ? field.frameBorderWidth : field.ownBorderWidth
        border.color: field.framed ? field.frameBorder : field.ownBorder
    }
    AccentOutline {
        objectName: field.objectName + "-ring"
        visible: field.boxed && (field.framed ? field.ringShown : field.activeFocus && field.glass)
        radius: field.framed ? field.ringRadius : field.ownRadius
        border.color: field.framed ? field.ringColour : Glass.accentOutlineColour()
    }

    Item {
        id: content
        x: field.leadPadding
        width: field.width - field.leadPadding - field.padding
        height: field.height
        clip: true

        Row {
            id: line
            objectName: field.objectName + "-row"
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool runs: !field.placeholderOnly && !field.caretThenPlaceholder
            Rectangle {
                objectName: field.objectName + "-caret-lead"
                visible: field.caretThenPlaceholder
                width: 1
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                color: field.textColour
            }
            Text {
                objectName: field.objectName + "-placeholder"
                visible: field.placeholderOnly || field.caretThenPlaceholder
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: field.placeholder
                font: field.textFont
                color: field.placeholderColour
            }
            Text {
                objectName: field.objectName + "-before"
                visible: line.runs
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: field.before
                font: field.textFont
                color: field.textColour
            }
            Rectangle {
                objectName: field.objectName + "-caret-1"
                visible: line.runs && field.caretAt === 1
                width: 1
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                color: field.textColour
            }
            Rectangle {
                objectName: field.objectName + "-selected"
                visible: line.runs && field.selected.length > 0
                width: selectedText.implicitWidth
                height: selectedText.implicitHeight
                anchors.verticalCenter: parent.verticalCenter
                radius: field.selectionRadius
                color: field.selectionColour
                Text {
                    id: selectedText
                    textFormat: Text.PlainText
                    text: field.selected
                    font: field.textFont
                    color: field.textColour
                }
            }
            Rectangle {
                objectName: field.objectName + "-caret-2"
                visible: line.runs && field.caretAt === 2
                width: 1
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                color: field.textColour
            }
            Text {
                objectName: field.objectName + "-after"
                visible: line.runs
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: field.after
                font: field.textFont
                color: field.textColour
            }
        }
        // Over the whole row: its left edge is the first shown character's.
        LineLayoutRecorder {
            width: content.width
            height: content.height
            field: field
            font: field.textFont
        }
    }
}
