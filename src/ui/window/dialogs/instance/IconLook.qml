// One instance icon as the dialog draws it: a raster at its natural size,
// centred and unsmoothed (pixel art stays sharp), framed as a badge for a
// texture or filling its box in rounded corners, a colour tile with the
// initial, or a letter on a tint.
import QtQuick
import Torvane.Kit
import Torvane.Window

Item {
    id: icon
    property var look: ({})
    // The element ids of its picture and initial: the name and "-image", "-initial".
    property string name: objectName
    property real size: 40
    property var ink: function (a) { return "white" }
    property color accent: "white"
    // The corner of its frame, tile and rounded picture; where the icon stands
    // in for the flat initial badge it is as square as the badge.
    property real corner: Math.round(size * 0.26)
    width: size
    height: size
    readonly property bool picture: (look.source || "") !== ""
    // The side list names its rounded texture "cornered"; both cut the corners.
    readonly property bool rounded: look.rounded === true || look.cornered === true

    // A texture sits on a badge: the field's fill in the border colour's edge.
    Rectangle {
        objectName: icon.name && visible ? icon.name + "-frame" : ""
        anchors.fill: parent
        visible: icon.picture && look.framed === true
        radius: icon.corner
        color: Kit.colours.field
        border.width: 2
        border.color: Kit.colours.border
    }
    Item {
        anchors.centerIn: parent
        visible: icon.picture
        opacity: rounding.visible && rounding.ready ? 0 : 1
        width: look.width || 0
        height: look.height || 0
        Image {
            id: picture
            objectName: icon.name ? icon.name + "-image" : ""
            anchors.fill: parent
            source: look.source || ""
            smooth: false
            cache: false
        }
    }
    // Qt Quick's clip keeps square corners: a picture whose corners the look
    // rounds is grabbed once it has loaded and painted through the rounded path.
    RoundedClip {
        id: rounding
        // Named once its grab is painted, so a test waits for the rounded form.
        objectName: icon.name && ready ? icon.name + "-rounded" : ""
        anchors.centerIn: parent
        visible: icon.picture && icon.rounded
        width: look.width || 0
        height: look.height || 0
        source: icon.rounded ? picture : null
        radius: icon.corner
        readonly property var shown: [picture.status, picture.source]
        onShownChanged: if (source) refresh()
    }
    Rectangle {
        objectName: icon.name ? icon.name + "-tile" : ""
        anchors.fill: parent
        visible: !icon.picture
        radius: icon.corner
        color: look.colour !== undefined ? look.colour
             : look.tint === "accent" ? icon.accent : icon.ink(0.08)
        // An instance's colour icon is edged as a badge is; a letter avatar is not.
        readonly property bool colourIcon: look.colour !== undefined && look.avatar !== true
        border.width: colourIcon ? 2 : 0
        border.color: Kit.colours.border
        Text {
            // A letter avatar (a letter on a tint, or a colour choice) sets its
            // letter at 0.46 of its size in the display cut from 40 px, the
            // heading cut below; an instance's colour icon at 0.42 in bold.
            readonly property bool avatar: look.letter !== undefined || look.avatar === true
            readonly property int letterSize: Math.round(icon.size * (avatar ? 0.46 : 0.42))
            objectName: icon.name ? icon.name + "-initial" : ""
            anchors.centerIn: parent
            text: look.initial || look.letter || ""
            font.family: !avatar ? "Bricolage Grotesque"
                       : letterSize >= 40 ? "Bricolage Grotesque Display" : "Bricolage Grotesque Heading"
            font.pixelSize: letterSize
            font.weight: avatar ? 600 : 700
            lineHeight: avatar ? letterSize : 1
            lineHeightMode: avatar ? Text.FixedHeight : Text.ProportionalHeight
            color: look.tint === "ink" ? icon.ink(0.85) : "white"
        }
    }
}
