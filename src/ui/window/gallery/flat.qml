// The themed widgets: buttons of the three kinds (one hovered 80 ms before the
// end), switches caught at known moments of their slide, option strips, setting
// rows, the page heading, a caption chip, count pills and an action row. The
// themed clock is held and advanced, so every moment is the same on each run.
import QtQuick
import Torvane.Window
import "../shared/kit"

Item {
    id: page
    implicitWidth: 1000
    implicitHeight: 720

    Component.onCompleted: {
        Themed.holdClock()
        first.active = true
        Themed.advanceClock(240)
        first.item.twice.on = false
        mid.active = true
        Themed.recordHover("flat-quiet-half", true)
        Themed.advanceClock(40)
        // Back on while the off slide runs: a fresh slide from the far end.
        first.item.twice.on = true
        Themed.advanceClock(40)
        last.active = true
    }

    Loader {
        id: first
        active: false
        x: 24
        y: 24
        sourceComponent: Column {
            property alias twice: twiceSwitch
            spacing: 24
            Row {
                spacing: 16
                ThemedButton { name: "flat-primary"; label: "Play"; kind: ButtonKind.Primary }
                ThemedButton { name: "flat-secondary"; label: "Edit"; kind: ButtonKind.Secondary }
                ThemedButton { name: "flat-quiet"; label: "Cancel"; kind: ButtonKind.Quiet }
                ThemedButton { name: "flat-quiet-half"; label: "Cancel"; kind: ButtonKind.Quiet }
            }
            Row {
                spacing: 16
                ThemedSwitch { name: "flat-switch-end"; on: true }
                ThemedSwitch { name: "flat-switch-off"; on: false }
                ThemedSwitch { id: twiceSwitch; name: "flat-switch-twice"; on: true }
            }
            Row {
                spacing: 16
                OptionStrip {
                    widget: {
                        Themed.revision
                        return Themed.strip("flat-mode", [{ value: "survival", label: "Survival" },
                                                          { value: "creative", label: "Creative" },
                                                          { value: "adventure", label: "Adventure" }], "creative")
                    }
                }
                OptionStrip { widget: { Themed.revision; return Themed.strip("flat-empty", [], "") } }
            }
            Column {
                width: 600
                ThemedSettingRow { name: "flat-row-bare"; title: "Motion" }
                ThemedSettingRow {
                    name: "flat-row"
                    title: "Launcher theme"
                    description: "Free for everyone."
                    ThemedSwitch { name: "flat-row-switch"; on: true }
                }
                ThemedSettingRow {
                    name: "flat-row-card"
                    title: "Accent"
                    leading: Rectangle { objectName: "flat-row-card-swatch"; width: 40; height: 40; color: "#88c0d0" }
                }
                // As the settings page's sections build it: the leading item rounded to 8 px.
                ThemedSettingRow {
                    name: "flat-row-cards"
                    title: "Accent"
                    settingsCards: true
                    leading: Rectangle { objectName: "flat-row-cards-swatch"; width: 40; height: 40; color: "#88c0d0" }
                }
                ThemedSettingRow {
                    name: "flat-row-element"
                    description: "Shown beside the title."
                    titleElement: Text { objectName: "flat-row-element-title"; text: "Language"; width: 120; height: 20 }
                }
            }
            ThemedPageHeading { name: "flat-heading"; title: "Settings"; subtitle: "Everything in one place." }
            Row {
                spacing: 16
                CaptionChip { objectName: "flat-chip"; text: "26.3" }
                CountPill { name: "home-tab-Mods"; icon: "puzzle"; label: "Mods"; count: 3; selected: true }
                CountPill { name: "home-tab-Packs"; label: "Packs" }
            }
            Item {
                width: 400
                height: action.height
                GlassActionRow { id: action; name: "server-create"; icon: "plus-sign"; label: "Create a server" }
            }
        }
    }
    // Shown 240 ms after the others: 80 ms into its slide at the end.
    Loader {
        id: mid
        active: false
        x: 600
        y: 24 + 34 + 24
        sourceComponent: ThemedSwitch { name: "flat-switch-mid"; on: true }
    }
    // Shown last: its slide has not begun.
    Loader {
        id: last
        active: false
        x: 700
        y: 24 + 34 + 24
        sourceComponent: ThemedSwitch { name: "flat-switch-start"; on: true }
    }
}
