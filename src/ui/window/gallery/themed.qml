// The flat-theme pieces: the logo mark at the title bar's 16 px and at 32 px.
import QtQuick
import Torvane.Window
import "../shared/kit"

Item {
    Row {
        x: 40
        y: 40
        spacing: 40
        LogoMark { objectName: "logo-16"; size: 16 }
        LogoMark { objectName: "logo-32"; size: 32 }
    }
}
