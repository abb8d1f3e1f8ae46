// The Versions page in both looks: the heading with the automatic-install
// switch, the sponsor card, the disk line and the import control, the page's
// notice, the native and imported builds, then the releases as one list that
// builds only the rows it shows.
import QtQuick
import QtQuick.Dialogs
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Item {
    id: page
    objectName: "versions-page"
    readonly property var frame: { VersionsView.revision; return VersionsView.frame }
    readonly property var sections: { VersionsView.revision; return VersionsView.sections }

    // The heading shares its row with the switch from a 1200 px wide window on,
    // whatever the side list leaves of it to the page.
    Binding { target: VersionsView; property: "viewportWidth"; value: page.Window.window ? page.Window.window.width : page.width }

    // The header grows as its notices and the rows arrive: a page the player
    // has not scrolled keeps its heading in view.
    PageListView {
        id: releases
        objectName: "versions-list"
        anchors.fill: parent
        clip: true
        spacing: Kit.glass ? 10 : 8
        model: page.frame.list === 3 ? page.frame.count : 0
        // The page's bottom keeps some air below the last row.
        footer: Item { width: 1; height: 48 }
        header: Column {
            id: top
            width: releases.width
            spacing: Kit.glass ? 0 : 32
            // The flat page's top padding scrolls with the list.
            topPadding: Kit.glass ? 0 : 28
            // The rows' own gap below the header; with no rows the page's
            // end follows the header's last box at once.
            bottomPadding: releases.count > 0 ? (Kit.glass ? 10 : 8) : 0

            // The heading and, in the glass look, the switch beside or below it.
            // Stacked, the header keeps its 28 px below the switch row.
            Item {
                objectName: "versions-header"
                width: top.width
                height: heading.height + (switchGroup.visible && !page.frame.wide ? 28 : 0)
                Grid {
                    id: heading
                    width: top.width
                    columns: page.frame.wide ? 2 : 1
                    columnSpacing: 20
                    rowSpacing: 16
                    verticalItemAlignment: Grid.AlignVCenter
                    // The pages' one heading, the look's own (the glass one
                    // with its 26 px above and 28 px below).
                    ThemedPageHeading {
                        width: page.frame.wide ? top.width - switchGroup.width - 20 : top.width
                        name: "versions-heading"
                        titleName: "versions-title"
                        subtitleName: "versions-subtitle"
                        title: page.frame.title || ""
                        subtitle: page.frame.subtitle || ""
                    }
                    Row {
                        id: switchGroup
                        visible: page.frame.showSwitch === true
                        spacing: 12
                        VersionText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.frame.switchLabel || ""
                            ink: 0.8
                        }
                        ThemedSwitch {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "versions-auto-install"
                            on: page.frame.autoInstall === true
                            onClicked: VersionsView.click("versions-auto-install")
                        }
                    }
                }
            }

            // The sponsor card, only with a sponsor link.
            Item {
                visible: (page.frame.sponsor || "") !== ""
                width: top.width
                height: visible ? sponsorRow.height + 48 + (Kit.glass ? 24 : 0) : 0
                Item {
                    width: parent.width
                    height: sponsorRow.height + 48
                    GlassPanel { anchors.fill: parent; radius: 20; visible: Kit.glass }
                    Rectangle {
                        anchors.fill: parent
                        visible: !Kit.glass
                        color: Kit.colours.card
                        border.width: 2
                        border.color: Kit.colours.border
                    }
                    Item {
                        id: sponsorRow
                        x: 24
                        y: 24
                        width: parent.width - 48
                        height: Math.max(sponsorText.implicitHeight, Kit.glass ? sponsorGlass.height : sponsorFlat.height)
                        Column {
                            id: sponsorText
                            spacing: 4
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - (Kit.glass ? sponsorGlass.width : sponsorFlat.width) - 16
                            VersionText { text: page.frame.sponsorTitle || ""; size: 16; weight: 600 }
                            VersionText {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: page.frame.sponsorText || ""
                                ink: 0.7
                            }
                        }
                        ThemedButton {
                            id: sponsorFlat
                            visible: !Kit.glass
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            name: Kit.glass ? "" : "sponsor"
                            label: page.frame.sponsorButton || ""
                            kind: ButtonKind.Secondary
                            onClicked: ShellView.openLink(page.frame.sponsor)
                        }
                        // The glass look's sponsor button carries the GitHub mark.
                        GlassButton {
                            id: sponsorGlass
                            visible: Kit.glass
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            widget: { Widgets.revision; return Widgets.button(Kit.glass ? "sponsor" : "", "github", page.frame.sponsorButton || "", 36) }
                            onClicked: ShellView.openLink(page.frame.sponsor)
                        }
                    }
                }
            }

            // The disk line on the left, the import control on the right.
            Item {
                width: top.width
                height: Math.max(36, disk.implicitHeight) + (Kit.glass ? 10 : 0)
                VersionText {
                    id: disk
                    objectName: "versions-disk"
                    visible: text !== ""
                    y: (36 - implicitHeight) / 2
                    text: page.frame.diskText || ""
                    ink: 0.7
                }
                ThemedButton {
                    anchors.right: parent.right
                    visible: page.frame.importing !== true
                    name: "import-build"
                    label: page.frame.importLabel || ""
                    kind: ButtonKind.Secondary
                    onClicked: VersionsView.click("import-build")
                }
                Row {
                    anchors.right: parent.right
                    visible: page.frame.importing === true
                    width: 180
                    height: 36
                    spacing: 10
                    ProgressBar { anchors.verticalCenter: parent.verticalCenter; width: 90; known: false }
                    VersionText {
                        objectName: "importing"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.frame.importingLabel || ""
                        size: 13
                        ink: 0.55
                    }
                }
            }

            // Read from the saved copy: the list may lack what came out since.
            InfoBox {
                objectName: "versions-offline"
                visible: (page.frame.offlineText || "") !== ""
                width: top.width
                message: page.frame.offlineText || ""
            }
            Item { width: 1; height: Kit.glass && (page.frame.offlineText || "") !== "" ? 10 : 0 }

            InfoBox {
                objectName: "versions-notice"
                visible: (page.frame.notice || "") !== ""
                width: top.width
                message: page.frame.notice || ""
            }
            Item { width: 1; height: Kit.glass && (page.frame.notice || "") !== "" ? 10 : 0 }

            // The native and imported builds, each section only with a build in it.
            Repeater {
                model: page.sections
                Column {
                    id: section
                    required property var modelData
                    // The list's own width: a delegate made here does not reach the header's ids.
                    width: releases.width
                    spacing: 10
                    bottomPadding: Kit.glass ? 24 : 0
                    VersionText {
                        objectName: "section-" + section.modelData.key
                        text: section.modelData.heading
                        size: 13
                        weight: 500
                        ink: 0.7
                    }
                    InfoBox {
                        visible: section.modelData.note !== ""
                        width: section.width
                        message: section.modelData.note
                    }
                    Repeater {
                        model: section.modelData.rows
                        BuildRow {
                            required property var modelData
                            width: section.width
                            local: true
                            row: modelData
                        }
                    }
                }
            }

            // The release list's state when it has no rows to show; the glass
            // look reads it on a panel, never on the bright sky.
            Item {
                objectName: "releases-state-box"
                visible: page.frame.list !== 3
                width: top.width
                height: releasesState.height + 2 * inset
                readonly property real inset: Kit.glass ? 24 : 0
                GlassPanel { objectName: "releases-state-panel"; anchors.fill: parent; radius: 20; visible: Kit.glass }
                Column {
                    id: releasesState
                    x: parent.inset
                    y: parent.inset
                    width: parent.width - 2 * parent.inset
                    spacing: 12
                    VersionText {
                        objectName: "releases-state"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: page.frame.listText || ""
                        ink: 0.7
                    }
                    ThemedButton {
                        visible: page.frame.list === 1
                        name: page.frame.list === 1 ? "retry" : ""
                        label: page.frame.retryLabel || ""
                        kind: ButtonKind.Secondary
                        onClicked: VersionsView.click("retry")
                    }
                }
            }
        }
        delegate: BuildRow {
            required property int index
            width: releases.width
            row: { VersionsView.revision; return VersionsView.row(index) }
        }
    }

    FileDialog {
        id: picker
        title: ShellView.translated("Import")
        fileMode: FileDialog.OpenFile
        onAccepted: VersionsView.importPicked(selectedFile)
    }
    Connections {
        target: VersionsView
        function onPickBuild() { picker.open() }
    }
}
