import QtQuick
import QtQuick.Window
import Torvane.Window
import "kit"
import "shell"

Window {
    id: launcherWindow
    objectName: "launcher-window"
    // The launcher draws its own title bar.
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 1180
    height: 760
    visible: true
    title: "Torvane Offline"
    color: "#0a0919"

    Backdrop {
        objectName: "backdrop"
        anchors.fill: parent
        // The design sample page paints its own sky over all of it.
        visible: designSample === null
    }

    TitleBar {
        id: titleBar
        objectName: "title-bar"
        window: launcherWindow
        width: parent.width
        z: 2
    }
    SideList {
        id: sideList
        objectName: "sidebar"
        x: 14
        anchors.top: titleBar.bottom
        anchors.topMargin: 14
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        visible: designSample === null
        z: 2
    }
    TopBar {
        id: topBar
        x: sideList.x + sideList.width + 32
        anchors.top: titleBar.bottom
        anchors.topMargin: 8
        visible: designSample === null
        z: 2
    }
    // Which page shows; the pages themselves come with their own parts.
    Text {
        objectName: "shown-page"
        visible: false
        text: shell.page
    }

    // The start-up notice of the data folder, above the page until the settings page shows it.
    KitText {
        objectName: "data-notice"
        anchors.top: topBar.bottom
        anchors.topMargin: 12
        x: topBar.x
        z: 2
        visible: shell.notice !== ""
        block: Widgets.mutedText(shell.notice)
        renderType: Text.NativeRendering
    }

    Item {
        objectName: "page"
        anchors.fill: parent

        Loader {
            anchors.fill: parent
            active: designSample !== null
            source: "design_sample/SamplePage.qml"
        }
        // Test builds may name a page to show here; otherwise the source is empty.
        Loader {
            anchors.fill: parent
            source: testPage
        }
        KitText {
            objectName: "empty-page-note"
            anchors.centerIn: parent
            visible: designSample === null && testPage.toString() === ""
            block: Widgets.mutedText(emptyPageNote)
            // Rasterised on the CPU: the same pixels on every run, whatever the GPU.
            renderType: Text.NativeRendering
        }
    }
}
