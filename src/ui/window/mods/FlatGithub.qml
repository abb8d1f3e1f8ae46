// The flat Mods page's section that adds a native mod from GitHub: the link
// box and Add, the line while GitHub is asked or the source downloads, the
// trust prompt or the choice of mods, and how the last request ended.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Rectangle {
    id: card
    property var model
    objectName: "github-card"
    // Whole pixels: the small label's line is 19.5 px in the glass look.
    height: Math.ceil(column.height) + 40
    radius: 12
    color: Kit.colours.card
    border.color: Kit.colours.border

    Column {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12
        KitText {
            objectName: "github-heading"
            block: { Widgets.revision; return Widgets.microLabel(ShellView.translated("Add a native mod from GitHub")) }
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: ShellView.translated("A link to a repository (its latest release), a release, a branch or tag, or a commit. The launcher installs one exact release file or commit, never a branch that moves.")
            font.family: "Geist"
            font.pixelSize: 12
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
        Row {
            spacing: 12
            Rectangle {
                width: 460
                height: 40
                radius: 8
                color: Kit.colours.field
                border.color: link.activeFocus ? Kit.colours.accent_text : Kit.colours.border
                LineField {
                    id: link
                    objectName: "github-link"
                    x: 12
                    width: parent.width - 24
                    height: parent.height
                    boxed: false
                    padding: 0
                    maxChars: 300
                    // The page empties it once an install went in.
                    text: card.model ? card.model.link : ""
                    placeholder: ShellView.translated("https://github.com/owner/repo")
                    placeholderColour: Kit.colours.text_muted
                    onSubmitted: FlatPagesView.modsGithubAdd()
                    readonly property string typed: text
                    onTypedChanged: FlatPagesView.modsGithubLink(text)
                }
            }
            FlatButton {
                objectName: "github-add"
                anchors.verticalCenter: parent.verticalCenter
                label: ShellView.translated("Add from GitHub")
                style: FlatButton.Plain
                active: card.model ? !card.model.busy : false
                onActivated: FlatPagesView.modsGithubAdd()
            }
        }
        Text {
            objectName: "github-busy"
            visible: card.model ? card.model.busyText !== "" : false
            text: card.model ? card.model.busyText : ""
            font.family: "Geist"
            font.pixelSize: 12
            color: Kit.colours.text_secondary
            renderType: Text.NativeRendering
        }

        // The trust prompt: nothing is fetched before the player confirms.
        BlockCard {
            objectName: "github-prompt"
            visible: card.model ? card.model.prompt : false
            width: parent.width
            height: prompt.height + 32
            Column {
                id: prompt
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                KitText {
                    objectName: "github-unreviewed"
                    block: { Widgets.revision; return Widgets.microLabel(ShellView.translated("Not reviewed by the Torvane registry")) }
                    color: Kit.colours.danger
                    renderType: Text.NativeRendering
                }
                Text {
                    objectName: "github-what"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: card.model ? card.model.what : ""
                    font.family: "Geist"
                    font.pixelSize: 14
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: ShellView.translated("Native mods run with full access to this computer. Read the source before you install it.")
                    font.family: "Geist"
                    font.pixelSize: 14
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
                Text {
                    objectName: "github-tree"
                    width: parent.width
                    elide: Text.ElideRight
                    text: card.model ? card.model.treeUrl : ""
                    font.family: "Geist Mono"
                    font.pixelSize: 12
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
                Row {
                    spacing: 8
                    FlatButton {
                        objectName: "github-source"
                        label: ShellView.translated("Open the source")
                        style: FlatButton.Plain
                        onActivated: FlatPagesView.openLink(card.model.treeUrl)
                    }
                    FlatButton {
                        objectName: "github-trust"
                        label: ShellView.translated("I read it and trust it: install")
                        style: FlatButton.Accent
                        onActivated: FlatPagesView.modsGithubTrust("")
                    }
                    FlatButton {
                        objectName: "github-cancel"
                        label: ShellView.translated("Cancel")
                        style: FlatButton.TextOnly
                        onActivated: FlatPagesView.modsGithubCancel()
                    }
                }
            }
        }

        // Several native mods in one source: which to install.
        BlockCard {
            objectName: "github-choose"
            visible: card.model ? card.model.chooseText !== "" : false
            width: parent.width
            height: choose.height + 32
            Column {
                id: choose
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                Text {
                    objectName: "github-choose-text"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: card.model ? card.model.chooseText : ""
                    font.family: "Geist"
                    font.pixelSize: 14
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: card.model ? card.model.picks : []
                        FlatButton {
                            objectName: modelData.id
                            label: modelData.label
                            style: FlatButton.Plain
                            onActivated: FlatPagesView.modsGithubTrust(modelData.mod)
                        }
                    }
                    FlatButton {
                        objectName: "github-pick-all"
                        label: ShellView.translated("Install all")
                        style: FlatButton.Accent
                        onActivated: FlatPagesView.modsGithubTrust("")
                    }
                }
            }
        }

        // How the last request ended: done in a card, a problem in an info box.
        BlockCard {
            objectName: "github-notice"
            visible: card.model ? card.model.done !== "" && card.model.problem === "" : false
            width: parent.width
            height: notice.implicitHeight + 24
            Text {
                id: notice
                objectName: "github-notice-text"
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                text: card.model && card.model.problem === "" ? card.model.done : ""
                font.family: "Geist"
                font.pixelSize: 13
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
        }
        InfoBox {
            objectName: "github-problem"
            visible: card.model ? card.model.problem !== "" : false
            width: parent.width
            message: card.model ? card.model.problem : ""
        }
    }
}
