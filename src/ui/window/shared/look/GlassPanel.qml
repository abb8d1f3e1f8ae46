// A frosted panel: the glass layer first, its children on top.
import QtQuick
import Torvane.Window

Item {
    id: panel
    property real radius: 0
    // 0 regular, 1 strong
    property int kind: GlassLayer.Regular
    default property alias content: body.data
    // The scrolled view a long panel lies in (a list of a hundred installed
    // mods runs many windows tall): then only the band of it in view and a
    // little beyond is frosted, moved on in steps, so no paint is larger
    // than a few windows. The band's cut edges lie outside the view.
    property Flickable viewport: null

    readonly property var band: {
        const whole = { top: 0, bottom: height }
        if (!viewport || height <= viewport.height * 2) return whole
        // Read so the band follows the view and whatever moves the panel in it.
        viewport.contentY; viewport.originY; viewport.contentHeight
        const at = panel.mapToItem(viewport.contentItem, 0, 0).y
        const seenTop = viewport.contentY - at
        const step = 256, margin = 64
        return { top: Math.max(0, Math.floor((seenTop - margin) / step) * step),
                 bottom: Math.min(height, Math.ceil((seenTop + viewport.height + margin) / step) * step) }
    }

    GlassLayer {
        objectName: panel.objectName ? panel.objectName + "-layer" : ""
        y: panel.band.top
        width: panel.width
        height: Math.max(0, panel.band.bottom - panel.band.top)
        kind: panel.kind
        radius: panel.radius
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
