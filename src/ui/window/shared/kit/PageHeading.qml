// The large title of a page with its optional subtitle: Widgets.pageHeading.
import QtQuick

Column {
    id: root
    property var widget: ({})
    property string name: "page-heading"
    property string titleName: name + "-title"
    property string subtitleName: name + "-subtitle"
    // The pages drew their headings with the system's glyphs; a heading that
    // takes their place keeps them, so a page looks the same from run to run.
    property int textRenderType: Text.QtRendering
    objectName: name
    topPadding: widget.box ? widget.box.padding.top : 26
    bottomPadding: widget.box ? widget.box.margin.bottom : 28
    WidgetText {
        objectName: root.titleName
        renderType: root.textRenderType
        widget: root.widget.title || ({})
    }
    Item {
        visible: root.widget.subtitle !== undefined
        width: 1
        height: root.widget.subtitle ? root.widget.subtitle.margin.top : 0
    }
    WidgetText {
        visible: root.widget.subtitle !== undefined
        objectName: root.widget.subtitle ? root.subtitleName : ""
        renderType: root.textRenderType
        widget: root.widget.subtitle || ({})
        width: Math.min(implicitWidth, root.widget.subtitle ? root.widget.subtitle.maxWidth : 0)
    }
}
