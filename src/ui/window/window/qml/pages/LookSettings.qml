// The settings page's look section: the language row and the themes page's
// look controls, with the language menu as an overlay above them.
import QtQuick
import Torvane.Window

Item {
    id: page
    objectName: "look-settings"
    Column {
        x: 40
        y: 32
        width: 760
        spacing: 8
        LanguageRow { id: language }
        ThemeRow {}
        LookSliderRow { which: 0 }
        LookSliderRow { which: 1 }
        AccentRow {}
        BackgroundRow {}
    }
    LanguageMenu {
        picker: language.picker
    }
}
