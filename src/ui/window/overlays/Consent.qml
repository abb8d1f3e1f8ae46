// The first-start data-collection question over the whole window: what can be
// sent, each with its switch (off until turned on), the always-on ping, the
// preview of what would be sent, and "Send nothing" or "Save choices".
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Rectangle {
    id: layer
    objectName: "consent"
    anchors.fill: parent
    // Nothing of it is made while it is hidden, nor in the design sample.
    visible: WindowStart.designSample === null && ConsentView.shown
    // The palette's background: its glass surface is a faint ink, nearly clear over the page.
    color: Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 0.92)

    Loader {
        anchors.fill: parent
        active: layer.visible
        sourceComponent: Item {
            // Nothing beneath takes a press or the wheel.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                onWheel: (wheel) => wheel.accepted = true
            }

            Rectangle {
                id: card
                objectName: "consent-card"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                width: Math.min(680, parent.width - 64)
                // As tall as its content, at most the layer's height: the body scrolls, the buttons stay.
                height: Math.min(body.contentHeight + buttons.height, parent.height - 48)
                // Opaque under the card's own fill, so the page never shows through the text.
                color: Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 1)
                border.color: Kit.colours.border
                border.width: 1
                radius: 16
                clip: true
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Kit.colours.card
                    border.color: Kit.colours.border
                    border.width: 1
                }

                Flickable {
                    id: body
                    objectName: "ask-body"
                    width: parent.width
                    height: parent.height - buttons.height
                    contentHeight: column.implicitHeight + 48
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    Column {
                        id: column
                        x: 28
                        y: 28
                        width: body.width - 56
                        spacing: 12

                        Text {
                            text: Kit.upper(ConsentView.label)
                            font.family: "Geist"
                            font.pixelSize: 11
                            font.letterSpacing: 0.44
                            color: Kit.colours.text_secondary
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: ConsentView.heading
                            font.family: "Bricolage Grotesque"
                            font.pixelSize: 20
                            font.weight: Font.Medium
                            color: Kit.colours.text
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: ConsentView.lead
                            font.family: "Geist"
                            font.pixelSize: 14
                            lineHeight: 21
                            lineHeightMode: Text.FixedHeight
                            color: Kit.colours.text_secondary
                        }
                        Column {
                            width: parent.width
                            Rectangle { width: parent.width; height: 1; color: Kit.colours.border }
                            ConsentRows { width: parent.width }
                            Item {
                                objectName: "ask-ping"
                                width: parent.width
                                height: pingTexts.implicitHeight + 20
                                Column {
                                    id: pingTexts
                                    y: 10
                                    width: parent.width - alwaysOn.implicitWidth - 16
                                    spacing: 2
                                    Text {
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        text: ConsentView.pingTitle
                                        font.family: "Geist"
                                        font.pixelSize: 14
                                        color: Kit.colours.text
                                    }
                                    Text {
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        text: ConsentView.pingText
                                        font.family: "Geist"
                                        font.pixelSize: 12
                                        lineHeight: 18
                                        lineHeightMode: Text.FixedHeight
                                        color: Kit.colours.text_secondary
                                    }
                                }
                                Text {
                                    id: alwaysOn
                                    objectName: "ask-ping-always"
                                    anchors.right: parent.right
                                    y: 12
                                    text: Kit.upper(ConsentView.alwaysOn)
                                    font.family: "Geist"
                                    font.pixelSize: 11
                                    font.letterSpacing: 0.44
                                    color: Kit.colours.text_secondary
                                }
                                Rectangle { y: parent.height - 1; width: parent.width; height: 1; color: Kit.colours.border }
                            }
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: ConsentView.note
                            font.family: "Geist"
                            font.pixelSize: 12
                            lineHeight: 18
                            lineHeightMode: Text.FixedHeight
                            color: Kit.colours.text_secondary
                        }
                        Text {
                            objectName: "ask-view"
                            text: ConsentView.viewLink
                            font.family: "Geist"
                            font.pixelSize: 14
                            color: Kit.colours.accent_text
                            opacity: viewMouse.containsMouse ? PageStyle.frame.consentView.hover.opacity : 1
                            MouseArea {
                                id: viewMouse
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: ConsentView.click("ask-view")
                            }
                        }
                        Column {
                            objectName: "ask-preview"
                            visible: ConsentView.previewOpen
                            width: parent.width
                            spacing: 8
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: ConsentView.previewHeader
                                font.family: "Geist"
                                font.pixelSize: 12
                                color: Kit.colours.text_secondary
                            }
                            Rectangle {
                                width: parent.width
                                height: Math.min(260, json.contentHeight + 32)
                                color: Kit.colours.field
                                border.color: Kit.colours.border
                                radius: 8
                                ListView {
                                    id: json
                                    objectName: "data-json"
                                    anchors.fill: parent
                                    anchors.margins: 16
                                    clip: true
                                    model: ConsentView.previewLines
                                    delegate: Text {
                                        required property string modelData
                                        text: modelData
                                        textFormat: Text.PlainText
                                        font.family: "Geist Mono"
                                        font.pixelSize: 12
                                        lineHeight: 18
                                        lineHeightMode: Text.FixedHeight
                                        color: Kit.colours.text
                                    }
                                }
                            }
                        }
                    }
                }

                // A low window scrolls the body inside the card; the bar says how much is left.
                ScrollBar {
                    objectName: "ask-body-scrollbar"
                    anchors.right: parent.right
                    anchors.rightMargin: 2
                    y: 2
                    width: 12
                    height: body.height - 4
                    visible: body.contentHeight > body.height
                    target: body
                    trackColor: Kit.colours.scrollbar_track
                    thumbColor: Kit.colours.scrollbar_thumb
                }

                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: 28
                    anchors.bottom: parent.bottom
                    height: 36 + 28
                    spacing: 12
                    ThemedButton {
                        name: "ask-none"
                        label: ConsentView.sendNothing
                        kind: ButtonKind.Secondary
                        onClicked: ConsentView.click("ask-none")
                    }
                    ThemedButton {
                        name: "ask-save"
                        label: ConsentView.save
                        kind: ButtonKind.Primary
                        onClicked: ConsentView.click("ask-save")
                    }
                }
            }
        }
    }
}
