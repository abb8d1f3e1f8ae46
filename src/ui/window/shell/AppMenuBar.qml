import QtQuick
import Qt.labs.platform as Platform

// The application's menus in the desktop's own menu bar, where the desktop
// keeps one for every application (a global menu on the session bus). Where
// it keeps none nothing shows: the window draws no menu bar of its own.
// The menus are declared here, not made one by one, so each knows its bar
// as it is made.
Platform.MenuBar {
    id: bar

    // The two menus, each [{title, label, action}], in their order.
    required property var entries
    // Runs an application action by its registered name.
    required property QtObject actions

    Platform.Menu {
        title: bar.entries[0].title
        Platform.MenuItem {
            text: bar.entries[0].label
            onTriggered: bar.actions.trigger(bar.entries[0].action)
        }
    }
    Platform.Menu {
        title: bar.entries[1].title
        Platform.MenuItem {
            text: bar.entries[1].label
            onTriggered: bar.actions.trigger(bar.entries[1].action)
        }
    }
}
