// A page drawn as one list view: the blocks above its rows are the list's
// header and those below them its footer, so a long list makes delegates
// only for the rows in view. A list view holds its rows still and moves its
// header when the header changes height (and clamps its place to the new
// bounds first); a page scrolled to somewhere in its header is put back at
// the same distance from its top, so that what is in view stays put (a
// gallery's next picture, a culled list in the header measuring its rows),
// as on a plain scrolled page. A list view without a single row goes back
// to its start at every relayout: a page gives it one empty row while it has
// none of its own. A new model starts the list again as well: a page keeps
// one model and moves its rows in place (a click, more rows, a redraw).
import QtQuick

ListView {
    id: view
    readonly property real headerHeight: headerItem ? headerItem.height : 0
    // The header's height the view last stood by, and the view's distance
    // from the page's top as the player (or a step of the page) left it.
    property real heldHeader: 0
    property real heldOffset: 0
    onHeaderItemChanged: heldHeader = headerHeight
    // A move made while the header changes height is the list's own, not the player's.
    onContentYChanged: {
        if (!headerItem || headerItem.height === heldHeader) heldOffset = contentY - originY
    }
    onHeaderHeightChanged: {
        const had = heldHeader
        heldHeader = headerHeight
        if (had <= 0 || heldOffset >= had) return
        const target = originY + Math.min(heldOffset, Math.max(0, contentHeight - height))
        if (Math.abs(contentY - target) > 0.5) contentY = target
    }
}
