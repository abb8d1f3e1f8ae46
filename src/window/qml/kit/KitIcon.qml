// A glass icon from an icon description, brighter while its group is hovered.
import QtQuick
import Torvane.Window

Icon {
    property var spec: ({})
    property bool groupHovered: false
    objectName: spec.name ? "icon-" + spec.name : ""
    source: spec.source || ""
    width: spec.size || 16
    height: spec.size || 16
    color: groupHovered && spec.groupHoverColour !== undefined ? spec.groupHoverColour
           : (spec.colour !== undefined ? spec.colour : "white")
}
