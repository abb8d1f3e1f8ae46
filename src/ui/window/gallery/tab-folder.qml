// The home page's tab area at the sizes where its glass changes shape: a
// folder when the row of tabs leaves 36 px beside it and 40 px below it, one
// rounded surface when either falls a pixel short; and the floating toast.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: page
    implicitWidth: 640
    implicitHeight: 320
    readonly property bool looked: Kit.useLook(GalleryLook.look)

    component Tabs: Row {
        spacing: 4
        Rectangle { width: 60; height: 40; color: "transparent" }
        Rectangle { width: 60; height: 40; color: "transparent" }
    }
    component Marked: TabFolder {
        id: marked
        // Names what the glass was painted as, for the gallery's checks.
        Item { objectName: marked.objectName + "-" + marked.shape; width: 1; height: 1 }
    }

    // The row of tabs is 124 × 40.
    Marked { objectName: "folder-fits"; x: 24; y: 24; width: 124 + 36; height: 40 + 40; tabs: Tabs {} }
    Marked { objectName: "folder-narrow"; x: 224; y: 24; width: 124 + 35; height: 40 + 40; tabs: Tabs {} }
    Marked { objectName: "folder-short"; x: 424; y: 24; width: 124 + 36; height: 40 + 39; tabs: Tabs {} }

    FloatingToast {
        objectName: "toast-floating"
        Component.onCompleted: Kit.copyText("the world's folder")
    }
}
