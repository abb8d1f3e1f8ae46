// A page's title and subtitle: Themed.pageHeading. The glass look builds the
// kit's glass heading alone; a flat theme the 36 px title over the subtitle.
import QtQuick
import Torvane.Window

Item {
    id: root
    property string name: "page-heading"
    property string title: ""
    property string subtitle: ""
    readonly property var widget: { Themed.revision; return Themed.pageHeading(title, subtitle) }
    implicitWidth: shown.item ? shown.item.implicitWidth : 0
    implicitHeight: shown.item ? shown.item.implicitHeight : 0
    Loader {
        id: shown
        sourceComponent: root.widget.glass ? glassHeading : flatHeading
    }
    Component {
        id: glassHeading
        PageHeading { name: root.name; widget: root.widget.glassHeading }
    }
    Component {
        id: flatHeading
        Column {
            objectName: root.name
            spacing: root.widget.gap
            WidgetText {
                objectName: root.name + "-flat-title"
                widget: root.widget.title
            }
            WidgetText {
                objectName: root.name + "-flat-subtitle"
                widget: root.widget.subtitle
                width: Math.min(implicitWidth, root.widget.subtitleMaxWidth)
            }
        }
    }
}
