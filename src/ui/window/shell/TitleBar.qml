// The window's own title bar: the drag region with the mark and the title,
// then minimize, maximize or restore, and close. The window has no system
// frame, so the bar moves and sizes it itself.
import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: bar
    property var window
    readonly property bool maximized: window !== null && window.visibility === Window.Maximized
    readonly property real pad: maximized ? 0 : 5
    height: 32

    Rectangle {
        anchors.fill: parent
        visible: !Kit.glass
        color: Kit.colours.background
    }
    GlassLayer {
        anchors.fill: parent
        visible: Kit.glass
        radius: 0
    }
    // The bar's outline: clear in every look, so the bar runs into the page.
    Rectangle {
        objectName: "window-title-outline"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "transparent"
    }

    Row {
        x: bar.pad
        y: bar.pad
        width: bar.width - 2 * bar.pad
        height: bar.height - bar.pad

        MouseArea {
            id: drag
            objectName: "window-drag"
            width: parent.width - 3 * 46
            height: parent.height
            // The first move with the button held takes the window along by
            // that step and hands the rest of the move to the window manager,
            // so the window follows the pointer exactly; a press and release
            // without a move stay the window's own, so double clicks arrive.
            property point pressedAt
            property bool moving: false
            property bool movingSelf: false
            onPressed: (mouse) => {
                pressedAt = Qt.point(mouse.x, mouse.y);
                moving = movingSelf = false;
            }
            onPositionChanged: (mouse) => {
                if (!pressed || !bar.window || (moving && !movingSelf)) return;
                const dx = mouse.x - pressedAt.x;
                const dy = mouse.y - pressedAt.y;
                // A busy window can read this move after the button was let go:
                // a move handed over then would keep the pointer in the window
                // manager until the next click, which it takes (and a double
                // click is lost); the bar keeps such a drag itself.
                if (!moving && bar.maximized) {
                    moving = true;
                    if (ShellView.primaryButtonHeld()) bar.window.startSystemMove();
                    return;
                }
                bar.window.x += dx;
                bar.window.y += dy;
                if (moving) return;
                moving = true;
                // Without a window manager that moves windows, the bar moves it itself.
                movingSelf = !ShellView.primaryButtonHeld() || !bar.window.startSystemMove();
            }
            onDoubleClicked: bar.toggleMaximized()
            Row {
                height: parent.height
                leftPadding: 12
                spacing: 8
                LogoMark {
                    objectName: "window-mark"
                    size: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "window-title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Torvane Offline"
                    font.family: "Bricolage Grotesque"
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    lineHeight: 16
                    lineHeightMode: Text.FixedHeight
                    color: Kit.colours.text_muted
                    renderType: Text.NativeRendering
                }
            }
        }
        Repeater {
            model: ["window-minimize", "window-maximize", "window-close"]
            WindowButton {
                name: modelData
                maximized: bar.maximized
                height: parent.height
                onActivated: {
                    if (index === 0) bar.window.showMinimized();
                    else if (index === 1) bar.toggleMaximized();
                    else bar.window.close();
                }
            }
        }
    }

    function toggleMaximized() {
        if (!window) return;
        if (maximized) window.showNormal();
        else window.showMaximized();
    }
}
