import QtQuick
import QtQuick.Window
import Torvane.Window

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
    }

    Item {
        objectName: "page"
        anchors.fill: parent
    }
}
