// A segmented choice drawn from its tray (Widgets.choice(id)); a click runs the
// option's change through Widgets.choose.
import QtQuick
import Torvane.Window

OptionStrip {
    id: root
    property string trayId: ""
    widget: Widgets.choice(trayId)
    Connections {
        target: Widgets
        function onChoices_changed() { root.widget = Widgets.choice(root.trayId) }
    }
    onChosen: (position) => Widgets.choose(root.trayId, position)
}
