// The design sample page: the type scale, the colour set's colours with their
// contrast, and sample controls in both shapes, over the set's six-band sky.
// Everything it shows comes from `WindowStart.designSample.page`.
import QtQuick
import Torvane.Window

Item {
    id: page
    objectName: "sample-page"
    readonly property var view: WindowStart.designSample.page
    clip: true

    Column {
        anchors.fill: parent
        Repeater {
            model: page.view.sky
            Rectangle {
                objectName: "sample-sky-" + index
                width: parent.width
                height: modelData.share * page.height
                color: modelData.colour
            }
        }
    }

    Item {
        id: overlay
        anchors.fill: parent
        anchors.margins: 40

        // Left: the texts at the top, the controls card at the bottom.
        Column {
            objectName: "sample-texts"
            width: 600
            spacing: 14
            Repeater {
                // The caption, title, heading, body, small and path lines.
                model: page.view.texts.slice(0, 6)
                SampleText {
                    objectName: "sample-text-" + index
                    width: 600
                    wrapMode: Text.Wrap
                    look: modelData
                }
            }
            Row {
                spacing: 20
                Repeater {
                    model: page.view.texts.slice(6, 10)
                    SampleText { objectName: "sample-weight-" + index; look: modelData }
                }
            }
            SampleText {
                objectName: "sample-text-latin"
                width: 600
                wrapMode: Text.Wrap
                look: page.view.texts[10]
            }
            Item {
                width: cyrillic.width + 10 + cyrillicNote.width
                height: Math.max(cyrillic.height, cyrillicNote.y + cyrillicNote.height)
                SampleText { id: cyrillic; objectName: "sample-text-cyrillic"; look: page.view.texts[11] }
                SampleText {
                    id: cyrillicNote
                    objectName: "sample-text-cyrillic-note"
                    anchors.left: cyrillic.right
                    anchors.leftMargin: 10
                    anchors.baseline: cyrillic.baseline
                    look: page.view.texts[12]
                }
            }
        }

        SampleCard {
            objectName: "sample-controls-card"
            anchors.bottom: parent.bottom
            look: page.view.card
            padding: 20
            Column {
                spacing: 14
                SampleText { objectName: "sample-controls-caption"; look: page.view.controlsCaption }
                Repeater {
                    model: page.view.controlRows
                    Row {
                        id: controlRow
                        readonly property int rowIndex: index
                        spacing: 12
                        SampleText {
                            objectName: "sample-row-" + controlRow.rowIndex + "-caption"
                            width: 64
                            anchors.verticalCenter: parent.verticalCenter
                            look: modelData.caption
                        }
                        Repeater {
                            model: modelData.surfaces
                            SampleSurface {
                                objectName: "sample-row-" + controlRow.rowIndex + "-" + index
                                anchors.verticalCenter: parent.verticalCenter
                                look: modelData
                            }
                        }
                    }
                }
            }
        }

        // Right, against the right edge: the colours card at the top, the sky card at the bottom.
        SampleCard {
            objectName: "sample-colours-card"
            anchors.right: parent.right
            look: page.view.card
            padding: 24
            Column {
                width: 440 - 48
                spacing: 4
                SampleText { objectName: "sample-colours-title"; look: page.view.coloursTitle }
                Item {
                    width: note.width
                    height: note.height + 8
                    SampleText { id: note; objectName: "sample-colours-note"; look: page.view.coloursNote }
                }
                Repeater {
                    model: page.view.swatches
                    Row {
                        id: swatch
                        readonly property string name_: "sample-swatch-" + index
                        objectName: name_
                        height: 28
                        spacing: 12
                        Rectangle {
                            objectName: swatch.name_ + "-square"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            color: modelData.colour
                        }
                        SampleText {
                            objectName: swatch.name_ + "-name"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 110
                            look: modelData.label
                        }
                        SampleText {
                            objectName: swatch.name_ + "-hex"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 72
                            look: modelData.hex
                        }
                        SampleText {
                            objectName: swatch.name_ + "-ratio"
                            anchors.verticalCenter: parent.verticalCenter
                            look: modelData.ratio
                        }
                    }
                }
                Item {
                    width: sample.width
                    height: sample.height + 18
                    Row {
                        id: sample
                        y: 18
                        spacing: 10
                        Repeater {
                            model: page.view.sampleRow
                            SampleSurface {
                                objectName: "sample-sample-" + index
                                anchors.verticalCenter: parent.verticalCenter
                                look: modelData
                            }
                        }
                    }
                }
                Item {
                    width: legend.width
                    height: legend.height + 14
                    Row {
                        id: legend
                        y: 14
                        spacing: 16
                        Repeater {
                            model: page.view.legend
                            Row {
                                objectName: "sample-legend-" + index
                                spacing: 6
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 6
                                    height: 6
                                    color: modelData.dot
                                }
                                SampleText { anchors.verticalCenter: parent.verticalCenter; look: modelData.label }
                            }
                        }
                    }
                }
            }
        }

        SampleCard {
            objectName: "sample-sky-card"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            look: page.view.card
            padding: 12
            Column {
                spacing: 2
                Repeater {
                    model: page.view.skyCaptions
                    SampleText { objectName: "sample-sky-caption-" + index; look: modelData }
                }
            }
        }
    }
}
