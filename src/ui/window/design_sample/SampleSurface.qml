// A sample control: a plain box with its corners, or a cut plate at depth 1,
// holding its label (and the play icon) centred with 10 px between.
import QtQuick
import Torvane.Window
import Torvane.Kit

Item {
    id: surface
    property var look: ({})
    height: look.height || 0
    implicitWidth: look.width > 0 ? look.width : content.implicitWidth + 2 * (look.paddingX || 0)
    width: implicitWidth

    Rectangle {
        objectName: surface.objectName + "-box"
        anchors.fill: parent
        visible: !surface.look.cut
        radius: surface.look.radius || 0
        color: surface.look.fill || "transparent"
        border.color: surface.look.border || "transparent"
        border.width: surface.look.borderWidth || 0
    }
    Plate {
        objectName: surface.objectName + "-plate"
        anchors.fill: parent
        visible: surface.look.cut === true
        depth: 1
        fill: surface.look.fill || "transparent"
        edge: surface.look.border || "transparent"
        edgeWidth: surface.look.borderWidth || 1
    }
    Row {
        id: content
        x: surface.look.paddingX || 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Icon {
            objectName: surface.objectName + "-icon"
            visible: surface.look.playIcon === true
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            source: "icons/play.svg"
            color: surface.look.label ? surface.look.label.colour : "transparent"
        }
        SampleText {
            objectName: surface.objectName + "-label"
            anchors.verticalCenter: parent.verticalCenter
            look: surface.look.label || ({})
        }
    }
}
