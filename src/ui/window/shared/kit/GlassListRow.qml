// A full-width row of the home page's lists; the page adds its content.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    fadeLayer: widget.layer || null
    stillFill: widget.stillFill
}
