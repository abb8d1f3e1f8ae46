// The flat tabs' actions, at the right end of the strip's row: the shown
// tab's own buttons (Mods: Update all and Add mods; Multiplayer: Add server;
// Packs: its header; Screenshots: Show all and Open folder).
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Row {
    id: actions
    property string shown
    spacing: 8
    readonly property var buttons: {
        switch (actions.shown) {
        case "Mods": {
            const mods = HomeView.mods;
            const list = [];
            if ((mods.updateAll || "") !== "") list.push({ id: "instance-mods-update-all", label: mods.updateAll, kind: ButtonKind.Secondary });
            list.push({ id: "instance-mods-add", label: mods.addLabel || "", kind: ButtonKind.Secondary });
            return list;
        }
        case "Multiplayer":
            return [{ id: "server-add", label: HomeView.servers.addLabel || "", kind: ButtonKind.Secondary }];
        case "Packs":
            return PacksView.tab.header || [];
        case "Screenshots": {
            const shots = HomeView.screenshots;
            const list = [];
            if ((shots.allButton || "") !== "") list.push({ id: "screenshots-all", label: shots.allButton, kind: ButtonKind.Secondary });
            list.push({ id: "screenshots-folder", label: shots.folderLabel || "", kind: ButtonKind.Secondary });
            return list;
        }
        }
        return [];
    }
    function click(id) {
        switch (id) {
        case "instance-mods-update-all": HomeView.updateAllMods(); break;
        case "instance-mods-add": HomeView.openModsPage(); break;
        case "server-add": HomeView.toggleAddServer(); break;
        case "screenshots-all": HomeView.toggleShowAllScreenshots(); break;
        case "screenshots-folder": HomeView.openScreenshotsFolder(); break;
        default: PacksView.click(id);
        }
    }
    Repeater {
        model: actions.visible ? actions.buttons : []
        delegate: Component {
            ThemedButton {
                required property var modelData
                name: modelData.id
                label: modelData.label
                kind: modelData.kind
                dimmed: modelData.dimmed === true
                onClicked: if (!modelData.dimmed) actions.click(modelData.id)
            }
        }
    }
}
