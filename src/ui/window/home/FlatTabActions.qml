// The flat tabs' actions, at the right end of the strip's row: the shown
// tab's own buttons (Mods: Update all and Add mods; Multiplayer: Add server;
// Packs: its header; Screenshots: Show all and Open folder), or the Console's
// line count.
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
            const mods = HomeListsView.mods;
            const list = [];
            if ((mods.updateAll || "") !== "") list.push({ id: "instance-mods-update-all", label: mods.updateAll, kind: ButtonKind.Secondary });
            list.push({ id: "instance-mods-add", label: mods.addLabel || "", kind: ButtonKind.Secondary });
            return list;
        }
        case "Multiplayer":
            return [{ id: "server-add", label: HomeListsView.servers.addLabel || "", kind: ButtonKind.Secondary }];
        case "Packs":
            return PacksView.tab.header || [];
        case "Screenshots": {
            const shots = HomeScreenshotsView.screenshots;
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
        case "instance-mods-update-all": HomeListsView.updateAllMods(); break;
        case "instance-mods-add": HomeHeroView.openModsPage(); break;
        case "server-add": HomeListsView.toggleAddServer(); break;
        case "screenshots-all": HomeScreenshotsView.toggleShowAllScreenshots(); break;
        case "screenshots-folder": HomeScreenshotsView.openScreenshotsFolder(); break;
        default: PacksView.click(id);
        }
    }
    // The header buttons the instance pages share: the large Secondary glass
    // button, labelled from its own English text; the Mods tab's, the kit's
    // large Secondary button holding the tab's own words.
    readonly property var labelled: ({ "server-add": "Add server", "screenshots-folder": "Open folder",
                                       "packs-add": "Add pack\u2026", "packs-folder": "Open folder" })
    readonly property var large: ({ "instance-mods-update-all": true, "instance-mods-add": true,
                                    "screenshots-all": true })
    // The Console's header: its line count, a caption in the muted text colour.
    Text {
        objectName: actions.shown === "Console" ? "console-count" : ""
        visible: actions.shown === "Console"
        anchors.verticalCenter: parent.verticalCenter
        text: HomeOverviewView.console.countText || ""
        font.family: "Geist"
        font.pixelSize: 12
        lineHeightMode: Text.FixedHeight
        lineHeight: 18
        color: Kit.colours.text_muted
        renderType: Text.NativeRendering
    }
    Repeater {
        model: actions.visible ? actions.buttons : []
        delegate: Component {
            Loader {
                id: slot
                required property var modelData
                sourceComponent: actions.large[modelData.id] ? largeButton
                               : actions.labelled[modelData.id] !== undefined ? labelledButton : themedButton
                Component {
                    id: largeButton
                    LargeButton {
                        widget: { Widgets.revision; return Widgets.largeButton(slot.modelData.id, LargeButtonKind.Secondary) }
                        faceName: slot.modelData.id + "-face"
                        label: slot.modelData.label
                        onClicked: actions.click(slot.modelData.id)
                    }
                }
                Component {
                    id: labelledButton
                    LabelledSecondaryButton {
                        name: slot.modelData.id
                        text: actions.labelled[slot.modelData.id]
                        onClicked: if (!slot.modelData.dimmed) actions.click(slot.modelData.id)
                    }
                }
                Component {
                    id: themedButton
                    ThemedButton {
                        name: slot.modelData.id
                        label: slot.modelData.label
                        kind: slot.modelData.kind
                        dimmed: slot.modelData.dimmed === true
                        onClicked: if (!slot.modelData.dimmed) actions.click(slot.modelData.id)
                    }
                }
            }
        }
    }
}
