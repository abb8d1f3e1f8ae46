// The widget kit: buttons, large buttons, switches, trays, menu rows, list rows,
// headings and setting rows, in the order Tab visits them.
import QtQuick
import Torvane.Window
import "../shared/kit"

Item {
    id: page
    implicitWidth: 1000
    implicitHeight: 720

    Component.onCompleted: {
        Widgets.showGalleryChoices()
        Widgets.attach(page)
    }

    // The tab order as named elements: "tab-{n}-{id}", once the page is on screen.
    Connections {
        target: Widgets
        function onFrameShown() { tabs.model = Widgets.tabOrder(page) }
    }
    Repeater {
        id: tabs
        model: []
        Item {
            required property int index
            required property string modelData
            objectName: "tab-" + index + "-" + modelData
        }
    }

    Flow {
        id: buttons
        x: 24
        y: 24
        width: 952
        spacing: 16
        GlassButton { widget: Widgets.button("owner-copy", "", "Copy code", 36) }
        GlassButton { widget: Widgets.button("instance-mods-add", "plus-sign", "Find mods", 36) }
        GlassButton { widget: Widgets.primaryButton("server-save", "Add", 44, 14) }
        GlassIconButton { widget: Widgets.iconButton("add-instance", "plus-sign", 36, 16, 10, false) }
        GlassIconButton { widget: Widgets.iconButton("nav-Settings", "sliders-horizontal", 40, 19, 10, true) }
        GlassIconTile { widget: Widgets.iconTile("home-mods", "puzzle") }
        LargeButton { widget: Widgets.largeButton("owner-open", LargeButtonKind.Primary); label: "Open link" }
        LargeButton { widget: Widgets.largeButton("join-friend", LargeButtonKind.Secondary); label: "Join" }
        LargeButton { widget: Widgets.largeButton("owner-later", LargeButtonKind.Quiet); label: "Not now" }
        GlassSwitch {
            id: everything
            property bool on: true
            widget: Widgets.toggleSwitch("mods-everything-switch", on)
            onClicked: { on = !on; widget = Widgets.toggleSwitch("mods-everything-switch", on) }
        }
        GlassSwitch { widget: Widgets.toggleSwitch("console-follow-switch", false) }
    }

    Flow {
        id: trays
        x: 24
        y: buttons.y + buttons.height + 24
        width: 952
        spacing: 16
        SegmentedChoice { trayId: "appearance" }
        SegmentedChoice { trayId: "while-playing" }
        SegmentedChoice { trayId: "server-tabs" }
        SegmentedChoice { trayId: "pack-filter" }
        SegmentedChoice { trayId: "empty-tray" }
    }

    Row {
        id: shellRow
        x: 24
        y: trays.y + trays.height + 24
        spacing: 16
        ShellEntry { widget: Widgets.tabButton("nav-Home", "Home", true) }
        ShellEntry { widget: Widgets.tabButton("nav-Mods", "Mods", false) }
        ShellEntry { widget: Widgets.chipButton("account"); width: 120 }
        ShellEntry { widget: Widgets.selectableItem("mc-1.21", true); width: 160 }
    }

    Column {
        id: menu
        x: 24
        y: shellRow.y + shellRow.height + 24
        width: 300
        spacing: 4
        GlassMenuItem { widget: Widgets.menuItem("row-menu-edit", "Edit", "pencil-edit-02", false) }
        GlassMenuItem { widget: Widgets.menuItem("row-menu-delete", "Delete", "delete-02", true) }
        GlassTickItem { widget: Widgets.tickItem("language-pick-system", "System", true) }
        GlassTickItem { widget: Widgets.tickItem("language-pick-de", "Deutsch", false) }
        GlassPopoverOption { widget: Widgets.popoverOption("play-prepare", "Prepare", "Get the game files ready", true) }
        GlassPopoverOption { widget: Widgets.popoverOption("play-skip", "Skip checks", "Start without looking for updates", false) }
        GlassListRow {
            widget: Widgets.listRow("mods-row-sodium", true, false)
            TitleBlock { name: "mods-row-sodium-text"; maxWidth: 276; widget: Widgets.rowTitleStatus("Sodium", 0, 0, "Enabled") }
        }
    }

    Column {
        x: 360
        y: menu.y
        width: 616
        PageHeading { widget: Widgets.pageHeading("Servers", "Host a world for your friends") }
        SettingRow {
            objectName: "setting-snapshots"
            widget: Widgets.settingRow("Show snapshots", true, true)
            description: "Test versions of the game"
            GlassSwitch { widget: Widgets.toggleSwitch("snapshots-switch", false) }
        }
    }
}
