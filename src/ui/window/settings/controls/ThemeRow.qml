// The launcher theme: the kit's tray of the three options, the current one marked.
import QtQuick
import Torvane.Window
import "../../shared/kit"

LookRow {
    id: root
    property var data_: { LookPages.revision; return LookPages.theme() }
    readonly property var strip: data_.strip || ({})
    objectName: "theme-row"
    row: data_.row || ({})

    OptionStrip {
        widget: root.strip
        onChosen: (position) => LookPages.chooseTheme(position)
    }
}
