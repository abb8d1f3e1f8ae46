// The Mods page's project page, in both looks: Back, the header with the
// install control, the registry's row, the port check's message and lists,
// the links, the tabs and the tab's body (the description, the gallery's
// picture or the versions).
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Column {
    id: project
    property var model
    // The page's scrolled view, which the version rows cull against.
    property Flickable viewport: null
    spacing: 24

    function text(name) { return project.model ? project.model[name] : "" }
    function list(name) { return project.model ? project.model[name] : [] }
    // A text in one of the kit's type styles ("title", "ui", "caption").
    function styled(style, text) { return FlatPagesView.typeStyle(style, text || "") }

    // The kit's buttons of the current look: text-only but for the install.
    component PageButton: ThemedButton {
        faceName: name !== "" ? name + "-face" : ""
        kind: ButtonKind.Quiet
    }
    // One line of small text (the kit's micro label) in `ink`.
    component SmallText: KitText {
        property string words: ""
        property color ink: Kit.colours.text_muted
        block: { Widgets.revision; return Widgets.microLabel(words) }
        color: ink
        renderType: Text.NativeRendering
    }
    // The note a tab's body shows while it has nothing else: padded, in the "ui" style.
    component Note: KitText {
        topPadding: 48
        bottomPadding: 48
        visible: text !== ""
        color: Kit.colours.text_muted
        renderType: Text.NativeRendering
    }

    PageButton {
        name: "mods-back"
        label: ShellView.translated("Back to results")
        onClicked: FlatPagesView.modsBack()
    }

    Item {
        width: parent.width
        height: Math.max(header.implicitHeight, status.height, badge.height)
        // The project's picture, or its initial until the picture is fetched.
        Badge {
            id: badge
            objectName: "mods-project-badge"
            size: 72
            name: project.text("title")
            picture: project.text("icon") || ""
        }
        Column {
            id: header
            x: badge.width + 20
            width: parent.width - badge.width - 20 - status.width - 20
            spacing: 4
            // The title in the "title" type style, the author line in "ui"
            // and the stats in "caption".
            KitText {
                objectName: "mods-project-title"
                width: parent.width
                wrapMode: Text.Wrap
                block: project.model ? project.model.titleBlock : ({})
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
            KitText {
                objectName: "mods-project-author"
                width: parent.width
                wrapMode: Text.Wrap
                block: project.model ? project.model.authorBlock : ({})
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
            KitText {
                objectName: "mods-project-stats"
                width: parent.width
                wrapMode: Text.Wrap
                block: project.model ? project.model.statsBlock : ({})
                color: Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
            Flow {
                objectName: "mods-project-categories"
                visible: project.list("categories").length > 0
                width: parent.width
                spacing: 6
                Repeater {
                    model: project.list("categories")
                    Rectangle {
                        width: chip.implicitWidth + 16
                        height: 22
                        radius: 11
                        color: Kit.colours.field
                        border.color: Kit.colours.border
                        Text {
                            id: chip
                            anchors.centerIn: parent
                            text: modelData
                            font.family: "Geist"
                            font.pixelSize: 11
                            color: Kit.colours.text_secondary
                            renderType: Text.NativeRendering
                        }
                    }
                }
            }
        }
        Row {
            id: status
            anchors.right: parent.right
            spacing: 8
            // The verdict word in the small text, in its verdict's colour.
            SmallText {
                objectName: "mods-page-verdict"
                visible: words !== ""
                anchors.verticalCenter: parent.verticalCenter
                words: project.text("verdict") || ""
                readonly property int tone: project.model ? project.model.verdictTone : 0
                ink: tone === 0 ? Kit.colours.success : tone === 1 ? Kit.colours.accent_text
                   : tone === 3 ? Kit.colours.warning : Kit.colours.text_muted
            }
            // "Installing" or "Installed" in the small text.
            SmallText {
                objectName: "mods-page-installing"
                visible: words !== ""
                anchors.verticalCenter: parent.verticalCenter
                words: project.text("installWord") || ""
                ink: Kit.colours.accent_text
            }
            // Faded, and taking no click, while another install runs.
            PageButton {
                name: "mods-page-install"
                visible: project.model ? project.model.installButton : false
                anchors.verticalCenter: parent.verticalCenter
                label: project.text("installLabel")
                kind: ButtonKind.Primary
                dimmed: !(project.model && project.model.installEnabled)
                onClicked: FlatPagesView.modsProjectInstall()
            }
        }
    }

    // The registry's projects: their ratings, the sign-in that rates them
    // and their repository's stars.
    Row {
        objectName: "mods-registry-row"
        visible: project.model ? project.model.registryRow : false
        spacing: 16
        Row {
            objectName: "mods-page-rating"
            visible: !!project.model && project.model.rating.shown
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            readonly property var line: project.model ? project.model.rating : undefined
            RatingStars {
                objectName: "mods-page-stars"
                visible: !!parent.line && parent.line.rated
                rating: parent.line ? parent.line.lit : 0
                anchors.verticalCenter: parent.verticalCenter
            }
            // The rating's words in the "ui" style.
            KitText {
                objectName: "mods-page-rating-text"
                anchors.verticalCenter: parent.verticalCenter
                block: project.styled("ui", parent.line ? parent.line.text : "")
                color: parent.line && parent.line.rated ? Kit.colours.text_secondary : Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
        }
        PageButton {
            name: "mods-rate"
            anchors.verticalCenter: parent.verticalCenter
            label: ShellView.translated("Sign in with GitHub to rate")
            onClicked: FlatPagesView.openLink(project.text("rateUrl"))
        }
        PageButton {
            name: "mods-star"
            visible: (project.text("starUrl") || "") !== ""
            anchors.verticalCenter: parent.verticalCenter
            label: ShellView.translated("Star on GitHub")
            onClicked: FlatPagesView.openLink(project.text("starUrl"))
        }
    }

    // Why it runs only partly, or not at all, on a line of its own in the "ui" style.
    KitText {
        objectName: "mods-page-verdict-message"
        visible: text !== ""
        width: parent.width
        wrapMode: Text.Wrap
        block: project.styled("ui", project.text("verdictMessage"))
        color: Kit.colours.text_secondary
        renderType: Text.NativeRendering
    }

    // What the port check found carries over, and what does not: each list
    // its label in the small text over one caption line per item, 2 px apart.
    Row {
        objectName: "mods-port-lists"
        visible: project.list("portLists").length > 0
        spacing: 32
        Repeater {
            model: project.list("portLists")
            Column {
                id: portList
                required property var modelData
                required property int index
                objectName: "mods-port-list-" + index
                spacing: 2
                SmallText {
                    objectName: portList.objectName + "-label"
                    words: portList.modelData.label
                }
                Repeater {
                    model: portList.modelData.lines
                    KitText {
                        required property var modelData
                        required property int index
                        objectName: portList.objectName + "-line-" + index
                        block: project.styled("caption", modelData)
                        color: Kit.colours.text_secondary
                        renderType: Text.NativeRendering
                    }
                }
            }
        }
    }

    Flow {
        objectName: "mods-links"
        visible: project.list("links").length > 0
        width: parent.width
        spacing: 8
        Repeater {
            model: project.list("links")
            PageButton {
                name: modelData.id
                label: modelData.label
                onClicked: FlatPagesView.openLink(modelData.url)
            }
        }
    }

    // The kit's tab strip of each look: navigation pills in the glass look,
    // the frame's tab buttons in the flat one.
    Flow {
        objectName: "mods-tab"
        width: parent.width
        spacing: 4
        Repeater {
            model: Kit.glass ? project.list("tabs") : []
            NavPill {
                id: pill
                look: { Kit.revision; return Kit.navPill(modelData.id, modelData.label, modelData.selected) }
                onClicked: FlatPagesView.modsProjectTab(modelData.tab)
                // The click is taken here, as the flat tabs' is: the pill's tap
                // handler missed the first click after a source pill rebuilt the page.
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: pill.clicked()
                }
            }
        }
        Repeater {
            model: Kit.glass ? [] : project.list("tabs")
            ShellEntry {
                widget: { Widgets.revision; return Widgets.tabButton(modelData.id, modelData.label, modelData.selected) }
                onClicked: FlatPagesView.modsProjectTab(modelData.tab)
            }
        }
    }

    // The tab's body: "Loading…" while the tab's part is asked for, its
    // failure in the kit's info box, the description, the gallery or the versions.
    Note {
        objectName: "mods-project-loading"
        block: project.styled("ui", project.text("loading"))
    }
    InfoBox {
        objectName: "mods-project-error"
        visible: message !== ""
        width: parent.width
        message: project.text("error") || ""
    }
    MarkdownView {
        objectName: "mods-project-body"
        visible: project.text("body") !== ""
        width: Math.min(760, parent.width)
        source: visible ? project.text("body") : ""
    }
    Note {
        objectName: "mods-gallery-empty"
        block: project.styled("ui", project.text("galleryEmpty"))
    }
    // The gallery: the picture shown large on the kit's card, its caption
    // under it on the same card (a click on it shows the next), then back,
    // every picture small (the shown one outlined in the accent), next and
    // the counter, centred on the thumbnails' height and wrapping.
    BlockCard {
        id: shot
        objectName: "mods-shot"
        readonly property bool shown: project.model ? project.model.picture === true : false
        visible: shown
        width: Math.min(760, parent.width)
        height: visible ? shotColumn.height : 0
        Column {
            id: shotColumn
            width: parent.width
            spacing: 10
            // The picture once fetched; until then, or when it cannot be had, an empty card of its box.
            Item {
                width: parent.width
                height: width * 428 / 760
                BlockCard {
                    anchors.fill: parent
                    visible: !shotPicture.visible
                }
                Image {
                    id: shotPicture
                    objectName: "mods-shot-picture"
                    anchors.fill: parent
                    visible: source != ""
                    source: shot.shown ? project.model.pictureFile : ""
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    smooth: true
                }
            }
            KitText {
                objectName: "mods-shot-caption"
                visible: text !== ""
                width: parent.width
                wrapMode: Text.Wrap
                block: project.styled("caption", shot.shown ? project.model.pictureCaption : "")
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: FlatPagesView.modsGallery(project.model.pictureNext)
        }
    }
    Flow {
        objectName: "mods-shot-strip"
        visible: shot.shown && project.model.pictureCounter !== ""
        width: Math.min(760, parent.width)
        spacing: 8
        Item {
            width: 32
            height: 68
            GalleryArrow {
                objectName: "mods-shot-back"
                anchors.verticalCenter: parent.verticalCenter
                back: true
                onActivated: FlatPagesView.modsGallery(project.model.pictureBack)
            }
        }
        Repeater {
            model: shot.shown ? (project.list("thumbnails") || []) : []
            MouseArea {
                id: thumb
                required property var modelData
                required property int index
                objectName: modelData.id
                width: 120
                height: 68
                cursorShape: Qt.PointingHandCursor
                onClicked: FlatPagesView.modsGallery(index)
                BlockCard {
                    anchors.fill: parent
                    visible: !thumbPicture.ready
                }
                RoundedPicture {
                    id: thumbPicture
                    objectName: thumb.modelData.id + "-picture"
                    anchors.fill: parent
                    visible: ready
                    radius: 8
                    source: thumb.modelData.file
                }
                // The shown picture outlined in the accent, the others in the
                // muted text colour (the glass look's border colour is clear).
                Rectangle {
                    objectName: thumb.modelData.id + "-outline"
                    anchors.fill: parent
                    radius: 8
                    color: "transparent"
                    border.width: thumb.modelData.shown ? 2 : 1
                    border.color: thumb.modelData.shown ? Kit.colours.accent_text : Kit.colours.text_muted
                }
            }
        }
        Item {
            width: 32
            height: 68
            GalleryArrow {
                objectName: "mods-shot-next"
                anchors.verticalCenter: parent.verticalCenter
                onActivated: FlatPagesView.modsGallery(project.model.pictureNext)
            }
        }
        Item {
            width: shotCounter.implicitWidth
            height: 68
            KitText {
                id: shotCounter
                objectName: "mods-shot-counter"
                anchors.verticalCenter: parent.verticalCenter
                block: project.styled("caption", shot.shown ? project.model.pictureCounter : "")
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
        }
    }

    // The versions, culled against the page's view: the rows near it are
    // setting rows (the glass look's own in the glass look), every other run
    // of rows one empty spacer of their last measured height. Another
    // project's versions come after a "Loading…" of none, which drops the
    // heights the list learnt.
    Column {
        id: versionList
        objectName: "mods-versions"
        readonly property var rows: project.list("versions") || []
        width: parent.width
        CulledList {
            id: versionsCull
            flickable: project.viewport
            column: versionList
            count: versionList.rows.length
            gap: 8
        }
        Connections {
            target: project.viewport
            function onContentYChanged() { versionsCull.plan() }
            function onHeightChanged() { versionsCull.plan() }
        }

        Repeater {
            model: versionsCull.model
            Item {
                id: entry
                required property bool isRow
                required property int rowIndex
                required property real spacerHeight
                required property int index
                readonly property var modelData: isRow && rowIndex < versionList.rows.length ? versionList.rows[rowIndex] : null
                objectName: modelData ? modelData.id : "mods-version-gap-" + index
                width: versionList.width
                // A row with the list's gap below it; a spacer exactly its height.
                // The flat card's height holds its own margin below it: the
                // gap stands in its place, as between the result rows.
                height: isRow ? (row.item ? row.item.faceHeight + versionsCull.gap : 0) : spacerHeight
                Loader {
                    id: row
                    width: parent.width
                    active: entry.modelData !== null
                    sourceComponent: active && entry.modelData.verdict !== "" ? judged : plain
                }
                Component {
                    id: plain
                    ThemedSettingRow {
                        name: "mods-version-" + entry.rowIndex + "-setting"
                        width: entry.width
                        title: entry.modelData.number
                        description: entry.modelData.facts
                        settingsCards: Kit.glass
                    }
                }
                Component {
                    id: judged
                    ThemedSettingRow {
                        name: "mods-version-" + entry.rowIndex + "-setting"
                        width: entry.width
                        title: entry.modelData.number
                        description: entry.modelData.facts
                        settingsCards: Kit.glass
                        // The verdict of the version's jar check: the small label in the muted colour.
                        SmallText {
                            objectName: entry.modelData.id + "-verdict"
                            words: entry.modelData.verdict
                        }
                    }
                }
            }
        }
    }
}
