// The flat Instance row's buttons, each sent to the instance's click.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Repeater {
    delegate: Component {
        ThemedButton {
            required property var modelData
            name: modelData.id
            label: modelData.label
            kind: modelData.kind
            opacity: modelData.enabled ? 1 : 0.4
            dimmed: !modelData.enabled
            onClicked: home.instanceButton(modelData.id)
        }
    }
}
