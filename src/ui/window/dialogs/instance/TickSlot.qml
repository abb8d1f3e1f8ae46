// A version row's 20 px tick slot: the tick in the accent when checked,
// empty otherwise, so every row's text lines up.
import QtQuick
import Torvane.Window
import "../../shared/kit"

Item {
    id: slot
    property bool checked: false
    property color colour: "white"
    property string name: ""
    readonly property var described: { Widgets.revision; return Widgets.checkSlot(checked, colour) }
    width: 20
    height: 18
    KitIcon {
        objectName: slot.name
        visible: slot.described.icon !== undefined
        anchors.centerIn: parent
        widget: slot.described.icon || ({})
    }
}
