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
            dimmed: !modelData.enabled
            onClicked: HomeOverviewView.instanceButton(modelData.id)
        }
    }
}
