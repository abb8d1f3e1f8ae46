// An overlay of the window made from its own file the first time it opens,
// then kept: a window that never opens it never compiles its types, and a
// second opening finds it made.
import QtQuick

Loader {
    id: overlay
    // Whether the overlay is open (or about to draw) now.
    property bool wanted: false
    anchors.fill: parent
    active: false
    onWantedChanged: {
        if (wanted) active = true
        lastInside = null
    }
    Component.onCompleted: if (wanted) active = true

    // While it is open Tab and Shift+Tab go round its own stops: what lies
    // under it is out of the keyboard's reach as it is out of the pointer's.
    property Item lastInside: null
    function holds(item) {
        for (let at = item; at; at = at.parent)
            if (at === overlay.item) return true
        return false
    }
    // The stop at its end in one direction: walked from one of its own until
    // the chain leaves it (bounded, as a chain of one item comes back to it).
    function endStop(from, forward) {
        let end = from
        for (let steps = 0; steps < 1000; ++steps) {
            const next = end.nextItemInFocusChain(forward)
            if (!next || next === from || !holds(next)) break
            end = next
        }
        return end
    }
    Connections {
        target: overlay.Window.window
        enabled: overlay.wanted && overlay.item !== null && overlay.item.visible
        function onActiveFocusItemChanged() {
            const now = overlay.Window.activeFocusItem
            if (!now) return
            if (overlay.holds(now)) {
                overlay.lastInside = now
                return
            }
            const from = overlay.lastInside
            if (!from || !from.visible) return
            overlay.lastInside = null
            const forward = from.nextItemInFocusChain(true) === now
            overlay.endStop(from, !forward).forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        }
    }
}
