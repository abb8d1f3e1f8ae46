// A glass icon from an icon description, brighter while its group is hovered.
import QtQuick
import Torvane.Window

Icon {
    property var widget: ({})
    property bool groupHovered: false
    objectName: widget.name ? "icon-" + widget.name : ""
    source: widget.source || ""
    width: widget.size || 16
    height: widget.size || 16
    color: groupHovered && widget.groupHoverColour !== undefined ? widget.groupHoverColour
           : (widget.colour !== undefined ? widget.colour : "white")
}
