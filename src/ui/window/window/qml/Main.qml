import QtQuick
import QtQuick.Window
import Torvane.Window
import "kit"

Window {
    objectName: "launcher-window"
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
