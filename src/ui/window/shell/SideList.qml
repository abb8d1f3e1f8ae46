// The side list: the player's instances in their sections, the hosted servers,
// then the community links and the launcher's version at the foot.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"
import "../dialogs/instance"

Item {
    id: side
    width: 248
    // The glass panel cuts its content off at its edges: a foot taller than
    // the panel runs past its bottom, never over its header.
    clip: Kit.glass

    function ink(alpha) { return Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, alpha); }
    function toneColour(tone) {
        if (tone === StatusTone.Ready) return Kit.colours.success;
        if (tone === StatusTone.Starting || tone === StatusTone.Missing) return Kit.colours.warning;
        if (tone === StatusTone.Offer) return Kit.colours.accent_fill;
        return ink(0.35);
    }

    // A flat theme's section heading: the kit's header row with its margin
    // above it. (The glass headings are Geist, the groups' fainter.)
    component FlatSectionHeading: Item {
        id: section
        property string name
        property string label
        width: parent ? parent.width : 0
        height: visible ? header.y + header.height : 0
        SectionHeader {
            id: header
            objectName: section.name
            labelName: section.name !== "" ? section.name + "-label" : ""
            y: widget.box && widget.box.margin ? widget.box.margin.top : 0
            widget: { Widgets.revision; return Kit.glass ? ({}) : Widgets.sectionHeader(section.label) }
        }
    }

    GlassPanel {
        anchors.fill: parent
        radius: 20
        visible: Kit.glass
    }
    Rectangle {
        anchors.fill: parent
        visible: !Kit.glass
        color: Kit.colours.card
    }

    // The flat list scrolls as a whole: its heading, add button and foot lie
    // in the list with the rows; the glass panel keeps them fixed around it.
    Text {
        id: heading
        objectName: Kit.glass ? "side-heading" : ""
        visible: Kit.glass
        parent: side
        x: 16
        y: 16
        height: 36
        verticalAlignment: Text.AlignVCenter
        text: ShellView.translated("Instances")
        font.family: "Geist"
        font.pixelSize: 13
        font.weight: Font.Medium
        color: side.ink(0.6)
        renderType: Text.NativeRendering
    }

    // A flat theme's heading and add button stand in one column 2 px apart,
    // inside the list's 10 px sides.
    FlatSectionHeading {
        id: flatHeading
        parent: Kit.glass ? side : list.contentItem
        visible: !Kit.glass
        x: 10
        width: side.width - 20
        name: Kit.glass ? "" : "side-heading"
        label: ShellView.translated("INSTANCES")
    }

    // "add-instance" opens the new-instance dialog: on the heading's line in
    // the glass look, under it (2 px apart) in a flat theme's.
    GlassIconButton {
        id: glassAdd
        visible: Kit.glass
        x: side.width - 16 - width
        y: 16
        widget: Kit.glass ? Widgets.iconButton("add-instance", "plus-sign", 36, 16, 10, false) : ({})
        onClicked: ShellView.addInstance()
    }
    IconButton {
        id: flatAdd
        parent: Kit.glass ? side : list.contentItem
        objectName: Kit.glass ? "" : "add-instance"
        visible: !Kit.glass
        x: flatHeading.x
        y: flatHeading.y + flatHeading.height + 2
        icon: "plus"
        size: 24
        onClicked: ShellView.addInstance()
        Keys.onSpacePressed: ShellView.addInstance()
        Keys.onReturnPressed: ShellView.addInstance()
        Keys.onEnterPressed: ShellView.addInstance()
    }
    ShellFocus {
        objectName: "add-instance-focus"
        target: Kit.glass ? glassAdd : flatAdd
        radius: Kit.glass ? 10 : 0
    }

    Flickable {
        id: list
        objectName: "side-list"
        // Glass: between the heading and the foot; flat: the whole height.
        y: Kit.glass ? heading.y + heading.height + 4 : 0
        height: Kit.glass ? Math.max(0, foot.y - y) : side.height
        // 4 px of the list's clip lie beside the rows, so a focused row's ring shows.
        x: Kit.glass ? 6 : 0
        width: Kit.glass ? parent.width - 12 : parent.width
        clip: true
        // The flat foot sits at the list's end, pushed to the bottom while the rows leave room.
        contentHeight: Kit.glass ? rows.implicitHeight
                                 : Math.max(height, rows.y + rows.implicitHeight + 12 + foot.height + 12)
        // The test pointer's "reveal": rows out of view are not drawn, so the
        // row named `id` is scrolled in first; false when no row has that name.
        function reveal(id) {
            // By index: an item's children list cannot be walked with for…of here.
            for (let i = 0; i < rows.children.length; ++i) {
                const section = rows.children[i];
                for (let j = 0; j < section.children.length; ++j) {
                    const slot = section.children[j];
                    if (slot.children.length > 0 && slot.children[0].objectName === id) {
                        contentY = Math.max(0, Math.min(rows.y + section.y + slot.y - 24, contentHeight - height));
                        return true;
                    }
                }
            }
            return false;
        }
        Column {
            id: rows
            x: Kit.glass ? 4 : 10
            y: Kit.glass ? 0 : flatAdd.y + flatAdd.height
            // Flat rows follow one another with no gap: 52 px each.
            topPadding: Kit.glass ? 4 : 0
            bottomPadding: Kit.glass ? 4 : 0
            width: list.width - (Kit.glass ? 8 : 20)
            Repeater {
                model: ShellView.sideRows
                // A row, under its section's heading when it is the section's first
                // (`entry`, the model's role, follows the row's changes in place).
                Column {
                    id: section
                    width: rows.width
                    spacing: Kit.glass ? 4 : 0
                    topPadding: entry.first || !Kit.glass ? 0 : 4
                    Text {
                        objectName: Kit.glass && entry.heading !== "" ? "side-group-" + entry.heading : ""
                        visible: Kit.glass && entry.heading !== ""
                        leftPadding: 8
                        topPadding: 16
                        bottomPadding: 6
                        text: entry.heading
                        font.family: "Geist"
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: side.ink(0.45)
                        renderType: Text.NativeRendering
                    }
                    FlatSectionHeading {
                        visible: !Kit.glass && entry.heading !== ""
                        name: visible ? "side-group-" + entry.heading : ""
                        label: Kit.upper(entry.heading)
                    }
                    // A row out of the list's view is laid out but not drawn, so a
                    // frame carries only the rows that show, however many there are.
                    Item {
                        width: rows.width
                        height: row.height
                        SideRow {
                            id: row
                            width: rows.width
                            visible: rows.y + section.y + parent.y + height > list.contentY
                                     && rows.y + section.y + parent.y < list.contentY + list.height
                            objectName: entry.element
                            title: entry.title
                            status: entry.status
                            statusName: entry.element + "-status"
                            // Flat: a game instance's dot says ready or not; the other kinds have none.
                            dot: Kit.glass || entry.dot >= 0
                            statusColour: Kit.glass ? side.toneColour(entry.tone)
                                                    : entry.dot === 1 ? Kit.colours.success : Kit.colours.warning
                            selected: entry.selected
                            // In the glass look a right press opens the row menu, its button too.
                            trailing: Kit.glass ? 40 : 8
                            acceptedButtons: Kit.glass ? (Qt.LeftButton | Qt.RightButton) : Qt.LeftButton
                            onPressed: (mouse) => {
                                if (mouse.button !== Qt.RightButton) return;
                                const at = mapToItem(null, mouse.x, mouse.y);
                                RowMenuView.toggle(entry.name, Math.round(at.x), Math.round(at.y), true);
                            }
                            // Enter and Space click with no mouse event.
                            onClicked: (mouse) => { if (!mouse || mouse.button === Qt.LeftButton) ShellView.pickEntry(entry.name) }
                            RowBoundsRecorder {
                                anchors.fill: parent
                                cells: RowMenuView.cells
                                name: entry.name
                            }
                            // The kit's icon button, lit while its menu is open. Its
                            // press is the one that may just have closed the menu.
                            GlassIconButton {
                                visible: Kit.glass
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                widget: {
                                    Widgets.revision;
                                    return Kit.glass ? Widgets.iconButton("side-more-" + entry.name, "more-vertical", 32, 18, 9,
                                                                          RowMenuView.target === entry.name) : ({});
                                }
                                onClicked: RowMenuView.toggle(entry.name, Math.round(pressPoint.x), Math.round(pressPoint.y),
                                                              clickedByMouse)
                                // The tracker holds one element: back on the row, the row is hovered again.
                                onHoveredChanged: if (!hovered && row.containsMouse) Widgets.recordHover(row.objectName, true)
                            }
                            // The instance's icon, else its letter tile.
                            IconLook {
                                x: Kit.glass ? 27 - entry.tileSize / 2 : 8
                                anchors.verticalCenter: parent.verticalCenter
                                visible: Object.keys(entry.icon || {}).length > 0
                                name: entry.element + "-icon"
                                size: entry.tileSize
                                corner: Kit.glass ? Math.round(size * 0.26) : 0
                                look: entry.icon || ({})
                                ink: side.ink
                                accent: Kit.colours.accent_fill
                            }
                            // The flat list's last resort is the instance pages' initial badge.
                            Badge {
                                objectName: visible ? entry.element + "-badge" : ""
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                visible: !Kit.glass && Object.keys(entry.icon || {}).length === 0
                                name: entry.title || ""
                                size: entry.tileSize
                            }
                            Rectangle {
                                objectName: visible ? entry.element + "-tile" : ""
                                x: Kit.glass ? 27 - entry.tileSize / 2 : 8
                                anchors.verticalCenter: parent.verticalCenter
                                visible: Kit.glass && Object.keys(entry.icon || {}).length === 0
                                width: entry.tileSize
                                height: entry.tileSize
                                radius: entry.tileRadius
                                // A colour icon's own colour, else the accent.
                                color: entry.tileColour ? entry.tileColour : Kit.colours.accent_fill
                                Text {
                                    objectName: entry.element + "-letter"
                                    anchors.centerIn: parent
                                    text: entry.letter
                                    font.family: entry.tileFamily
                                    font.pixelSize: entry.tileFont
                                    font.weight: Font.DemiBold
                                    lineHeight: entry.tileFont
                                    lineHeightMode: Text.FixedHeight
                                    color: "white"
                                    renderType: Text.NativeRendering
                                }
                            }
                        }
                    }
                }
            }
            Text {
                objectName: Kit.glass ? "side-servers-heading" : ""
                visible: Kit.glass && ShellView.sideServerRows.count > 0
                leftPadding: 8
                topPadding: 16
                bottomPadding: 6
                text: ShellView.translated("Servers")
                font.family: "Geist"
                font.pixelSize: 12
                font.weight: Font.Medium
                color: side.ink(0.45)
                renderType: Text.NativeRendering
            }
            FlatSectionHeading {
                visible: !Kit.glass && ShellView.sideServerRows.count > 0
                name: visible ? "side-servers-heading" : ""
                label: ShellView.translated("SERVERS")
            }
            Column {
                width: rows.width
                spacing: Kit.glass ? 4 : 0
                Repeater {
                    model: ShellView.sideServerRows
                    // `entry`, the model's role, follows the row's changes in place.
                    SideRow {
                        width: rows.width
                        objectName: "side-server-" + entry.folder
                        title: entry.name
                        status: entry.status
                        statusName: "side-server-" + entry.folder + "-status"
                        statusColour: side.toneColour(entry.tone)
                        selected: entry.selected
                        onClicked: ShellView.pickServer(entry.folder)
                        // The glass look's terminal on a faint tile; a flat theme's server on its field box.
                        Rectangle {
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: Kit.glass ? 38 : 36
                            height: width
                            radius: Kit.glass ? 10 : 0
                            color: Kit.glass ? side.ink(0.08) : Kit.colours.field
                            Icon {
                                objectName: "side-server-" + entry.folder + "-icon"
                                width: 18
                                height: 18
                                anchors.centerIn: parent
                                source: Kit.glass ? "icons/glass/computer-terminal-01.svg" : "icons/server.svg"
                                color: Kit.glass ? side.ink(0.8) : Kit.colours.text_secondary
                            }
                        }
                    }
                }
            }
        }
    }

    // The partner card turns compact as the rows grow, and stays however
    // long the list: the rows scroll beside it. The glass panel weighs the
    // room its header, rows and foot leave as laid out; a flat theme counts
    // its rows at this window height. A glass window too low to leave even
    // one row beside the compact card leaves it out, so the instances never
    // vanish behind it.
    readonly property real footWithoutCard: foot.topPadding + updateBlock.height + footLinks.height + foot.bottomPadding
    readonly property real listBesideCard: side.height - list.y - footWithoutCard - (partner.compactHeight + 12)
    readonly property real freeBesideRows: side.height - list.y - rows.implicitHeight - footWithoutCard
    readonly property bool partnerCompact: Kit.glass ? ShellView.sidePartnerCompact(freeBesideRows, partner.tallHeight)
                                                     : Window.height < ShellView.partnerCard.compactBelow
    readonly property bool partnerShown: ShellView.partnerCard.shown === true && (!Kit.glass || listBesideCard >= 56)
    // The glass panel's header row ends 8 below its 36 px button.
    readonly property real headerBottom: heading.y + heading.height + 8

    // Glass: below the list, which takes what the header and the foot leave
    // (nothing when the foot is taller), and the panel cuts off what runs
    // past its bottom. Flat: at the end of the list's content.
    Column {
        id: foot
        parent: Kit.glass ? side : list.contentItem
        anchors.bottom: Kit.glass ? undefined : parent.bottom
        anchors.bottomMargin: Kit.glass ? 0 : 12
        y: Kit.glass ? Math.max(side.headerBottom, side.height - height) : 0
        topPadding: Kit.glass ? 16 : 0
        bottomPadding: Kit.glass ? 12 : 0
        x: 10
        width: parent.width - 20
        // A flat theme's foot stands 2 px apart; the glass one spaces its own.
        spacing: Kit.glass ? 0 : 2
        // The card, with the flat card's own bottom margin of 6 below it.
        Item {
            id: updateBlock
            visible: !!ShellView.updateCard.shown
            width: foot.width
            height: visible ? updateCard.height + (Kit.glass ? 0 : 6) : 0
            UpdateCard {
                id: updateCard
                width: foot.width
                model: ShellView.updateCard
                ink: side.ink
                onAction: (id) => ShellView.updateAction(id)
            }
        }
        // Glass: 12 below what is above it.
        Item {
            visible: side.partnerShown
            width: foot.width
            height: visible ? partner.height + (Kit.glass ? 12 : 0) : 0
            PartnerCard {
                id: partner
                y: Kit.glass ? 12 : 0
                x: Math.round((foot.width - width) / 2)
                compact: side.partnerCompact
                hideShown: ShellView.partnerCard.hide === true
                // The flat Servers page's banner and this card open and hide alike.
                onOpened: FlatPagesView.serversPartner()
                onHidden: FlatPagesView.serversHidePartner()
            }
        }

        // One link of the foot: the glass Discord button (40 px), a glass
        // link row (36 px) or a flat theme's row (32 px).
        Component {
            id: linkRow
            MouseArea {
                id: link
                readonly property var entry: modelData
                readonly property bool discord: Kit.glass && entry.id === "discord"
                objectName: entry.id || ""
                width: foot.width
                height: discord ? 40 : Kit.glass ? 36 : 32
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                activeFocusOnTab: true
                onClicked: ShellView.openLink(entry.link)
                Keys.onSpacePressed: ShellView.openLink(entry.link)
                Keys.onReturnPressed: ShellView.openLink(entry.link)
                Keys.onEnterPressed: ShellView.openLink(entry.link)
                ShellFocus { objectName: parent.objectName + "-focus"; radius: link.discord || Kit.glass ? 12 : 0 }
                Rectangle {
                    anchors.fill: parent
                    radius: link.discord || Kit.glass ? 12 : 0
                    visible: !link.flatFade && (link.discord || parent.containsMouse)
                    // Glass rows show a 5 % ink under the pointer.
                    color: link.discord ? (parent.containsMouse ? PageStyle.sideList.discord.hover.background : "#5865F2")
                         : side.ink(0.05)
                }
                // A flat theme's row fades the hover colour in at half its
                // alpha, square, and out again after the pointer leaves.
                readonly property bool flatFade: !Kit.glass
                readonly property var fadeLayer: {
                    Widgets.hover.frame;
                    if (!flatFade) return null;
                    return Widgets.hover.layer(objectName, { radius: 0,
                                                             colour: Qt.rgba(Kit.colours.hover.r, Kit.colours.hover.g,
                                                                             Kit.colours.hover.b, Kit.colours.hover.a / 2) });
                }
                onContainsMouseChanged: if (flatFade) Widgets.recordHover(objectName, containsMouse)
                Rectangle {
                    objectName: link.flatFade ? link.objectName + "-fade" : ""
                    anchors.fill: parent
                    visible: link.fadeLayer !== null && link.fadeLayer.opacity > 0
                    color: link.fadeLayer ? link.fadeLayer.colour : "transparent"
                }
                Row {
                    x: link.discord ? (parent.width - width) / 2 : 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Icon {
                        objectName: link.objectName + "-icon"
                        anchors.verticalCenter: parent.verticalCenter
                        width: link.discord ? 18 : Kit.glass ? 17 : 16
                        height: width
                        source: Kit.glass ? "icons/glass/" + link.entry.icon + ".svg"
                                          : "icons/" + footLinks.flatIcons[link.entry.id] + ".svg"
                        color: link.discord ? "#FFFFFF" : Kit.glass ? side.ink(0.75) : Kit.colours.text_secondary
                    }
                    Text {
                        objectName: link.objectName + "-label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: !Kit.glass && link.entry.id === "discord" ? ShellView.translated("Discord") : (link.entry.label || "")
                        // A flat theme's label in the UI type of the update card's title.
                        font.family: Kit.glass ? "Geist" : "Bricolage Grotesque"
                        font.pixelSize: 14
                        font.weight: link.discord ? Font.DemiBold : Kit.glass ? Font.Normal : Font.Medium
                        lineHeightMode: Kit.glass ? Text.ProportionalHeight : Text.FixedHeight
                        lineHeight: Kit.glass ? 1 : 20
                        // Discord's words in full ink on its blue, as the other words of the look.
                        color: link.discord ? side.ink(1) : Kit.glass ? side.ink(0.75) : Kit.colours.text
                        renderType: Text.NativeRendering
                    }
                }
            }
        }

        Column {
            id: footLinks
            width: foot.width
            spacing: foot.spacing
            // Glass: Discord first as its own button, then the other links'
            // rows in a column of their own. Flat: Sponsor, Discord, Website
            // as rows alike.
            readonly property var flatOrder: ["sponsor", "discord", "website"]
            readonly property var flatIcons: ({"sponsor": "heart", "discord": "message", "website": "globe"})
            readonly property var all: ShellView.sideLinks || []
            readonly property var discord: Kit.glass ? all.find((l) => l.id === "discord") : undefined
            readonly property var rows: {
                if (Kit.glass) return all.filter((l) => l.id !== "discord")
                return all.slice().sort((a, b) => flatOrder.indexOf(a.id) - flatOrder.indexOf(b.id))
            }
            // Glass: 12 below what is above it.
            Column {
                visible: footLinks.discord !== undefined
                topPadding: 12
                Repeater {
                    model: footLinks.discord !== undefined ? [footLinks.discord] : []
                    delegate: linkRow
                }
            }
            // Glass: 8 below what is above it.
            Column {
                width: foot.width
                topPadding: Kit.glass ? 8 : 0
                spacing: foot.spacing
                Repeater {
                    model: footLinks.rows
                    delegate: linkRow
                }
            }
            Text {
                objectName: "launcher-version"
                leftPadding: 8
                rightPadding: 8
                topPadding: Kit.glass ? 8 : 6
                text: ShellView.versionLine
                font.family: "Geist"
                font.pixelSize: 12
                // A flat theme's caption type, in its muted colour.
                lineHeightMode: Kit.glass ? Text.ProportionalHeight : Text.FixedHeight
                lineHeight: Kit.glass ? 1 : 18
                color: Kit.glass ? side.ink(0.45) : Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
        }
    }
}
