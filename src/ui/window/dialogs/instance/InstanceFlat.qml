// The flat look's dialog: the page dimmed, the box at the top with the
// heading, kind tabs, fields, notes and the footer's buttons. A press beside
// the box does not close it.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Rectangle {
    id: flat
    property var view: ({})
    property color accent: "white"
    readonly property bool busy: view.busy === true
    // A form field's label: the "night-caption" style (12 px, line factor 1.4, so a line of
    // round(16.8) = 17 px) at weight 600, muted.
    component FieldLabel: Text {
        objectName: "instance-label-" + text
        font.pixelSize: 12
        font.weight: 600
        lineHeightMode: Text.FixedHeight
        lineHeight: 17
        color: Kit.colours.text_muted
    }
    color: Qt.rgba(Kit.colours.background.r, Kit.colours.background.g, Kit.colours.background.b, 204 / 255)

    Flickable {
        anchors.fill: parent
        contentHeight: box.height + 48
        clip: true
        Rectangle {
            id: box
            objectName: "instance-box"
            y: 24
            width: Math.min(600, flat.width - 64)
            height: body.height + footer.height
            anchors.horizontalCenter: parent.horizontalCenter
            color: Qt.rgba(Kit.colours.surface.r, Kit.colours.surface.g, Kit.colours.surface.b, 250 / 255)
            border.width: 1
            border.color: Kit.colours.border
            MouseArea { anchors.fill: parent }

            Column {
                id: body
                width: parent.width
                padding: 28
                spacing: 20
                // The "night-title" style: 20 px, line factor 1.25, -0.01 em, weight 700.
                Text {
                    objectName: "instance-heading"
                    text: view.caption || ""
                    font.pixelSize: 20
                    font.weight: 700
                    font.letterSpacing: -0.2
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 25
                    color: Kit.colours.text
                }
                Row {
                    visible: view.editing !== true
                    spacing: 4
                    Repeater {
                        model: view.kinds || []
                        Rectangle {
                            objectName: modelData.id
                            width: tabLabel.implicitWidth + 28
                            height: 32
                            color: modelData.selected ? flat.accent : Kit.colours.field
                            border.width: 1
                            border.color: Kit.colours.border
                            Text {
                                id: tabLabel
                                anchors.centerIn: parent
                                text: modelData.title
                                font.pixelSize: 14
                                color: modelData.selected ? "#ffffff" : Kit.colours.text
                            }
                            activeFocusOnTab: true
                            Keys.onSpacePressed: InstanceDialogView.pickKind(index)
                            Keys.onReturnPressed: InstanceDialogView.pickKind(index)
                            Keys.onEnterPressed: InstanceDialogView.pickKind(index)
                            ShellFocus { objectName: modelData.id + "-focus" }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: InstanceDialogView.pickKind(index)
                            }
                        }
                    }
                }
                InstancePicker {
                    visible: view.editing !== true && (view.kind === InstanceKind.Vanilla || view.kind === InstanceKind.Modded)
                    width: box.width - 56
                }
                Column {
                    spacing: 8
                    FieldLabel { text: ShellView.translated("Name") }
                    LineField {
                        objectName: "field-InstanceName"
                        fieldId: FieldId.InstanceName
                        width: Math.min(400, box.width - 56)
                        placeholder: ShellView.translated("My instance")
                    }
                }
                Column {
                    visible: view.startFrom === true
                    spacing: 8
                    FieldLabel { text: ShellView.translated("Start from") }
                    // The group: a 2 px border and 2 px padding round its two options.
                    Rectangle {
                        objectName: "instance-from"
                        width: fromOptions.implicitWidth + 8
                        height: fromOptions.implicitHeight + 8
                        color: "transparent"
                        border.width: 2
                        border.color: Kit.colours.border
                        Row {
                            id: fromOptions
                            x: 4
                            y: 4
                            spacing: 2
                            Repeater {
                                model: [{ label: "Empty", copy: false }, { label: "A copy of the selected one", copy: true }]
                                Rectangle {
                                    objectName: "instance-from-" + modelData.label
                                    readonly property bool chosen: (view.copySelected === true) === modelData.copy
                                    width: optionLabel.implicitWidth + 28
                                    height: 28
                                    color: chosen ? flat.accent : optionArea.containsMouse ? Kit.colours.hover : "transparent"
                                    Text {
                                        id: optionLabel
                                        anchors.centerIn: parent
                                        text: ShellView.translated(modelData.label)
                                        font.family: "Bricolage Grotesque"
                                        font.pixelSize: 14
                                        font.weight: 500
                                        color: parent.chosen ? "#ffffff" : Kit.colours.text
                                    }
                                    activeFocusOnTab: true
                                    Keys.onSpacePressed: InstanceDialogView.setCopy(modelData.copy)
                                    Keys.onReturnPressed: InstanceDialogView.setCopy(modelData.copy)
                                    Keys.onEnterPressed: InstanceDialogView.setCopy(modelData.copy)
                                    ShellFocus { objectName: parent.objectName + "-focus" }
                                    MouseArea {
                                        id: optionArea
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        onClicked: InstanceDialogView.setCopy(modelData.copy)
                                    }
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "instance-start-note"
                    visible: view.startFrom === true
                    width: box.width - 56
                    wrapMode: Text.Wrap
                    text: view.startNote || ""
                    font.pixelSize: 12
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 18
                    color: Kit.colours.text_secondary
                }
                Column {
                    spacing: 8
                    FieldLabel { text: ShellView.translated("Group") }
                    LineField {
                        objectName: "field-InstanceGroup"
                        fieldId: FieldId.InstanceGroup
                        width: Math.min(400, box.width - 56)
                        placeholder: ShellView.translated("No group")
                    }
                }
                // The icon grid: rows of at most eleven tiles, then "Choose image…" in a row of its own.
                Column {
                    id: iconField
                    readonly property var grid: view.flatIcons || ({})
                    readonly property var rows: grid.rows || []
                    spacing: 8
                    FieldLabel { text: ShellView.translated("Icon") }
                    Column {
                        objectName: "instance-icons"
                        spacing: 10
                        Repeater {
                            model: iconField.rows.length
                            Row {
                                id: iconRow
                                readonly property int rowIndex: index
                                objectName: "instance-icon-row-" + index
                                spacing: 6
                                Repeater {
                                    model: iconField.rows[iconRow.rowIndex] || []
                                    Rectangle {
                                        objectName: modelData.id
                                        readonly property var look: modelData.look || ({})
                                        width: 40
                                        height: 40
                                        color: "transparent"
                                        border.width: 2
                                        border.color: modelData.selected ? flat.accent
                                                    : tileArea.containsMouse ? PageStyle.dialogs.iconTile.hover.border : Kit.colours.border
                                        Image {
                                            objectName: modelData.id + "-image"
                                            anchors.centerIn: parent
                                            visible: (parent.look.source || "") !== ""
                                            width: parent.look.width || 0
                                            height: parent.look.height || 0
                                            source: parent.look.source || ""
                                            smooth: false
                                            cache: false
                                        }
                                        Rectangle {
                                            anchors.centerIn: parent
                                            visible: parent.look.colour !== undefined
                                            width: 28
                                            height: 28
                                            color: parent.look.colour || "transparent"
                                        }
                                        Text {
                                            anchors.centerIn: parent
                                            visible: parent.look.text !== undefined
                                            text: parent.look.text || ""
                                            // The micro style at 8.5 px: a pixel size is whole, a point size is
                                            // not, so the size goes through the points the screen's DPI makes of it.
                                            font.family: "Geist Mono"
                                            font.pointSize: 8.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                                            font.letterSpacing: 0.04 * 8.5
                                            font.weight: 400
                                            color: Kit.colours.text_secondary
                                        }
                                        MouseArea {
                                            id: tileArea
                                            anchors.fill: parent
                                            hoverEnabled: true
                                            // The picture tile only shows what is chosen.
                                            enabled: modelData.id !== "instance-icon-picture"
                                            onClicked: InstanceDialogView.clickIcon(modelData.id)
                                        }
                                    }
                                }
                            }
                        }
                        // The column's last row: "Choose image…" alone, 10 px under the tiles.
                        Rectangle {
                            objectName: "instance-picture"
                            width: pictureLabel.implicitWidth + 32
                            height: 40
                            color: pictureArea.containsMouse ? Kit.colours.hover : "transparent"
                            border.width: 1
                            border.color: Kit.colours.border
                            Text {
                                id: pictureLabel
                                anchors.centerIn: parent
                                text: ShellView.translated("Choose image\u2026")
                                font.pixelSize: 14
                                color: Kit.colours.text
                            }
                            activeFocusOnTab: true
                            Keys.onSpacePressed: InstanceDialogView.choosePicture()
                            Keys.onReturnPressed: InstanceDialogView.choosePicture()
                            Keys.onEnterPressed: InstanceDialogView.choosePicture()
                            ShellFocus { objectName: "instance-picture-focus" }
                            MouseArea {
                                id: pictureArea
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: InstanceDialogView.choosePicture()
                            }
                        }
                    }
                }
                Text {
                    objectName: "instance-icons-note"
                    visible: text !== ""
                    width: box.width - 56
                    wrapMode: Text.Wrap
                    text: iconField.grid.note || ""
                    font.pixelSize: 12
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 18
                    color: Kit.colours.text_secondary
                }
                Text {
                    objectName: "instance-error"
                    visible: !!view.error
                    width: box.width - 56
                    wrapMode: Text.Wrap
                    text: view.error || ""
                    font.pixelSize: 12
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 18
                    color: Kit.colours.danger
                }
            }

            Item {
                id: footer
                anchors.top: body.bottom
                width: parent.width
                height: 72
                Rectangle { width: parent.width; height: 1; color: Kit.colours.border; opacity: 0.5 }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 28
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Repeater {
                        model: [{ id: "instance-import", label: ShellView.translated("Import a modpack\u2026"), shown: view.showImport === true },
                                { id: "instance-cancel", label: ShellView.translated("Cancel"), shown: true },
                                { id: "instance-save", label: view.flatSaveLabel || "", shown: true }]
                        Rectangle {
                            objectName: modelData.id
                            visible: modelData.shown
                            readonly property bool primary: modelData.id === "instance-save"
                            readonly property bool idle: modelData.id === "instance-import" || !flat.busy
                            opacity: idle ? 1 : 0.4
                            width: buttonLabel.implicitWidth + 32
                            height: 40
                            color: primary ? Kit.colours.accent_fill : buttonArea.containsMouse ? Kit.colours.hover : "transparent"
                            border.width: primary ? 0 : 1
                            border.color: Kit.colours.border
                            Text {
                                id: buttonLabel
                                objectName: modelData.id + "-label"
                                anchors.centerIn: parent
                                text: modelData.label
                                font.pixelSize: 14
                                color: parent.primary ? Kit.colours.on_accent : Kit.colours.text
                            }
                            function press() {
                                if (!idle) return
                                if (modelData.id === "instance-save") InstanceDialogView.save()
                                else if (modelData.id === "instance-cancel") InstanceDialogView.close()
                                else InstanceDialogView.importModpack()
                            }
                            activeFocusOnTab: visible
                            Keys.onSpacePressed: press()
                            Keys.onReturnPressed: press()
                            Keys.onEnterPressed: press()
                            ShellFocus { objectName: modelData.id + "-focus" }
                            MouseArea {
                                id: buttonArea
                                anchors.fill: parent
                                hoverEnabled: true
                                enabled: parent.idle
                                onClicked: parent.press()
                            }
                        }
                    }
                }
            }
        }
    }
}
