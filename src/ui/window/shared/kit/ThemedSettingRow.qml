// A setting's title, optional description and control: Themed.settingRow.
// Inside the settings page's sections the kit's glass settings row; anywhere
// else, in either look, the card row (at least 64 px, 8 px below it). The
// control moves between the two forms. A `leading` item (an icon, a swatch)
// goes first; a `titleElement` stands where the title's text would, and a
// `descriptionElement` (the card form's) where the description's would, its
// texts in `descriptionStyle`. A row given a `hoverStyle` (a page style's
// hover slot) takes its background in place of its own under the pointer, and
// its title the style's text colour.
import QtQuick
import Torvane.Window

Item {
    id: root
    property string name: ""
    property string title: ""
    property string description: ""
    // A description that is a path reads in the monospaced face.
    property string descriptionFamily: ""
    // Built as the settings page's sections build their rows: the glass
    // settings row, and around a leading item the card form.
    property bool settingsCards: false
    // The title's and the card face's element ids, where the row's own would not do.
    property string titleName: ""
    property string cardName: ""
    property var hoverStyle: undefined
    readonly property bool lit: hoverStyle !== undefined && pointer.hovered
    function titled(title) {
        return root.hoverStyle !== undefined && title ? Object.assign({}, title, { hoverColour: root.hoverStyle.text }) : title
    }
    function familied(description) {
        return root.descriptionFamily !== "" && description ? Object.assign({}, description, { family: root.descriptionFamily })
                                                            : description
    }
    default property alias control: host.data
    property alias leading: leadingHost.data
    property alias titleElement: titleHost.data
    property alias descriptionElement: descriptionHost.data
    readonly property bool hasLeading: leadingHost.children.length > 0
    readonly property bool hasTitleElement: titleHost.children.length > 0
    readonly property bool hasDescriptionElement: descriptionHost.children.length > 0
    readonly property var widget: {
        Themed.revision
        const hasControl = host.children.length > 0
        if (hasTitleElement) return Themed.settingRowElement(description, hasControl, settingsCards)
        if (hasLeading) return Themed.settingCard(title, description, hasControl, true, settingsCards)
        return Themed.settingRow(title, description, hasControl, settingsCards, hasDescriptionElement)
    }
    // The description's text settings without its text, for the texts of a description element.
    readonly property var descriptionStyle: widget.description ? Object.assign({}, widget.description, { text: "" }) : ({})
    readonly property bool glassRow: widget.glassSettingsRow === true
    readonly property var cardsRow: widget.cardsRow
    readonly property bool leadingFirst: hasLeading && widget.leading !== undefined
    width: parent ? parent.width : implicitWidth
    implicitWidth: cardsRow ? cards.implicitWidth : glassRow ? glass.implicitWidth : card.implicitWidth
    implicitHeight: cardsRow ? cards.height : glassRow ? glass.implicitHeight : card.height + widget.marginBottom
    // The row without the card form's own margin below it: a list that keeps
    // its own gap between rows stands its rows by this.
    readonly property real faceHeight: cardsRow || glassRow ? implicitHeight : card.height

    HoverHandler {
        id: pointer
        enabled: root.hoverStyle !== undefined
    }
    // The hover's background of the glass forms, under the row.
    Rectangle {
        readonly property bool used: root.hoverStyle !== undefined && root.glassRow
        objectName: used && root.name ? root.name + "-tint" : ""
        visible: used
        width: root.width
        height: root.implicitHeight
        radius: root.widget.glassRow && root.widget.glassRow.box ? root.widget.glassRow.box.radius : 0
        color: root.lit ? root.hoverStyle.background : "transparent"
    }

    Item {
        id: leadingHost
        parent: root.cardsRow ? cardsLeadingSlot : cardLeadingSlot
        width: childrenRect.width
        height: childrenRect.height
    }

    Item {
        id: titleHost
        parent: root.glassRow ? glassTitleSlot : cardTitleSlot
        width: childrenRect.width
        height: childrenRect.height
    }

    Item {
        id: descriptionHost
        parent: root.glassRow && root.hasDescriptionElement ? glass.descriptionHolder : cardDescriptionSlot
        width: root.glassRow ? glass.labelsWidth : Math.max(0, card.textWidth)
        height: childrenRect.height
    }

    Item {
        id: host
        parent: root.glassRow ? glassSlot : cardSlot
        width: childrenRect.width
        height: childrenRect.height
    }

    // Inside the settings sections a card with a leading item: the item,
    // rounded and clipped, then the glass row without its own padding.
    Item {
        id: cards
        visible: root.cardsRow !== undefined
        objectName: visible ? root.name : ""
        readonly property var look: root.cardsRow || ({ gap: 0, paddingX: 0, paddingY: 0, glassRowPadding: 0 })
        width: root.width
        implicitWidth: 2 * look.paddingX + cardsLeading.width + look.gap + glass.implicitWidth
        height: 2 * look.paddingY + Math.max(cardsLeading.height, glass.implicitHeight)
        Item {
            id: cardsLeading
            objectName: root.name && cards.visible ? root.name + "-leading" : ""
            readonly property real radius: root.widget.leading ? root.widget.leading.radius : 0
            // Rounded corners need the picture of the item; square ones clip as they are.
            readonly property bool rounded: cards.visible && radius > 0 && root.widget.leading.clip === true
            x: cards.look.paddingX
            y: (cards.height - height) / 2
            width: cardsLeadingSlot.width
            height: cardsLeadingSlot.height
            clip: root.widget.leading ? root.widget.leading.clip === true : false
            Item {
                // The item itself stays in place for the pointer, out of sight once its picture shows.
                anchors.fill: parent
                opacity: cardsLeading.rounded && rounding.ready ? 0 : 1
                Item {
                    id: cardsLeadingSlot
                    width: leadingHost.width
                    height: leadingHost.height
                }
            }
            RoundedClip {
                id: rounding
                anchors.fill: parent
                visible: cardsLeading.rounded
                source: cardsLeading.rounded ? cardsLeadingSlot : null
                radius: cardsLeading.radius
                readonly property int look: Themed.revision
                onLookChanged: refresh()
            }
        }
    }

    SettingRow {
        id: glass
        visible: root.glassRow
        parent: root.cardsRow ? cards : root
        objectName: root.glassRow && !root.cardsRow ? root.name : ""
        x: root.cardsRow ? cards.look.paddingX + cardsLeading.width + cards.look.gap : 0
        y: root.cardsRow ? (cards.height - height) / 2 : 0
        width: root.cardsRow ? Math.max(0, root.width - x - cards.look.paddingX) : root.width
        widget: {
            let w = root.widget.glassRow || ({})
            if (root.hoverStyle !== undefined && w.title) w = Object.assign({}, w, { title: root.titled(w.title) })
            if (root.descriptionFamily !== "" && w.description)
                w = Object.assign({}, w, { description: root.familied(w.description) })
            if (!root.cardsRow || !w.box) return w
            const p = root.cardsRow.glassRowPadding
            return Object.assign({}, w, { box: Object.assign({}, w.box, { padding: { top: p, right: p, bottom: p, left: p } }) })
        }
        description: root.description
        titleName: root.glassRow ? root.titleName : ""
        titleHovered: root.lit
        Item {
            id: glassSlot
            width: host.width
            height: host.height
        }
        // A title element lies over the row's empty title.
        Item {
            id: glassTitleSlot
            x: glass.pad.left
            y: glass.pad.top
            width: titleHost.width
            height: titleHost.height
        }
    }

    Item {
        id: card
        visible: !root.glassRow
        objectName: root.glassRow ? "" : root.name
        readonly property var look: root.widget.card || ({})
        readonly property real leadingWidth: root.leadingFirst ? cardLeadingSlot.width + root.widget.gap : 0
        readonly property real textWidth: width - 2 * root.widget.paddingX - leadingWidth - cardSlot.width - root.widget.gap
        width: root.width
        implicitWidth: 2 * root.widget.paddingX + leadingWidth + root.widget.gap + texts.implicitWidth + cardSlot.width
        height: Math.max(root.widget.minHeight,
                         2 * root.widget.paddingY + Math.max(texts.height, cardSlot.height, cardLeadingSlot.height))
        CardFace {
            id: face
            objectName: root.cardName !== "" && card.visible ? root.cardName : ""
            anchors.fill: parent
            look: root.lit ? Object.assign({}, card.look, { fill: "transparent" }) : card.look
        }
        // The hover's background, inside the card's outline.
        Rectangle {
            readonly property bool used: root.hoverStyle !== undefined && card.visible
            objectName: used && root.name ? root.name + "-tint" : ""
            visible: used
            x: face.edge
            y: face.edge
            width: card.width - 2 * face.edge
            height: card.height - 2 * face.edge
            color: root.lit ? root.hoverStyle.background : "transparent"
        }
        Item {
            id: cardLeadingSlot
            objectName: root.name && root.leadingFirst && card.visible ? root.name + "-leading" : ""
            x: root.widget.paddingX
            y: (card.height - height) / 2
            width: leadingHost.width
            height: leadingHost.height
        }
        Column {
            id: texts
            x: root.widget.paddingX + card.leadingWidth
            y: (card.height - height) / 2
            width: Math.max(0, card.textWidth)
            spacing: 2
            WidgetText {
                visible: !root.hasTitleElement
                objectName: root.hasTitleElement ? "" : root.titleName !== "" ? (card.visible ? root.titleName : "") : root.name ? root.name + "-title" : ""
                widget: root.titled(root.widget.title) || ({})
                hovered: root.lit
                width: parent.width
            }
            Item {
                id: cardTitleSlot
                visible: root.hasTitleElement
                width: titleHost.width
                height: root.hasTitleElement ? titleHost.height : 0
            }
            WidgetText {
                readonly property bool shown: root.widget.description !== undefined && !root.hasDescriptionElement
                visible: shown
                objectName: root.name && shown ? root.name + "-description" : ""
                widget: root.familied(root.widget.description) || ({})
                width: parent.width
            }
            Item {
                id: cardDescriptionSlot
                visible: root.hasDescriptionElement
                objectName: root.name && root.hasDescriptionElement ? root.name + "-description" : ""
                width: descriptionHost.width
                height: root.hasDescriptionElement ? descriptionHost.height : 0
            }
        }
        Item {
            id: cardSlot
            x: card.width - root.widget.paddingX - width
            y: (card.height - height) / 2
            width: host.width
            height: host.height
        }
    }
}
