// The glass card's main column: the title and close button, the sections
// that say what the instance is, and the footer with its folder (or the last
// failure) and the Cancel and Save buttons.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Item {
    id: form
    property var view: ({})
    property var ink: function (a) { return "white" }
    property color accent: "white"
    property real windowWidth: 1180
    readonly property bool busy: view.busy === true

    Item {
        id: header
        width: parent.width
        // 32 above the title, 20 below it.
        height: titleColumn.height + 52
        Column {
            id: titleColumn
            x: 36
            y: 32
            width: parent.width - 36 - 36 - 36 - 16
            spacing: 6
            Text {
                objectName: "instance-title"
                width: parent.width
                text: view.title || ""
                elide: Text.ElideRight
                // A pixel size is whole, a point size is not: the size goes
                // through the points the screen's DPI makes of it.
                readonly property real size: Math.max(25.6, Math.min(33.6, 0.024 * form.windowWidth))
                font.family: "Bricolage Grotesque Display"
                font.weight: 600
                font.pointSize: size * 72 / (Screen.logicalPixelDensity * 25.4)
                lineHeight: 1.25 * size
                lineHeightMode: Text.FixedHeight
                color: form.ink(1)
            }
            Text {
                objectName: "instance-subtitle"
                width: parent.width
                text: view.subtitle || ""
                wrapMode: Text.Wrap
                font.family: "Geist"
                font.pixelSize: 14
                color: form.ink(0.6)
            }
        }
        GlassIconButton {
            x: parent.width - 36 - width
            y: 32
            widget: { Widgets.revision; return Widgets.iconButton("instance-close", "cancel-01", 36, 18, 10, false) }
            onClicked: if (!form.busy) InstanceDialogView.close()
        }
    }

    Flickable {
        objectName: "instance-body"
        anchors.top: header.bottom
        anchors.bottom: footer.top
        width: parent.width
        contentHeight: body.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: body
            x: 36
            width: form.width - 72
            spacing: 36
            readonly property var picker: InstanceDialogView.picker

            // What switching an edited instance to this choice can't keep.
            Rectangle {
                objectName: "instance-warnings"
                visible: (view.warnings || []).length > 0
                width: parent.width
                height: visible ? warningRow.height + 32 : 0
                radius: 16
                color: Qt.rgba(0xF2 / 255, 0xC4 / 255, 0x6B / 255, 0.10)
                Row {
                    id: warningRow
                    x: 16
                    y: 16
                    spacing: 12
                    Icon {
                        width: 20
                        height: 20
                        source: "icons/glass/information-circle.svg"
                        color: "#F2C46B"
                    }
                    Column {
                        width: body.width - 32 - 32
                        spacing: 6
                        Text {
                            text: ShellView.translated("What this change can't keep")
                            font.family: "Geist"
                            font.pixelSize: 15
                            font.weight: 600
                            color: form.ink(1)
                        }
                        Repeater {
                            model: view.warnings || []
                            Text {
                                objectName: "instance-warning-" + index
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: modelData
                                font.family: "Geist"
                                font.pixelSize: 14
                                color: form.ink(0.85)
                            }
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: ShellView.translated("Save changes switches it. Nothing in its folder is deleted.")
                            font.family: "Geist"
                            font.pixelSize: 13
                            lineHeight: 19
                            lineHeightMode: Text.FixedHeight
                            color: form.ink(0.55)
                        }
                    }
                }
            }

            // Minecraft version: the two filter chips, the search and the list.
            Section {
                objectName: "minecraft-section"
                visible: view.kind === InstanceKind.Vanilla || view.kind === InstanceKind.Modded
                title: ShellView.translated("Minecraft version")
                ink: form.ink
                trailing: Row {
                    spacing: 6
                    Repeater {
                        model: [{ id: "mc-snapshots", label: "Snapshots", on: body.picker.snapshots === true },
                                { id: "mc-old", label: "Old", on: body.picker.old === true }]
                        Rectangle {
                            id: chip
                            objectName: modelData.id
                            width: chipLabel.implicitWidth + 24
                            height: 32
                            radius: 10
                            color: modelData.on ? form.ink(0.14) : "transparent"
                            function toggle() { modelData.id === "mc-snapshots" ? InstanceDialogView.toggleSnapshots() : InstanceDialogView.toggleOld() }
                            activeFocusOnTab: true
                            Keys.onSpacePressed: chip.toggle()
                            Keys.onReturnPressed: chip.toggle()
                            ShellFocus { radius: 10 }
                            Text {
                                id: chipLabel
                                anchors.centerIn: parent
                                text: ShellView.translated(modelData.label)
                                font.family: "Geist"
                                font.pixelSize: 13
                                font.weight: modelData.on ? 500 : 400
                                color: modelData.on ? form.ink(1) : chipArea.containsMouse ? PageStyle.dialogs.chip.hover.text : form.ink(0.65)
                            }
                            MouseArea {
                                id: chipArea
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: chip.toggle()
                            }
                        }
                    }
                }
                Column {
                    width: parent.width
                    spacing: 12
                    LineField {
                        objectName: "field-InstanceVersion"
                        fieldId: FieldId.InstanceVersion
                        width: parent.width
                        leadPadding: 44
                        placeholder: ShellView.translated("Search versions")
                        Icon {
                            objectName: "field-InstanceVersion-icon"
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 17
                            height: 17
                            source: "icons/glass/search-01.svg"
                            color: form.ink(0.45)
                        }
                    }
                    Rectangle {
                        objectName: "mc-versions"
                        width: parent.width
                        readonly property int rowCount: (body.picker.rows || []).length
                        height: rowCount === 0 ? listNote.height + 48 + 12 : Math.min(264, versionColumn.height + 12)
                        radius: 16
                        color: form.ink(0.04)
                        // A failure's sentence can be long: it wraps inside the box.
                        Column {
                            id: listNote
                            visible: (body.picker.rows || []).length === 0
                            x: 6 + 16
                            y: 6 + 24
                            width: parent.width - 12 - 32
                            spacing: 8
                            Text {
                                objectName: "mc-versions-text"
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: body.picker.listText || ""
                                font.family: "Geist"
                                font.pixelSize: 14
                                color: body.picker.listFailed === true ? Kit.colours.danger : form.ink(0.55)
                            }
                        }
                        // The wheel over the list moves the list alone: what its rows leave at an end stops here.
                        MouseArea {
                            id: versionWheel
                            anchors.fill: parent
                            acceptedButtons: Qt.NoButton
                            onWheel: (wheel) => { wheel.accepted = true }
                        }
                        // At most 60 rows: all made, so each row is there to find.
                        Flickable {
                            id: versionList
                            parent: versionWheel
                            visible: (body.picker.rows || []).length > 0
                            x: 6
                            y: 6
                            width: versionWheel.width - 12
                            height: versionWheel.height - 12
                            clip: true
                            contentHeight: versionColumn.height
                            boundsBehavior: Flickable.StopAtBounds
                            Column {
                                id: versionColumn
                                width: versionList.width
                                Repeater {
                                    model: body.picker.rows || []
                                    delegate: Choice {
                                        shape: "row"
                                        name: modelData.id
                                        selected: modelData.selected === true
                                        padding: 10
                                        width: versionColumn.width
                                        onClicked: InstanceDialogView.pickVersion(modelData.title)
                                        Text {
                                            width: 160
                                            text: modelData.title
                                            elide: Text.ElideRight
                                            font.family: "Geist"
                                            font.pixelSize: 15
                                            font.weight: 600
                                            color: form.ink(1)
                                        }
                                        Text {
                                            width: versionColumn.width - 32 - 160 - 20 - 2 * 16
                                            text: modelData.detail
                                            elide: Text.ElideRight
                                            font.family: "Geist"
                                            font.pixelSize: 13
                                            color: form.ink(0.55)
                                        }
                                        TickSlot {
                                            checked: modelData.selected === true
                                            colour: form.accent
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Loader: the four cards, two or four to a row by the window's width.
            Section {
                objectName: "loader-section"
                visible: body.picker.modded === true
                title: ShellView.translated("Loader")
                ink: form.ink
                Column {
                    width: parent.width
                    spacing: 10
                    Grid {
                        id: loaderGrid
                        objectName: "loader-grid"
                        readonly property int across: form.windowWidth >= Kit.wideWidth ? 4 : 2
                        columns: across
                        width: parent.width
                        columnSpacing: 10
                        rowSpacing: 10
                        Repeater {
                            model: body.picker.loaders || []
                            Choice {
                                id: loaderCard
                                name: modelData.id
                                selected: modelData.selected === true
                                padding: 16
                                width: (loaderGrid.width - (loaderGrid.across - 1) * 10) / loaderGrid.across
                                onClicked: InstanceDialogView.pickLoader(modelData.word)
                                Column {
                                    width: loaderCard.width - 32
                                    spacing: 12
                                    // The loader's mark, or its initial where the mark can't be drawn.
                                    IconLook {
                                        objectName: modelData.id + "-mark"
                                        size: 40
                                        look: (modelData.mark || {}).source ? modelData.mark
                                                                            : { letter: modelData.name.charAt(0), tint: "ink" }
                                        ink: form.ink
                                        accent: form.accent
                                    }
                                    TitleDetail {
                                        width: parent.width
                                        name: modelData.id
                                        title: modelData.name
                                        detail: modelData.tagline
                                        ink: form.ink
                                    }
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "loader-note"
                        text: body.picker.loaderNote || ""
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: form.ink(0.5)
                    }
                }
            }

            // The game versions a Torvane instance can play, newest first.
            Section {
                id: versionSection
                objectName: "version-section"
                visible: view.kind === InstanceKind.Torvane
                readonly property var versions: view.gameVersions || ({})
                title: ShellView.translated("Version")
                ink: form.ink
                Rectangle {
                    width: parent.width
                    height: Math.min(248, gameList.contentHeight + 12)
                    radius: 16
                    color: form.ink(0.04)
                    Text {
                        objectName: "torvane-versions-text"
                        visible: (versionSection.versions.rows || []).length === 0
                        x: 6 + 16
                        y: 6 + 24
                        text: versionSection.versions.emptyText || ""
                        font.family: "Geist"
                        font.pixelSize: 14
                        color: form.ink(0.55)
                    }
                    MouseArea {
                        id: gameWheel
                        anchors.fill: parent
                        acceptedButtons: Qt.NoButton
                        onWheel: (wheel) => { wheel.accepted = true }
                    }
                    Flickable {
                        id: gameList
                        objectName: "torvane-versions"
                        parent: gameWheel
                        readonly property var versions: versionSection.versions
                        x: 6
                        y: 6
                        width: gameWheel.width - 12
                        height: gameWheel.height - 12
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        contentHeight: Math.max(gameRows.height, (gameList.versions.rows || []).length === 0 ? 64 : 0)
                        Column {
                            id: gameRows
                            width: gameList.width
                            Repeater {
                                model: gameList.versions.rows || []
                                delegate: Choice {
                                    shape: "row"
                                    name: modelData.id
                                    selected: modelData.selected === true
                                    padding: 12
                                    width: gameRows.width
                                    onClicked: InstanceDialogView.pickGameVersion(modelData.tag)
                                    TitleDetail {
                                        width: gameRows.width - 32 - 16 - 20 - (newest.visible ? newest.width + 16 : 0)
                                        title: modelData.label
                                        detail: modelData.date
                                        ink: form.ink
                                    }
                                    Text {
                                        id: newest
                                        objectName: modelData.newest ? modelData.id + "-newest" : ""
                                        visible: modelData.newest
                                        text: ShellView.translated("Newest")
                                        font.family: "Geist"
                                        font.pixelSize: 13
                                        color: form.accent
                                    }
                                    TickSlot {
                                        name: modelData.id + "-tick"
                                        checked: modelData.selected === true
                                        colour: form.accent
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Section {
                objectName: "start-section"
                visible: view.startFrom === true
                title: ShellView.translated("Start from")
                ink: form.ink
                Row {
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: [{ id: "instance-from-empty", title: ShellView.translated("Empty"),
                                  detail: ShellView.translated("A fresh game folder"), copy: false },
                                { id: "instance-from-copy", title: view.copyTitle || "",
                                  detail: ShellView.translated("Its mods, worlds and options"), copy: true }]
                        Choice {
                            id: fromCard
                            name: modelData.id
                            selected: (view.copySelected === true) === modelData.copy
                            padding: 16
                            gap: 12
                            width: (body.width - 10) / 2
                            onClicked: InstanceDialogView.setCopy(modelData.copy)
                            // An empty folder's plus, or the icon of the instance copied.
                            Rectangle {
                                objectName: modelData.id + "-picture"
                                width: 36
                                height: 36
                                radius: 10
                                color: modelData.copy ? "transparent" : form.ink(0.08)
                                Icon {
                                    visible: !modelData.copy
                                    anchors.centerIn: parent
                                    width: 18
                                    height: 18
                                    source: "icons/glass/plus-sign.svg"
                                    color: form.ink(0.7)
                                }
                                IconLook {
                                    objectName: modelData.copy ? "instance-from-copy-icon" : ""
                                    visible: modelData.copy
                                    size: 36
                                    look: view.copyIcon || ({})
                                    ink: form.ink
                                    accent: form.accent
                                }
                            }
                            TitleDetail {
                                width: fromCard.width - 32 - 36 - 12
                                name: modelData.id
                                title: modelData.title
                                detail: modelData.detail
                                ink: form.ink
                            }
                        }
                    }
                }
            }

            Section {
                objectName: "name-section"
                title: ShellView.translated("Name and group")
                ink: form.ink
                Row {
                    width: parent.width
                    spacing: 10
                    LineField {
                        objectName: "field-InstanceName"
                        fieldId: FieldId.InstanceName
                        width: (body.width - 10) / 2
                        placeholder: ShellView.translated("My instance")
                    }
                    LineField {
                        objectName: "field-InstanceGroup"
                        fieldId: FieldId.InstanceGroup
                        width: (body.width - 10) / 2
                        placeholder: ShellView.translated("No group")
                    }
                }
            }

            // How the instance is pictured: its picture, the automatic
            // mark, the built-in marks, the colours and a file of the player's.
            Section {
                id: iconSection
                objectName: "instance-icons"
                readonly property var icons: view.icons || ({})
                title: ShellView.translated("Icon")
                ink: form.ink
                Column {
                    width: parent.width
                    spacing: 12
                    // The colours' row stands as close under the tiles as the tiles stand to each other.
                    Column {
                        id: iconRows
                        width: parent.width
                        spacing: 6
                        Flow {
                            width: parent.width
                            spacing: 6
                            Repeater {
                                model: iconSection.icons.tiles || []
                                IconTile { tile: modelData; ink: form.ink; accent: form.accent }
                            }
                        }
                        Flow {
                            width: parent.width
                            spacing: 6
                            Repeater {
                                model: iconSection.icons.colours || []
                                IconTile { tile: modelData; ink: form.ink; accent: form.accent }
                            }
                            // The kit's 40 px glass button with the picture icon, centred on the
                            // tiles' row, 6 px further from the last colour than the colours stand apart.
                            Item {
                                width: pictureButton.width + 6
                                height: 52
                                GlassButton {
                                    id: pictureButton
                                    x: 6
                                    anchors.verticalCenter: parent.verticalCenter
                                    widget: { Widgets.revision; return Widgets.button("instance-picture", "image-01", ShellView.translated("Choose image\u2026"), 40) }
                                    onClicked: InstanceDialogView.choosePicture()
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "instance-icons-note"
                        width: parent.width
                        wrapMode: Text.Wrap
                        visible: text !== ""
                        text: iconSection.icons.note || ""
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: form.ink(0.5)
                    }
                }
            }

            // The edited Java Edition instance's memory limit: the slider
            // saves on release, the field when it loses the focus.
            Item {
                id: memoryRow
                objectName: "instance-memory-row"
                readonly property var memory: view.memory || ({ shown: false })
                visible: memory.shown === true
                width: parent.width
                height: visible ? Math.max(memoryText.height, 36) : 0
                Column {
                    id: memoryText
                    width: parent.width - memoryControl.width - 24
                    spacing: 4
                    Text {
                        text: ShellView.translated("Maximum memory")
                        font.family: "Geist"
                        font.pixelSize: 15
                        font.weight: 500
                        color: form.ink(1)
                    }
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: ShellView.translated("How much memory Java may use (-Xmx). Set it too low and the game can crash.")
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: form.ink(0.6)
                    }
                    Text {
                        objectName: "instance-memory-status"
                        visible: (memoryRow.memory.status || "") !== ""
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: memoryRow.memory.status || ""
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: memoryRow.memory.statusFailed ? Kit.colours.danger : form.ink(0.6)
                    }
                }
                Row {
                    id: memoryControl
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    Item {
                        objectName: "instance-memory"
                        width: 208
                        height: 24
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property real fraction: memoryRow.memory.fraction || 0
                        Rectangle {
                            width: parent.width
                            height: 4
                            radius: 2
                            anchors.verticalCenter: parent.verticalCenter
                            color: form.ink(0.12)
                            clip: true
                            Rectangle {
                                objectName: "instance-memory-fill"
                                width: parent.width * parent.parent.fraction
                                height: parent.height
                                radius: 2
                                // The switches' "on" colour, not the accent's text colour.
                                color: Kit.colours.accent_fill
                            }
                        }
                        Rectangle {
                            objectName: "instance-memory-knob"
                            x: parent.fraction * 192
                            width: 16
                            height: 16
                            radius: 8
                            anchors.verticalCenter: parent.verticalCenter
                            color: Kit.dark ? "#ffffff" : "#100a1f"
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            acceptedButtons: Qt.LeftButton
                            // A sideways drag is the slider's, never the body's scroll.
                            preventStealing: true
                            onPressed: (mouse) => InstanceDialogView.pressMemory(mouse.x / width)
                            onPositionChanged: (mouse) => { if (pressed) InstanceDialogView.moveMemory(mouse.x / width) }
                            onReleased: (mouse) => {
                                InstanceDialogView.moveMemory(mouse.x / width)
                                InstanceDialogView.releaseMemory()
                            }
                            // A press that only stopped the body's scroll sets nothing.
                            onCanceled: InstanceDialogView.cancelMemory()
                        }
                    }
                    LineField {
                        objectName: "field-MemoryLimit"
                        fieldId: FieldId.MemoryLimit
                        width: 96
                        placeholder: "4096"
                        onActiveFocusChanged: InstanceDialogView.memoryFocus(activeFocus)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "MB"
                        font.family: "Geist"
                        font.pixelSize: 13
                        color: form.ink(0.6)
                    }
                }
            }
        }
    }

    Item {
        id: footer
        objectName: "instance-footer"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 88
        // The footer's tint, rounded only where it meets the card's bottom-right corner.
        Item {
            anchors.fill: parent
            clip: true
            Rectangle {
                objectName: "instance-footer-fill"
                x: -28
                y: -28
                width: parent.width + 28
                height: parent.height + 28
                radius: 28
                color: form.ink(0.03)
            }
        }
        Text {
            objectName: "instance-footer-text"
            x: 36
            width: parent.width - 36 - buttons.width - 36 - 12
            anchors.verticalCenter: parent.verticalCenter
            text: view.error ? view.error : (view.footer || "")
            elide: Text.ElideMiddle
            font.family: "Geist"
            font.pixelSize: 13
            color: view.error ? Kit.colours.danger : form.ink(0.5)
        }
        Row {
            id: buttons
            x: parent.width - 36 - width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            // A save running: neither button takes a click.
            opacity: form.busy ? 0.5 : 1
            Rectangle {
                objectName: "instance-cancel"
                width: cancelLabel.implicitWidth + 40
                height: 48
                radius: 12
                activeFocusOnTab: true
                Keys.onSpacePressed: if (!form.busy) InstanceDialogView.close()
                Keys.onReturnPressed: if (!form.busy) InstanceDialogView.close()
                ShellFocus { objectName: "instance-cancel-focus"; radius: 12 }
                color: cancelArea.containsMouse ? PageStyle.dialogs.cancelButton.hover.background : "transparent"
                Text {
                    id: cancelLabel
                    anchors.centerIn: parent
                    text: ShellView.translated("Cancel")
                    font.family: "Geist"
                    font.pixelSize: 15
                    font.weight: 500
                    color: cancelArea.containsMouse ? PageStyle.dialogs.cancelButton.hover.text : form.ink(0.7)
                }
                MouseArea {
                    id: cancelArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (!form.busy) InstanceDialogView.close()
                }
            }
            Rectangle {
                objectName: "instance-save"
                width: saveLabel.implicitWidth + 64
                height: 48
                radius: 14
                // Hovered: the accent a tenth lighter, at full opacity.
                readonly property color accent: Kit.colours.accent_fill
                color: saveArea.containsMouse
                       ? Qt.hsla(accent.hslHue, accent.hslSaturation, Math.min(1, accent.hslLightness * 1.1), 1)
                       : accent
                activeFocusOnTab: true
                Keys.onSpacePressed: if (!form.busy) InstanceDialogView.save()
                Keys.onReturnPressed: if (!form.busy) InstanceDialogView.save()
                ShellFocus { objectName: "instance-save-focus"; radius: 14 }
                Text {
                    id: saveLabel
                    objectName: "instance-save-label"
                    anchors.centerIn: parent
                    text: view.saveLabel || ""
                    font.family: "Geist"
                    font.pixelSize: 15
                    font.weight: 600
                    color: Kit.colours.on_accent
                }
                MouseArea {
                    id: saveArea
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: !form.busy
                    cursorShape: Qt.PointingHandCursor
                    onClicked: InstanceDialogView.save()
                }
            }
        }
    }

    // A titled section: the title on the left and the caller's header element
    // on the right of one row, both on its bottom edge, 12 px over the body.
    component Section: Column {
        id: section
        property string title
        property var ink: function (a) { return "white" }
        property alias trailing: trailingSlot.data
        default property alias body: bodySlot.data
        width: parent ? parent.width : 0
        spacing: 12
        Item {
            width: section.width
            height: Math.max(sectionTitle.height, trailingSlot.height)
            Text {
                id: sectionTitle
                objectName: section.objectName ? section.objectName + "-title" : ""
                anchors.bottom: parent.bottom
                text: section.title
                font.family: "Geist"
                font.pixelSize: 13
                font.weight: 500
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
                color: section.ink(0.6)
            }
            Item {
                id: trailingSlot
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: childrenRect.width
                height: childrenRect.height
            }
        }
        Item {
            id: bodySlot
            objectName: section.objectName ? section.objectName + "-body" : ""
            width: section.width
            height: childrenRect.height
        }
    }

    // A 52 px icon tile holding a 40 px picture.
    component IconTile: Choice {
        id: tileBox
        property var tile: ({})
        property var ink: function (a) { return "white" }
        property color accent: "white"
        shape: "tile"
        name: tile.id || ""
        selected: tile.selected === true
        onClicked: InstanceDialogView.clickIcon(tileBox.tile.id)
        IconLook {
            name: tileBox.tile.id || ""
            size: 40
            look: tileBox.tile.look || ({})
            ink: tileBox.ink
            accent: tileBox.accent
        }
    }
}
