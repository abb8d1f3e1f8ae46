// A menu that opens 8 px below a 56 px control of the hero: a card of
// entries, each the kit's popover option with a title and a detail; an entry
// marked `current` ends in a tick.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Rectangle {
    id: menu
    property var entries: []
    signal picked(string id)
    y: 64
    height: column.implicitHeight + 12
    radius: 16
    // The shadowed glass card is the menu's ground: its frost hides what lies
    // beneath, where a faint wash let the fields under it show through.
    color: "transparent"
    readonly property real shadowMargin: 40
    BoxShadow {
        x: -menu.shadowMargin
        y: -menu.shadowMargin
        width: menu.width + 2 * menu.shadowMargin
        height: menu.height + 2 * menu.shadowMargin
        margin: menu.shadowMargin
        radius: menu.radius
        shadows: Glass.cardShadows()
    }
    GlassPanel {
        objectName: menu.objectName + "-card"
        anchors.fill: parent
        radius: menu.radius
    }
    Column {
        id: column
        x: 6
        y: 6
        width: parent.width - 12
        Repeater {
            model: menu.entries
            // The kit's popover option (its padding, type and hover fade),
            // the current version's tick at its end.
            delegate: KitBox {
                id: option
                readonly property bool ticked: modelData.current || false
                // Not `column`: the kit's box has a property of that name.
                width: menu.width - 12
                enabled: !(modelData.disabled || false)
                property var widget: { Widgets.revision; return Widgets.popoverOption(modelData.id, modelData.title || "",
                                                                                      modelData.detail || "",
                                                                                      modelData.disabled || false) }
                box: widget.box || ({})
                fadeLayer: widget.layer || null
                onClicked: menu.picked(modelData.id)
                Column {
                    width: option.width - option.pad.left - option.pad.right - (option.ticked ? 17 + (option.box.gap || 0) : 0)
                    WidgetText {
                        objectName: modelData.id + "-title"
                        widget: option.widget.title || ({})
                        width: parent.width
                        elide: Text.ElideRight
                    }
                    WidgetText {
                        objectName: modelData.id + "-detail"
                        widget: option.widget.description || ({})
                        width: parent.width
                    }
                }
                trailing: Icon {
                    objectName: modelData.id + "-tick"
                    visible: option.ticked
                    width: 17
                    height: 17
                    source: "icons/glass/tick-02.svg"
                    color: Kit.colours.accent_text
                }
            }
        }
    }
}
