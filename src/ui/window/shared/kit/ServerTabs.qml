// The glass tab strip of a hosted server: Players, Settings, Backups.
import QtQuick
import Torvane.Kit

Row {
    spacing: 4
    Repeater {
        model: { Kit.serverTab; Kit.revision; return Kit.serverTabs() }
        NavPill { look: modelData; onClicked: Kit.click(modelData.id) }
    }
}
