// Microsoft's four squares, `size` px across.
import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: mark
    property real size: 18
    width: size
    height: size
    Repeater {
        model: [{"x": 1, "y": 1, "c": "#f25022"}, {"x": 11, "y": 1, "c": "#7fba00"},
                {"x": 1, "y": 11, "c": "#00a4ef"}, {"x": 11, "y": 11, "c": "#ffb900"}]
        Rectangle {
            required property var modelData
            required property int index
            // A named mark names its squares, for the window's tests.
            objectName: mark.objectName === "" ? "" : mark.objectName + "-" + index
            x: modelData.x * mark.size / 21
            y: modelData.y * mark.size / 21
            width: 9 * mark.size / 21
            height: width
            color: modelData.c
        }
    }
}
