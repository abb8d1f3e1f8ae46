// The large title of a page with its optional subtitle: Widgets.pageHeading.
import QtQuick

Column {
    id: root
    property var spec: ({})
    property string name: "page-heading"
    objectName: name
    topPadding: spec.box ? spec.box.padding.top : 26
    bottomPadding: spec.box ? spec.box.margin.bottom : 28
    SpecText {
        objectName: root.name + "-title"
        spec: root.spec.title || ({})
    }
    Item {
        visible: root.spec.subtitle !== undefined
        width: 1
        height: root.spec.subtitle ? root.spec.subtitle.margin.top : 0
    }
    SpecText {
        visible: root.spec.subtitle !== undefined
        objectName: root.spec.subtitle ? root.name + "-subtitle" : ""
        spec: root.spec.subtitle || ({})
        width: Math.min(implicitWidth, root.spec.subtitle ? root.spec.subtitle.maxWidth : 0)
    }
}
