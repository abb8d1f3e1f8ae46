// A page's title and subtitle: Themed.pageHeading. The glass look builds the
// kit's glass heading alone; a flat theme the 36 px title over the subtitle.
// A page names the title and subtitle elements its own way with `titleName`
// and `subtitleName`.
import QtQuick
import Torvane.Window

Item {
    id: root
    property string name: "page-heading"
    property string title: ""
    property string subtitle: ""
    property string titleName: ""
    property string subtitleName: ""
    readonly property var widget: { Themed.revision; return Themed.pageHeading(title, subtitle) }
    implicitWidth: shown.item ? shown.item.implicitWidth : 0
    implicitHeight: shown.item ? shown.item.implicitHeight : 0
    height: implicitHeight
    Loader {
        id: shown
        width: root.width
        sourceComponent: root.widget.glass ? glassHeading : flatHeading
    }
    Component {
        id: glassHeading
        PageHeading {
            name: root.name
            titleName: root.titleName !== "" ? root.titleName : root.name + "-title"
            subtitleName: root.subtitleName !== "" ? root.subtitleName : root.name + "-subtitle"
            widget: root.widget.glassHeading
            textRenderType: Text.NativeRendering
        }
    }
    Component {
        id: flatHeading
        Column {
            objectName: root.name
            spacing: root.widget.gap
            WidgetText {
                objectName: root.titleName !== "" ? root.titleName : root.name + "-flat-title"
                renderType: Text.NativeRendering
                widget: root.widget.title
            }
            WidgetText {
                objectName: root.subtitleName !== "" ? root.subtitleName : root.name + "-flat-subtitle"
                renderType: Text.NativeRendering
                widget: root.widget.subtitle
                width: Math.min(implicitWidth, root.widget.subtitleMaxWidth, root.width > 0 ? root.width : implicitWidth)
            }
        }
    }
}
