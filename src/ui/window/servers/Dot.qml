// The glass Servers page's status dot: green while running (0), amber
// while starting (1), else faint.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Rectangle {
    property int tone: 2
    width: 8
    height: 8
    radius: 4
    color: tone === 0 ? Kit.colours.success : tone === 1 ? Kit.colours.warning
                                                        : Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.35)
}
