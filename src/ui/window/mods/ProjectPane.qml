// The glass Mods page's pane of the picked project: beside the rows when the
// window is wide, below them when it is narrow.
import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

GlassPanel {
    id: card
    // The page that shows it: the picked project's detail.
    property Item modsPage
    objectName: "mods-detail"
    readonly property var d: modsPage.detail || ({})
    height: paneColumn.height + 48
    radius: 20
    Column {
        id: paneColumn
        x: 24
        y: 24
        width: parent.width - 48
        ProjectBadge {
            objectName: "mods-detail-icon"
            width: 64
            height: 64
            radius: 12
            initial: card.d.initial || ""
            icon: card.d.icon || ""
        }
        Item { width: 1; height: 20 }
        ModsLine {
            objectName: "mods-detail-title"
            width: parent.width
            wrapMode: Text.Wrap
            text: card.d.title || ""
            font.family: "Bricolage Grotesque Display"
            size: 24
            weight: 600
            lineHeight: 30
            lineHeightMode: Text.FixedHeight
        }
        Item { width: 1; height: 4 }
        ModsLine {
            objectName: "mods-detail-meta"
            width: parent.width
            wrapMode: Text.Wrap
            text: card.d.meta || ""
            share: 0.55
        }
        // The registry's ratings, once they could be loaded.
        Item { width: 1; height: card.d.rating && card.d.rating.shown ? 8 : 0 }
        Row {
            objectName: "mods-detail-rating"
            // No detail open: no record at all.
            visible: !!card.d.rating && card.d.rating.shown
            spacing: 4
            RatingStars {
                objectName: "mods-detail-stars"
                visible: !!card.d.rating && card.d.rating.rated
                rating: card.d.rating ? card.d.rating.lit : 0
                anchors.verticalCenter: parent.verticalCenter
            }
            ModsLine {
                objectName: "mods-detail-rating-text"
                text: card.d.rating ? card.d.rating.text : ""
                size: 13
                share: card.d.rating && card.d.rating.rated ? 0.75 : 0.55
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Item { width: 1; height: 16 }
        ModsLine {
            objectName: "mods-detail-summary"
            width: parent.width
            wrapMode: Text.Wrap
            text: card.d.summary || ""
            size: 14
            share: 0.75
            lineHeight: 22.4
            lineHeightMode: Text.FixedHeight
        }
        Item { width: 1; height: (card.d.notes || "") !== "" ? 16 : 0 }
        ModsLine {
            objectName: "mods-detail-notes"
            visible: (card.d.notes || "") !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: card.d.notes || ""
            share: 0.55
            lineHeight: 20
            lineHeightMode: Text.FixedHeight
        }
        Item { width: 1; height: 16 }
        ModsLine {
            objectName: "mods-detail-fit"
            text: card.d.fit || ""
            size: 14
            weight: 500
            // The pane reads "Doesn't run" at the muted meta ink, a shade above the rows' status.
            color: card.d.tone === 3 ? modsPage.ink(0.55) : modsPage.toneColour(card.d.tone === 0 ? 1 : card.d.tone)
        }
        ModsLine {
            objectName: "mods-detail-explanation"
            visible: (card.d.explanation || "") !== ""
            width: parent.width
            topPadding: 4
            wrapMode: Text.Wrap
            text: card.d.explanation || ""
            share: 0.55
        }
        Item { width: 1; height: 16 }
        ModsLine {
            objectName: "mods-detail-downloads"
            text: card.d.downloads || ""
            share: 0.55
        }
        Item { width: 1; height: 24 }
        // The kit's primary button to install, its glass button for
        // the rest; one that may not act now is dimmed and takes no click.
        GlassButton {
            width: parent.width
            enabled: card.d.buttonEnabled === true
            opacity: !enabled ? (card.d.button === 2 ? 0.6 : 0.5)
                     : hovered && box.hoverOpacity !== undefined ? box.hoverOpacity : 1
            labelColour: card.d.danger === true ? Kit.colours.danger : undefined
            widget: {
                Widgets.revision;
                const id = card.d.buttonId || "", label = card.d.buttonLabel || "";
                return card.d.button === 0 ? Widgets.primaryButton(id, label, 44, 14)
                                           : Widgets.button(id, "", label, 44);
            }
            onClicked: card.d.button === 1 ? FlatPagesView.glassRemove(card.d.project)
                                           : FlatPagesView.modsInstall(card.d.project)
        }
        Item { width: 1; height: 12 }
        Item {
            width: parent.width
            height: pageLink.implicitHeight
            TextLink {
                id: pageLink
                objectName: card.d.pageId || ""
                anchors.horizontalCenter: parent.horizontalCenter
                label: ShellView.translated("Its page")
                font.family: "Geist"
                font.pixelSize: 13
                renderType: Text.NativeRendering
                onClicked: FlatPagesView.modsOpenProject(card.d.project)
            }
        }
    }
}
