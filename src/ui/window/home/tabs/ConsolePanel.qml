// The Console tab: the last run's lines, searched, followed as they
// come, copied, and the logs folder.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

Column {
    id: consolePanel
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    readonly property var model: HomeOverviewView.console
    readonly property var lines: model.lines || []
    readonly property var share: HomeListsView.share
    spacing: 12
    // A line of the console's own: the kit's note box in the glass look (the
    // caller's buttons at its end), the flat look's caption.
    component Note: KitBox {
        id: note
        property string text
        property string name
        readonly property var widget: { Widgets.revision; return Widgets.noteBox(text) }
        box: Kit.glass ? widget.box : ({ fillWidth: true, gap: 8 })
        WidgetText {
            objectName: note.name
            widget: Kit.glass ? note.widget.message
                              : ({ text: note.text, family: "Geist", size: 12, lineHeight: 18, colour: Kit.colours.text_muted })
            width: Math.min(implicitWidth, note.width - note.pad.left - note.pad.right - note.trailingWidth)
            renderType: Text.NativeRendering
        }
        property real trailingWidth: 0
    }
    // The flat look counts the lines in the tab row's header instead.
    Note {
        visible: Kit.glass
        name: Kit.glass ? "console-count" : ""
        text: consolePanel.model.countText || ""
    }
    // The tools: the search and Follow at the left, the buttons at the right
    // end; a panel too narrow for both puts the buttons on a row of their own.
    Item {
        id: tools
        readonly property bool wrapped: followGroup.x + followGroup.width + 16 + buttons.width > width
        width: consolePanel.width
        height: wrapped ? 36 + 8 + 36 : 36
        LineField {
            id: search
            objectName: "console-search"
            fieldId: FieldId.ConsoleSearch
            width: Kit.glass ? 240 : 260
            y: (36 - height) / 2
            placeholder: consolePanel.model.placeholder || ""
            readonly property string typed: text
            onTypedChanged: HomeOverviewView.consoleTyped()
        }
        Row {
            id: followGroup
            objectName: "console-follow"
            x: search.width + 16
            y: (36 - height) / 2
            spacing: 8
            ThemedSwitch {
                name: "console-follow-switch"
                on: consolePanel.model.follow || false
                anchors.verticalCenter: parent.verticalCenter
                onClicked: HomeOverviewView.toggleConsoleFollow()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: consolePanel.model.followLabel || ""
                font.family: "Geist"
                font.pixelSize: 14
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.7)
                renderType: Text.NativeRendering
                TapHandler { onTapped: HomeOverviewView.toggleConsoleFollow() }
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            y: (tools.wrapped ? 36 + 8 : 0) + (36 - height) / 2
            spacing: 8
            // Glass, the kit's 36 px buttons; flat, text-only ones.
            ThemedButton {
                name: "console-copy"
                label: consolePanel.model.copyLabel || ""
                kind: Kit.glass ? ButtonKind.Secondary : ButtonKind.Quiet
                onClicked: HomeOverviewView.copyConsole()
            }
            ThemedButton {
                name: "console-share"
                label: consolePanel.share.shareLabel || ""
                kind: Kit.glass ? ButtonKind.Secondary : ButtonKind.Quiet
                dimmed: consolePanel.share.busy === true
                onClicked: if (!consolePanel.share.busy) HomeListsView.askShare()
            }
            // Glass draws the folder as its icon; flat spells it out.
            GlassIconButton {
                visible: Kit.glass
                anchors.verticalCenter: parent.verticalCenter
                widget: { Widgets.revision; return Kit.glass ? Widgets.iconButton("console-folder", "folder-01", 36, 17, 10, false) : ({}) }
                onClicked: HomeOverviewView.openLogsFolder()
            }
            ThemedButton {
                visible: !Kit.glass
                name: Kit.glass ? "" : "console-folder"
                label: consolePanel.model.folderLabel || ""
                kind: ButtonKind.Quiet
                onClicked: HomeOverviewView.openLogsFolder()
            }
        }
    }
    // The upload question, then what the last share left. Glass, a box of
    // faint ink; flat, the page's card with the question as its caption.
    Item {
        objectName: "console-share-question"
        visible: consolePanel.share.asking || false
        width: consolePanel.width
        height: question.height + answers.height + 36
        Rectangle {
            visible: Kit.glass
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.04)
        }
        BlockCard {
            objectName: Kit.glass ? "" : "console-share-card"
            visible: !Kit.glass
            anchors.fill: parent
        }
        Text {
            id: question
            objectName: "console-share-text"
            x: 12
            y: 12
            width: parent.width - 24
            wrapMode: Text.Wrap
            text: consolePanel.share.question || ""
            font.family: "Geist"
            font.pixelSize: Kit.glass ? 13 : 12
            lineHeight: Kit.glass ? 1 : 18
            lineHeightMode: Kit.glass ? Text.ProportionalHeight : Text.FixedHeight
            color: Kit.glass ? Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.75) : Kit.colours.text_muted
            renderType: Text.NativeRendering
        }
        Row {
            id: answers
            x: 12
            y: question.height + 24
            spacing: 8
            ThemedButton {
                name: "console-share-no"
                label: consolePanel.share.cancelLabel || ""
                kind: Kit.glass ? ButtonKind.Secondary : ButtonKind.Quiet
                onClicked: HomeListsView.cancelShare()
            }
            // Glass, Upload is the kit's primary button; flat, a secondary one.
            GlassButton {
                visible: Kit.glass
                widget: { Widgets.revision; return Kit.glass ? Widgets.primaryButton("console-share-yes", consolePanel.share.uploadLabel || "", 36, 14) : ({}) }
                onClicked: HomeListsView.uploadLog()
            }
            ThemedButton {
                visible: !Kit.glass
                name: Kit.glass ? "" : "console-share-yes"
                label: consolePanel.share.uploadLabel || ""
                kind: ButtonKind.Secondary
                onClicked: HomeListsView.uploadLog()
            }
        }
    }
    Note {
        visible: consolePanel.share.busy || false
        name: "console-share-sending"
        text: consolePanel.share.sending || ""
    }
    // Glass, the failure in the danger colour; flat, the card with its danger strip.
    Text {
        objectName: Kit.glass ? "console-share-error" : ""
        visible: Kit.glass && text !== ""
        width: consolePanel.width
        wrapMode: Text.Wrap
        text: consolePanel.share.failed || ""
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.danger
        renderType: Text.NativeRendering
    }
    InfoBox {
        objectName: Kit.glass ? "" : "console-share-error"
        visible: !Kit.glass && message !== ""
        width: consolePanel.width
        message: Kit.glass ? "" : consolePanel.share.failed || ""
    }
    // The link, with its buttons at the end of the note.
    Note {
        visible: consolePanel.share.shared || false
        name: "console-shared"
        text: consolePanel.share.sharedText || ""
        trailingWidth: linkButtons.width + (box.gap || 0)
        trailing: Row {
            id: linkButtons
            spacing: 8
            ThemedButton {
                name: "console-link-copy"
                label: consolePanel.share.copyLinkLabel || ""
                kind: Kit.glass ? ButtonKind.Secondary : ButtonKind.Quiet
                onClicked: HomeListsView.copyShareLink()
            }
            ThemedButton {
                name: "console-link-open"
                label: consolePanel.share.openLabel || ""
                kind: Kit.glass ? ButtonKind.Secondary : ButtonKind.Quiet
                onClicked: HomeListsView.openShareLink()
            }
            ThemedButton {
                name: "console-unshare"
                label: consolePanel.share.deleteLabel || ""
                kind: Kit.glass ? ButtonKind.Secondary : ButtonKind.Quiet
                onClicked: HomeListsView.unshareLog()
            }
        }
    }
    Rectangle {
        width: consolePanel.width
        height: 320
        radius: 12
        color: Kit.glass ? Qt.rgba(0, 0, 0, 0.25) : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.04)
        ListView {
            id: consoleLines
            objectName: "console-lines"
            anchors.fill: parent
            anchors.margins: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: consolePanel.visible ? consolePanel.lines : []
            // Follow keeps the newest line in view as lines come and the
            // search changes; turning it on jumps there at once. With
            // nothing new, a scrolled-up view stays where the player left it.
            readonly property bool following: consolePanel.model.follow || false
            property real seenTotal: -1
            property string seenQuery: ""
            function follow(force) {
                const total = consolePanel.model.total || 0
                const query = search.text.trim()
                if (following && (force || total !== seenTotal || query !== seenQuery)) positionViewAtEnd()
                seenTotal = total
                seenQuery = query
            }
            onCountChanged: follow(false)
            onModelChanged: Qt.callLater(follow, false)
            onFollowingChanged: if (following) Qt.callLater(follow, true)
            delegate: Component {
                Text {
                    required property var modelData
                    required property int index
                    objectName: "console-line-" + index
                    width: consoleLines.width
                    text: modelData.text
                    elide: Text.ElideRight
                    font.family: "Geist Mono"
                    font.pixelSize: 12
                    lineHeight: 21
                    lineHeightMode: Text.FixedHeight
                    color: modelData.kind === LineKind.Error ? Kit.colours.danger
                         : modelData.kind === LineKind.Warning ? Kit.colours.warning
                         : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.75)
                    renderType: Text.NativeRendering
                }
            }
        }
    }
}
