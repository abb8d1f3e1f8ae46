// A full-width row of the home page's lists; the page adds its content.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    fadeLayer: spec.layer || null
    stillFill: spec.stillFill
}
