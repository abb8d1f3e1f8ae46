// A panel of the Home tabs made from its own file the first time it is
// wanted, then kept: a window that never opens a tab (or never shows a look)
// never compiles its panel's types, and showing it again finds it made.
import QtQuick

Loader {
    // The panel's file and the properties it is made with.
    property url panel
    property var initial: ({})
    // Whether the panel shows now, as its own `visible` was before.
    property bool shown: false
    // Made once shown with its column on screen: not while the look, the
    // tab's scroll or the page that holds it is hidden.
    readonly property bool wanted: shown && parent !== null && parent.visible
    // Unmade, it takes no room and no spacing in its column.
    visible: shown && item !== null
    onWantedChanged: make()
    Component.onCompleted: make()

    function make() {
        if (wanted && status === Loader.Null)
            setSource(panel, initial);
    }
}
