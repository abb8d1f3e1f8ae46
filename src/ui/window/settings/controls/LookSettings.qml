// The settings page's look section: the language row and the themes page's
// look controls, with the language menu as an overlay above them.
import QtQuick
import Torvane.Window

Item {
    id: page
    objectName: "look-settings"
    // Where the settings page puts its sections: right of the side list and
    // below the top bar, both drawn over the page, so nothing of the section
    // (its titles, a control's focus rings) lies under them.
    Column {
        x: 294
        y: 114
        width: 760
        spacing: 8
        LanguageRow { id: language }
        ThemeRow {}
        LookSliderRow { which: LookSlider.Glass }
        LookSliderRow { which: LookSlider.Blur }
        AccentRow {}
        BackgroundRow {}
    }
    LanguageMenu {
        picker: language.picker
    }
}
