// The one-line text field: empty with its placeholder, typed into through the
// test keys (a narrow field that scrolls, then Tab to the next), secret fields
// drawn as bullets, and plain references to compare the runs with.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: page
    implicitWidth: 720
    implicitHeight: 240
    readonly property bool looked: Kit.useLook(GalleryLook.look)

    Component.onCompleted: {
        // The gallery's loader is a focus scope of its own: ask for the focus through it.
        typed.forceActiveFocus()
        Widgets.attach(page)
    }

    Column {
        x: 24
        y: 24
        spacing: 16
        LineField { objectName: "field-search"; width: 300; placeholder: "Search mods" }
        Row {
            spacing: 16
            // 99 px show ten characters.
            LineField { id: typed; objectName: "field-typed"; width: 99 }
            LineField { objectName: "field-next"; width: 200; placeholder: "Next" }
        }
        Row {
            spacing: 16
            LineField { objectName: "field-ref-shown"; width: 300; text: "fghijklmno" }
            LineField { objectName: "field-ref-next"; width: 200; text: "xy" }
        }
        Row {
            spacing: 16
            LineField { objectName: "field-secret-i"; width: 160; masked: true; text: "iiiiii" }
            LineField { objectName: "field-secret-w"; width: 160; masked: true; text: "WWWWWW" }
            LineField { objectName: "field-plain-i"; width: 160; text: "iiiiii" }
            LineField { objectName: "field-plain-w"; width: 160; text: "WWWWWW" }
        }
    }
}
