// One of the instance dialog's choices, as the kit describes it: a card (kinds,
// loaders, start-from), a list row (versions) or a 52 px tile (icons and
// colours). Each is a tab stop ringed while the keyboard moves, and a click,
// Space or Enter picks it; a choice that cannot be picked is disabled.
import QtQuick
import Torvane.Window
import "../../shared/kit"

KitBox {
    id: choice
    property string shape: "card"  // "card", "row" or "tile"
    property string name: ""
    property bool selected: false
    // What the caller lays around its content: padding on every side and the gap between its children.
    property real padding: 0
    property real gap: -1
    faceName: name + "-face"
    // A row's and a tile's children are centred across them; a card lays its own.
    centresAcross: shape !== "card"
    readonly property var described: {
        Widgets.revision;
        const made = shape === "row" ? Widgets.choiceRow(name, selected)
                   : shape === "tile" ? Widgets.choiceTile(name, selected)
                   : Widgets.choiceCard(name, selected);
        return made.box;
    }
    box: {
        const b = Object.assign({}, choice.described);
        // A row keeps 16 px at its sides.
        const side = choice.shape === "row" ? 16 : choice.padding;
        if (choice.padding > 0) b.padding = { top: choice.padding, right: side, bottom: choice.padding, left: side };
        if (choice.gap >= 0) b.gap = choice.gap;
        // Only a choice not picked changes under the pointer.
        if (b.hoverFill !== undefined) {
            const style = choice.shape === "row" ? PageStyle.dialogs.choiceRow
                        : choice.shape === "tile" ? PageStyle.dialogs.choiceTile : PageStyle.dialogs.choiceCard;
            b.hoverFill = style.hover.background;
        }
        return b;
    }
}
