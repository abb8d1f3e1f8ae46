// The labelled button of either look: Themed.button. Glass: 36 px and rounded,
// its fill and opacity by hover. Flat: 34 px and square; Primary and Secondary
// bordered with their two bevel strips; every kind with the hover wash that
// fades in and out from the hover tracker.
import QtQuick
import Torvane.Window

Item {
    id: root
    property string name: ""
    property string label: ""
    property int kind: ButtonKind.Primary
    readonly property var widget: { Themed.revision; return Themed.button(name, label, kind) }
    readonly property real edge: widget.borderWidth || 0
    // A caller may lay its own fill under the label in place of the kind's.
    property color fillColour: widget.fill
    // Set by a page that fades the button while it may not act: it shows at
    // `dimmedOpacity` with the arrow over it, and takes no click, by pointer
    // or key. Such a button stays whole under the pointer while it may act,
    // as a fade on hover would read as "not now"; held, it dims and sinks as
    // every button does.
    property var dimmed: undefined
    property real dimmedOpacity: 0.4
    // A page that gives the button its own size: its side padding and label size.
    property real paddingX: widget.paddingX
    property real labelSize: widget.size
    // A name for the button's face, where a page's grab reads its fill.
    property string faceName: ""
    // A page may ink the label itself (the danger colour of an armed removal).
    property var labelColour: undefined
    signal clicked()

    objectName: name
    implicitWidth: text.implicitWidth + 2 * paddingX + 2 * edge
    implicitHeight: widget.height
    width: implicitWidth
    height: implicitHeight
    readonly property bool held: mouse.pressed && !dimmed
    opacity: dimmed ? dimmedOpacity : held ? widget.pressedOpacity : dimmed === undefined ? widget.opacity : 1
    transform: Translate { y: root.held ? (root.widget.pressedSink || 0) : 0 }
    activeFocusOnTab: true
    Keys.onSpacePressed: if (!root.dimmed) root.clicked()
    Keys.onReturnPressed: if (!root.dimmed) root.clicked()

    FocusRings { target: root; outer: root.widget.focusOuter; inner: root.widget.focusInner; radius: root.widget.radius }
    Rectangle {
        objectName: root.faceName
        anchors.fill: parent
        radius: root.widget.radius
        color: root.fillColour
        border.width: root.edge
        border.color: root.widget.border
        antialiasing: radius > 0
    }
    // The wash covers the whole button, border included, under the strips and the label.
    Rectangle {
        objectName: root.name + "-wash"
        visible: root.widget.wash.visible
        anchors.fill: parent
        color: root.widget.wash.colour
    }
    Repeater {
        model: root.widget.strips
        Rectangle {
            required property var modelData
            x: root.edge
            width: root.width - 2 * root.edge
            y: modelData.top ? root.edge : root.height - root.edge - modelData.height
            height: modelData.height
            color: modelData.fill
        }
    }
    Text {
        id: text
        objectName: root.name + "-label"
        // Centred in the row above its bottom padding.
        x: (root.width - width) / 2
        y: (root.height - root.widget.labelBottomPadding - height) / 2
        // Labels may carry service texts (a currency code): never read as markup.
        textFormat: Text.PlainText
        text: root.widget.label
        font.family: root.widget.family
        font.pixelSize: root.labelSize
        font.weight: root.widget.weight
        lineHeightMode: root.widget.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
        lineHeight: root.widget.lineHeight > 0 ? root.widget.lineHeight : 1.0
        height: root.widget.lineHeight > 0 ? root.widget.lineHeight : implicitHeight
        verticalAlignment: Text.AlignVCenter
        color: root.labelColour === undefined ? root.widget.text : root.labelColour
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.dimmed || !root.enabled ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: if (!root.dimmed) root.clicked()
        onContainsMouseChanged: Themed.recordHover(root.name, containsMouse)
    }
}
