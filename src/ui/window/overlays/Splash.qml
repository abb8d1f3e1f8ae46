// The start-up splash: the game's name, its letters rising in one after the
// other, over the backdrop; it fades out as the intro runs. While it waits a
// click starts the intro (keys do so through the splash's key watch).
import QtQuick
import Torvane.Kit
import Torvane.Window

Rectangle {
    id: layer
    objectName: "opening"
    anchors.fill: parent
    // Nothing of it is made while it is hidden, nor in the design sample.
    visible: WindowStart.designSample === null && SplashView.shown
    color: Qt.rgba(Kit.colours.surface.r, Kit.colours.surface.g, Kit.colours.surface.b,
                   Kit.colours.surface.a * SplashView.splashOpacity)

    Loader {
        anchors.fill: parent
        active: layer.visible
        sourceComponent: Item {
            // Nothing beneath takes a press or the wheel until the intro is over.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                cursorShape: SplashView.waiting ? Qt.PointingHandCursor : Qt.ArrowCursor
                onPressed: if (SplashView.waiting) SplashView.start()
                onWheel: (wheel) => wheel.accepted = true
            }

            Row {
                objectName: "opening-wordmark"
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -SplashView.splashRise
                opacity: SplashView.splashOpacity
                Repeater {
                    model: SplashView.letters
                    Item {
                        required property var modelData
                        width: letter.implicitWidth
                        height: 110
                        Text {
                            id: letter
                            y: modelData.drop
                            opacity: modelData.opacity
                            text: modelData.text
                            font.family: "Bricolage Grotesque"
                            font.pixelSize: 110
                            font.weight: Font.Bold
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 110
                            color: Kit.colours.text
                        }
                    }
                }
            }
        }
    }
}
