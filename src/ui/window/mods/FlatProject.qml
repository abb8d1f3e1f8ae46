// The flat Mods page's project page: Back, the header with the install
// control, the links, the tabs and the tab's body (the description, the
// gallery's picture or the versions).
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

    FlatButton {
        objectName: "mods-back"
        label: ShellView.translated("Back to results")
        style: FlatButton.TextOnly
        onActivated: FlatPagesView.modsBack()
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
            Text {
                objectName: "mods-page-verdict"
                visible: (project.text("verdict") || "") !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: project.text("verdict") || ""
                font.family: "Geist"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
                readonly property int tone: project.model ? project.model.verdictTone : 0
                color: tone === 0 ? Kit.colours.success : tone === 1 ? Kit.colours.accent_text
                                  : tone === 3 ? Kit.colours.warning : Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
            Text {
                objectName: "mods-page-installing"
                visible: project.text("installWord") !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: project.text("installWord")
                font.family: "Geist"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Kit.colours.accent_text
                renderType: Text.NativeRendering
            }
            FlatButton {
                objectName: "mods-page-install"
                visible: project.model ? project.model.installButton : false
                label: project.text("installLabel")
                style: FlatButton.Accent
                active: project.model ? project.model.installEnabled : false
                onActivated: FlatPagesView.modsProjectInstall()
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
            visible: !!(project.model && project.model.rating)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            readonly property var line: project.model ? project.model.rating : undefined
            RatingStars {
                objectName: "mods-page-stars"
                visible: !!parent.line && parent.line.rated
                rating: parent.line ? parent.line.lit : 0
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "mods-page-rating-text"
                anchors.verticalCenter: parent.verticalCenter
                text: parent.line ? parent.line.text : ""
                font.family: "Geist"
                font.pixelSize: 14
                color: parent.line && parent.line.rated ? Kit.colours.text_secondary : Kit.colours.text_muted
                renderType: Text.NativeRendering
            }
        }
        FlatButton {
            objectName: "mods-rate"
            anchors.verticalCenter: parent.verticalCenter
            label: ShellView.translated("Sign in with GitHub to rate")
            style: FlatButton.TextOnly
            onActivated: FlatPagesView.openLink(project.text("rateUrl"))
        }
        FlatButton {
            objectName: "mods-star"
            visible: (project.text("starUrl") || "") !== ""
            anchors.verticalCenter: parent.verticalCenter
            label: ShellView.translated("Star on GitHub")
            style: FlatButton.TextOnly
            onActivated: FlatPagesView.openLink(project.text("starUrl"))
        }
    }

    Text {
        objectName: "mods-page-verdict-message"
        visible: (project.text("verdictMessage") || "") !== ""
        width: parent.width
        wrapMode: Text.Wrap
        text: project.text("verdictMessage") || ""
        font.family: "Geist"
        font.pixelSize: 13
        color: Kit.colours.text_secondary
        renderType: Text.NativeRendering
    }

    // What the port check found carries over, and what does not.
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
                Text {
                    objectName: portList.objectName + "-label"
                    bottomPadding: 4
                    text: Kit.upper(portList.modelData.label)
                    font.family: "Geist"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    color: Kit.colours.text_muted
                    renderType: Text.NativeRendering
                }
                Repeater {
                    model: portList.modelData.lines
                    Text {
                        required property var modelData
                        required property int index
                        objectName: portList.objectName + "-line-" + index
                        text: modelData
                        font.family: "Geist"
                        font.pixelSize: 12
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
            FlatButton {
                objectName: modelData.id
                label: modelData.label
                style: FlatButton.TextOnly
                onActivated: FlatPagesView.openLink(modelData.url)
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

    // The tab's body.
    Text {
        objectName: "mods-project-loading"
        visible: project.text("loading") !== ""
        text: project.text("loading")
        font.family: "Geist"
        font.pixelSize: 14
        color: Kit.colours.text_secondary
        renderType: Text.NativeRendering
    }
    Rectangle {
        objectName: "mods-project-error"
        visible: project.text("error") !== ""
        width: parent.width
        height: projectError.implicitHeight + 24
        radius: 10
        color: Kit.colours.field
        border.color: Kit.colours.border
        Text {
            id: projectError
            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            text: project.text("error")
            font.family: "Geist"
            font.pixelSize: 13
            color: Kit.colours.text
            renderType: Text.NativeRendering
        }
    }
    MarkdownView {
        objectName: "mods-project-body"
        visible: project.text("body") !== ""
        width: Math.min(760, parent.width)
        source: visible ? project.text("body") : ""
    }
    Text {
        objectName: "mods-gallery-empty"
        visible: project.text("galleryEmpty") !== ""
        text: project.text("galleryEmpty")
        font.family: "Geist"
        font.pixelSize: 14
        color: Kit.colours.text_secondary
        renderType: Text.NativeRendering
    }
    // The gallery's picture comes with the page's picture fetches; its box,
    // caption and steps are here.
    Column {
        visible: project.model ? project.model.picture : false
        width: Math.min(760, parent.width)
        spacing: 10
        MouseArea {
            objectName: "mods-shot"
            width: parent.width
            height: width * 428 / 760
            cursorShape: Qt.PointingHandCursor
            onClicked: FlatPagesView.modsGallery(project.model.pictureNext)
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Kit.colours.card
                border.color: Kit.colours.border
            }
            Image {
                objectName: "mods-shot-picture"
                anchors.fill: parent
                anchors.margins: 1
                visible: source != ""
                source: project.model && project.model.picture ? project.model.pictureFile : ""
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                smooth: true
            }
        }
        Text {
            objectName: "mods-shot-caption"
            visible: text !== ""
            text: project.model && project.model.picture ? project.model.pictureCaption : ""
            font.family: "Geist"
            font.pixelSize: 12
            color: Kit.colours.text_secondary
            renderType: Text.NativeRendering
        }
        // Back, every picture small (the shown one outlined in the accent), next
        // and the counter, centred on the thumbnails' height and wrapping.
        Flow {
            objectName: "mods-shot-strip"
            visible: project.model && project.model.picture ? project.model.pictureCounter !== "" : false
            width: parent.width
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
                model: project.list("thumbnails") || []
                MouseArea {
                    id: thumb
                    required property var modelData
                    required property int index
                    objectName: modelData.id
                    width: 120
                    height: 68
                    cursorShape: Qt.PointingHandCursor
                    onClicked: FlatPagesView.modsGallery(index)
                    Rectangle {
                        anchors.fill: parent
                        radius: Kit.glass ? 8 : 0
                        color: Kit.colours.card
                        border.width: thumb.modelData.shown ? 2 : 1
                        border.color: thumb.modelData.shown ? Kit.colours.accent_text : Kit.colours.border
                    }
                    Image {
                        objectName: thumb.modelData.id + "-picture"
                        anchors.fill: parent
                        anchors.margins: 2
                        visible: source != ""
                        source: thumb.modelData.file
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        smooth: true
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
                Text {
                    id: shotCounter
                    objectName: "mods-shot-counter"
                    anchors.verticalCenter: parent.verticalCenter
                    text: project.model && project.model.picture ? project.model.pictureCounter : ""
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
            }
        }
    }
    // The versions, culled: a row out of the page's view is an empty spacer of
    // the height it was last drawn at; the rows in view are setting rows, the
    // glass look's own in the glass look.
    Column {
        id: versionList
        objectName: "mods-versions"
        width: parent.width
        Repeater {
            model: project.list("versions")
            Item {
                id: entry
                required property var modelData
                required property int index
                readonly property real gap: 8
                // Until a row is drawn its height is a card row's.
                property real measured: 64
                readonly property bool inView: {
                    const view = project.viewport
                    if (!view || !project.visible) return true
                    // Read so the answer follows the scroll and every move of the list.
                    void (view.contentY + view.height + entry.y + versionList.y + project.y +
                          (project.parent ? project.parent.y : 0))
                    const top = entry.mapToItem(view.contentItem, 0, 0).y
                    // A view's height of rows above and below it stays built, so a short scroll finds them drawn.
                    return top + entry.height > view.contentY - view.height && top < view.contentY + 2 * view.height
                }
                objectName: inView ? modelData.id : "mods-version-gap-" + index
                width: versionList.width
                height: measured + gap
                Loader {
                    id: row
                    width: parent.width
                    active: entry.inView
                    sourceComponent: entry.modelData.verdict !== "" ? judged : plain
                }
                Component {
                    id: plain
                    ThemedSettingRow {
                        name: "mods-version-" + entry.index + "-setting"
                        width: entry.width
                        title: entry.modelData.number
                        description: entry.modelData.facts
                        settingsCards: Kit.glass
                        onImplicitHeightChanged: entry.measured = implicitHeight
                        Component.onCompleted: entry.measured = implicitHeight
                    }
                }
                Component {
                    id: judged
                    ThemedSettingRow {
                        name: "mods-version-" + entry.index + "-setting"
                        width: entry.width
                        title: entry.modelData.number
                        description: entry.modelData.facts
                        settingsCards: Kit.glass
                        onImplicitHeightChanged: entry.measured = implicitHeight
                        Component.onCompleted: entry.measured = implicitHeight
                        // The verdict of the version's jar check, as a small label in the muted colour.
                        Text {
                            objectName: entry.modelData.id + "-verdict"
                            text: entry.modelData.verdict
                            font.family: "Geist"
                            font.pixelSize: Kit.glass ? 13 : 11
                            font.weight: Kit.glass ? Font.Medium : Font.Normal
                            font.letterSpacing: Kit.glass ? 0 : 0.44
                            font.capitalization: Kit.glass ? Font.MixedCase : Font.AllUppercase
                            color: Kit.colours.text_muted
                            renderType: Text.NativeRendering
                        }
                    }
                }
            }
        }
    }
}
