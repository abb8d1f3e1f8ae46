// The glass Overview's rows of instance settings, each with its buttons.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Column {
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    spacing: 0
    Repeater {
        model: root.overviewShown ? root.rows : []
        delegate: Component {
            ThemedSettingRow {
                required property var modelData
                name: modelData.id
                title: modelData.title
                description: modelData.description
                descriptionFamily: modelData.mono ? "Geist Mono" : ""
                Row {
                    spacing: 8
                    Repeater {
                        model: modelData.buttons
                        delegate: Component {
                            ThemedButton {
                                required property var modelData
                                name: modelData.id
                                label: modelData.label
                                kind: modelData.kind
                                dimmed: !modelData.enabled
                                onClicked: HomeOverviewView.overviewButton(modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }
}
