// An overlay of the window made from its own file the first time it opens,
// then kept: a window that never opens it never compiles its types, and a
// second opening finds it made.
import QtQuick

Loader {
    // Whether the overlay is open (or about to draw) now.
    property bool wanted: false
    anchors.fill: parent
    active: false
    onWantedChanged: if (wanted) active = true
    Component.onCompleted: if (wanted) active = true
}
