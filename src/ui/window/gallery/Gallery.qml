// The gallery's window: one section over the look's background, sized by the
// section when it gives an implicit size.
import QtQuick
import QtQuick.Window
import Torvane.Window

Window {
    id: root
    objectName: "gallery-window"
    readonly property bool sectionFailed: section.status === Loader.Error
    width: section.item && section.item.implicitWidth > 0 ? section.item.implicitWidth : 1180
    height: section.item && section.item.implicitHeight > 0 ? section.item.implicitHeight : 760
    visible: true
    title: "Torvane Offline"
    color: GalleryLook.palette.background

    Loader {
        id: section
        objectName: "gallery-section"
        anchors.fill: parent
        source: GalleryLook.page
        asynchronous: false
    }
}
