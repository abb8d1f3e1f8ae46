// A home list row's holder whose hover is the row's, kept in the window's one
// hovered row: a row made anew as its list is read again takes its hover from
// there, and at most one row of all the lists counts as hovered.
import QtQuick
import Torvane.Window

Item {
    id: tracker
    required property string key
    readonly property bool rowHovered: HomeListsView.hoveredRow === key
    // Named while it is the hovered row, so the window's facts tell which one is.
    objectName: rowHovered ? key + "-hovered" : ""
    // Still in the window: a row taken out of its list loses its hover with
    // no move of the pointer, and that leave keeps the key.
    function listed() {
        let item = tracker;
        while (item.parent) item = item.parent;
        return item === tracker.Window.contentItem;
    }
    HoverHandler {
        onHoveredChanged: if (hovered || tracker.listed()) HomeListsView.rowHovered(tracker.key, hovered)
    }
}
