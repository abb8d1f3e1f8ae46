// The flat look's head of the home page: the edition card (what is in play,
// the instance, its time, the offered update, the ping notice) and the play
// card (Play, the version picker, Mods and Folder; Getting ready and Cancel
// while a preparation runs).
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../dialogs/instance"

Column {
    id: hero
    spacing: 28
    readonly property var card: HomeHeroView.editionCard
    readonly property var play: HomeHeroView.flatPlay
    readonly property var picker: HomeHeroView.picker
    property alias pickerMenu: flatPickerMenu
    // The play card's widest piece, whatever the card's width: a narrower
    // card would run it on past its own edge.
    readonly property real leastWidth: (hero.play.preparing || false)
        ? gettingReady.implicitWidth
        : Math.max(playButton.width, pickerHolder.width, modsButton.width,
                   HomeHeroView.folder.shown ? folderButton.width : 0)

    component Caption: Text {
        font.family: "Geist"
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Kit.colours.text_muted
        renderType: Text.NativeRendering
    }

    // The edition card.
    Column {
        objectName: "edition-card"
        width: parent.width
        spacing: 10
        Row {
            spacing: 8
            Rectangle {
                objectName: "edition-dot"
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                color: hero.card.ready ? Kit.colours.success : Kit.colours.warning
            }
            Row {
                spacing: 4
                Caption { objectName: "edition-status"; text: hero.card.status || "" }
                Caption {
                    objectName: "playing-now"
                    visible: text !== ""
                    text: hero.card.playingNow || ""
                    color: nowArea.containsMouse ? PageStyle.flatHome.statusLink.hover.text : Kit.colours.text_muted
                    MouseArea {
                        id: nowArea
                        anchors.fill: parent
                        enabled: hero.card.playingNowLink || false
                        hoverEnabled: enabled
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: HomeHeroView.openStats()
                    }
                }
                Caption {
                    objectName: "official-players"
                    visible: text !== ""
                    text: hero.card.officialPlayers || ""
                    color: officialArea.containsMouse ? PageStyle.flatHome.statusLink.hover.text : Kit.colours.text_muted
                    MouseArea {
                        id: officialArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: HomeHeroView.openServers()
                    }
                }
            }
        }
        Row {
            width: parent.width
            spacing: 16
            // The instance's icon as it is, on nothing of its own: a mark or a
            // small picture stands on the card as it does in the side list.
            Item {
                objectName: "edition-icon"
                visible: hero.card.icon || false
                anchors.verticalCenter: parent.verticalCenter
                width: 56
                height: 56
                readonly property bool pictured: Object.keys(hero.card.iconLook || {}).length > 0
                // The instance's icon, else its letter.
                IconLook {
                    anchors.centerIn: parent
                    visible: parent.pictured
                    name: "edition-icon"
                    size: 56
                    corner: 0
                    look: hero.card.iconLook || ({})
                    accent: Kit.colours.accent_text
                }
                // Nothing to draw: the instance pages' initial badge of its name.
                Badge {
                    objectName: visible ? "edition-icon-badge" : ""
                    anchors.centerIn: parent
                    visible: !parent.pictured
                    name: hero.card.title || ""
                    size: 56
                }
            }
            Text {
                objectName: "hero-title"
                width: parent.width - (hero.card.icon ? 72 : 0)
                elide: Text.ElideRight
                text: hero.card.title || ""
                // The display type: its own face, 56 px lines, drawn a little tighter.
                font.family: "Bricolage Grotesque Display"
                font.pixelSize: 56
                font.weight: Font.Bold
                font.letterSpacing: -0.035 * 56
                lineHeight: 56
                lineHeightMode: Text.FixedHeight
                // Qt gives a last line the font's own height; the line is 56 px.
                height: 56
                verticalAlignment: Text.AlignVCenter
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
        }
        Text {
            objectName: "play-time"
            visible: text !== ""
            text: hero.card.playTime || ""
            font.family: "Geist"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Kit.colours.text_muted
            renderType: Text.NativeRendering
        }
        Row {
            objectName: "update-line"
            visible: (hero.card.updateLine || "") !== ""
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                color: Kit.colours.accent_text
            }
            Text {
                objectName: "update-line-text"
                text: hero.card.updateLine || ""
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
            Row {
                visible: (hero.card.installPercent || "") !== ""
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter
                ProgressBar {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 120
                    known: true
                    from: hero.card.installPrevious || 0
                    to: hero.card.installFraction || 0
                }
                Text {
                    objectName: "install-percent"
                    text: hero.card.installPercent || ""
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
            }
            Text {
                objectName: "install-update"
                visible: (hero.card.installPercent || "") === ""
                text: hero.card.installLabel || ""
                font.family: "Geist"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Kit.colours.accent_text
                opacity: installArea.containsMouse ? PageStyle.flatHome.action.hover.opacity : 1
                renderType: Text.NativeRendering
                MouseArea {
                    id: installArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: HomeHeroView.installUpdate()
                }
            }
        }
        // Once: what the anonymous "I'm playing" ping holds.
        Item {
            objectName: "ping-notice"
            visible: hero.card.pingNotice || false
            width: Math.min(parent.width, 560)
            height: visible ? notice.implicitHeight + 32 : 0
            // The kit's plate, two steps deep, in the panel's fill and the controls' edge.
            Plate {
                objectName: "ping-notice-plate"
                anchors.fill: parent
                depth: 2
                fill: Kit.colours.card
                edge: Kit.colours.border
            }
            Column {
                id: notice
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 6
                Text {
                    text: hero.card.pingTitle || ""
                    font.family: "Geist"
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: hero.card.pingBody || ""
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
                Text {
                    objectName: "ping-notice-ok"
                    text: hero.card.pingOk || ""
                    font.family: "Geist"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Kit.colours.accent_text
                    opacity: okArea.containsMouse ? PageStyle.flatHome.action.hover.opacity : 1
                    renderType: Text.NativeRendering
                    MouseArea {
                        id: okArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: HomeHeroView.pingNoticeSeen()
                    }
                }
            }
        }
    }

    // The play card while a preparation runs: the progress, as the kit's
    // Primary large button (at least 260 px) that takes no click, and, while
    // the download can tell how far it is, Cancel as its Quiet one.
    Row {
        id: gettingReady
        objectName: "flat-getting-ready"
        visible: hero.play.preparing || false
        spacing: 10
        KitBox {
            id: readyButton
            readonly property var widget: { Widgets.revision; return Widgets.largeButton("play", LargeButtonKind.Primary) }
            // No click: the ordinary arrow, no tab stop, no press.
            box: Object.assign({}, widget.box || ({}),
                               { pointingHand: false, tabStop: false, pressedOpacity: undefined, pressedSink: undefined })
            plate: widget.plate || null
            fadeLayer: widget.layer || null
            centred: true
            width: Math.max(260, implicitWidth)
            WidgetText {
                objectName: "play-label"
                anchors.verticalCenter: parent.verticalCenter
                widget: Object.assign({}, readyButton.widget.textStyle || ({}), { text: hero.play.label || "" })
            }
        }
        LargeButton {
            // Centred on the progress's line.
            y: (readyButton.height - height) / 2
            visible: hero.play.cancel || false
            widget: { Widgets.revision; return Widgets.largeButton("download-cancel", LargeButtonKind.Quiet) }
            label: hero.play.cancelLabel || ""
            onClicked: HomeHeroView.cancelDownload()
        }
    }

    // The play card otherwise.
    Flow {
        id: playCard
        objectName: "flat-play-card"
        visible: !(hero.play.preparing || false)
        width: parent.width
        spacing: 10
        z: 2
        // The kit's large buttons, each a tab stop in its rings that Enter
        // and Space press: Play (Primary, at least 180 px), Mods and Folder (Quiet).
        KitBox {
            id: playButton
            readonly property var widget: { Widgets.revision; return Widgets.largeButton("play", LargeButtonKind.Primary) }
            box: widget.box || ({})
            plate: widget.plate || null
            fadeLayer: widget.layer || null
            centred: true
            width: Math.max(180, implicitWidth)
            enabled: hero.play.enabled || false
            opacity: !enabled ? 0.4 : pressed && box.pressedOpacity !== undefined ? box.pressedOpacity : 1
            onClicked: HomeHeroView.flatPlayClicked()
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                // The flat look's own icon set, not the glass one.
                source: "icons/play.svg"
                color: Kit.colours.on_accent
            }
            WidgetText {
                objectName: "play-label"
                anchors.verticalCenter: parent.verticalCenter
                widget: Object.assign({}, playButton.widget.textStyle || ({}), { text: hero.play.label || "" })
            }
        }
        Item {
            id: pickerHolder
            visible: hero.picker.shown || false
            width: visible ? pickerButton.width : 0
            height: 56
            z: 2
            MouseArea {
                id: pickerButton
                objectName: "picker"
                width: pickerRow.implicitWidth + 26
                height: 56
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                activeFocusOnTab: true
                onClicked: (mouse) => {
                    const at = mapToItem(null, mouse.x, mouse.y);
                    HomeHeroView.togglePicker(Math.round(at.x), Math.round(at.y));
                }
                // A key's click is never the press that closed a menu: it always toggles.
                Keys.onSpacePressed: HomeHeroView.togglePicker(-1, -1)
                Keys.onReturnPressed: HomeHeroView.togglePicker(-1, -1)
                Keys.onEnterPressed: HomeHeroView.togglePicker(-1, -1)
                FocusRings {
                    objectName: "picker-focus"
                    visible: shown
                    outer: Kit.colours.accent_text
                    inner: Kit.colours.background
                }
                Rectangle {
                    anchors.fill: parent
                    color: Kit.colours.field
                    border.color: pickerButton.containsMouse ? PageStyle.flatHome.picker.hover.border : Kit.colours.border
                }
                Row {
                    id: pickerRow
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 14
                    Column {
                        spacing: 2
                        anchors.verticalCenter: parent.verticalCenter
                        Caption { text: hero.picker.caption || ""; font.weight: Font.DemiBold }
                        Text {
                            objectName: "picker-label"
                            text: hero.picker.label || ""
                            font.family: "Geist"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: Kit.colours.text
                            renderType: Text.NativeRendering
                        }
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        source: "icons/chevron-down.svg"
                        color: Kit.colours.text_muted
                    }
                }
            }
            Rectangle {
                id: flatPickerMenu
                objectName: "picker-menu"
                visible: hero.picker.open || false
                y: 62
                width: 340
                height: rows.implicitHeight + 12
                radius: 6
                color: Kit.colours.card
                border.color: Kit.colours.border
                Column {
                    id: rows
                    x: 6
                    y: 6
                    width: parent.width - 12
                    Repeater {
                        model: hero.picker.entries || []
                        delegate: MouseArea {
                            objectName: modelData.id
                            width: rows.width
                            height: 32
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: HomeHeroView.pickVersion(modelData.id)
                            Rectangle {
                                anchors.fill: parent
                                color: parent.containsMouse ? PageStyle.flatHome.pick.hover.background : "transparent"
                            }
                            Text {
                                objectName: modelData.id + "-tag"
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 20 - 12 - marks.width
                                elide: Text.ElideRight
                                text: modelData.id.substring(5)
                                font.family: "Geist Mono"
                                font.pixelSize: 12
                                color: Kit.colours.text
                                renderType: Text.NativeRendering
                            }
                            Row {
                                id: marks
                                anchors.right: parent.right
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                KitText {
                                    objectName: modelData.id + "-auto"
                                    visible: modelData.newest
                                    anchors.verticalCenter: parent.verticalCenter
                                    block: { Widgets.revision; return Widgets.microLabel(hero.picker.autoUpdate || "") }
                                    color: Kit.colours.text_muted
                                    renderType: Text.NativeRendering
                                }
                                Rectangle {
                                    objectName: modelData.id + "-dot"
                                    visible: modelData.current
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 6
                                    height: 6
                                    color: Kit.colours.accent_fill
                                }
                            }
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 13
                        color: "transparent"
                        Rectangle {
                            y: 6
                            width: parent.width
                            height: 1
                            color: Kit.colours.divider
                        }
                    }
                    MouseArea {
                        id: manage
                        objectName: "manage"
                        width: rows.width
                        height: 32
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: HomeHeroView.manageVersions()
                        Rectangle {
                            anchors.fill: parent
                            color: manage.containsMouse ? PageStyle.flatHome.manage.hover.background : "transparent"
                        }
                        Text {
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: hero.picker.manageTitle || ""
                            font.family: "Geist"
                            font.pixelSize: 13
                            color: manage.containsMouse ? PageStyle.flatHome.manage.hover.text : Kit.colours.text_muted
                            renderType: Text.NativeRendering
                        }
                    }
                }
            }
        }
        // The row's items stand centred on its line: the quiet buttons are
        // lower than Play and the picker.
        Item {
            width: modsButton.width
            height: playButton.height
            LargeButton {
                id: modsButton
                y: (parent.height - height) / 2
                widget: { Widgets.revision; return Widgets.largeButton("home-mods", LargeButtonKind.Quiet) }
                label: hero.play.modsLabel || ""
                onClicked: HomeHeroView.openModsPage()
            }
        }
        Item {
            visible: HomeHeroView.folder.shown || false
            width: folderButton.width
            height: playButton.height
            LargeButton {
                id: folderButton
                y: (parent.height - height) / 2
                widget: { Widgets.revision; return Widgets.largeButton("home-folder", LargeButtonKind.Quiet) }
                label: hero.play.folderLabel || ""
                onClicked: HomeHeroView.openFolder()
            }
        }
    }
}
