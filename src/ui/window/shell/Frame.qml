// The shell's frame below the title bar: the settings-save banner, the side
// list, the top bar with its account menu, the data folder's notice, and the
// layer that closes the account menu at a press outside it.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Item {
    id: frameRoot
    // The overlays of the window lie below the banner.
    readonly property real bannerHeight: saveBanner.height

    // A settings save that failed: the changes stay in this window until a retry saves them.
    Item {
        id: saveBanner
        objectName: "settings-save-banner"
        anchors.top: parent.top
        width: parent.width
        visible: ShellView.saveError !== ""
        height: visible && banner.item ? banner.item.height + 24 : 0
        z: 2
        // Built only when a save failed: most windows never show it.
        Loader {
            id: banner
            active: ShellView.saveError !== ""
            sourceComponent: bannerComponent
        }
    }
    Component {
        id: bannerComponent
        Item {
            id: bannerPanel
            x: 32
            y: 12
            width: saveBanner.width - 64
            height: Math.max(bannerText.implicitHeight, retry.height) + 32
            GlassPanel {
                anchors.fill: parent
                radius: 16
                visible: Kit.glass
            }
            // A flat theme's banner is the kit's two-step plate in the panel's fill with the controls' edge.
            Plate {
                objectName: Kit.glass ? "" : "settings-save-plate"
                anchors.fill: parent
                visible: !Kit.glass
                depth: 2
                fill: Kit.colours.card
                edge: Kit.colours.border
            }
            Column {
                id: bannerText
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - retry.width - 16
                // The glass type's UI and caption styles, in both looks.
                Text {
                    objectName: "settings-save-title"
                    text: ShellView.translated("Settings were not saved.")
                    font.family: "Bricolage Grotesque"
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 20
                    color: Kit.colours.danger
                    renderType: Text.NativeRendering
                }
                Text {
                    objectName: "settings-save-detail"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: ShellView.saveErrorText
                    font.family: "Bricolage Grotesque"
                    font.pixelSize: 12
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 17
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
            }
            ThemedButton {
                id: retry
                name: "settings-save-retry"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                // The kit translates its labels.
                label: "Retry"
                kind: ButtonKind.Secondary
                onClicked: ShellView.retrySave()
            }
        }
    }

    SideList {
        id: sideList
        objectName: "sidebar"
        // The glass panel floats 14 px in; a flat theme's column runs the full height at the edge.
        x: Kit.glass ? 14 : 0
        anchors.top: saveBanner.bottom
        anchors.topMargin: Kit.glass ? 14 : 0
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Kit.glass ? 14 : 0
        z: 2
    }
    // The column right of the side list; the pages lie 32 px in from its
    // sides. The glass top bar keeps those margins and 14 above it, the flat
    // one spans the column from its top.
    readonly property real columnX: sideList.x + sideList.width
    readonly property real pageX: columnX + 32
    readonly property real pageWidth: width - columnX - 64
    TopBar {
        id: topBar
        objectName: "top-bar"
        x: Kit.glass ? frameRoot.pageX : frameRoot.columnX
        width: Kit.glass ? frameRoot.pageWidth : frameRoot.width - frameRoot.columnX
        windowWidth: frameRoot.width
        anchors.top: saveBanner.bottom
        anchors.topMargin: Kit.glass ? 14 : 0
        // Its account menu lies over everything else.
        z: 3
    }

    // The page, below the top bar: after each page change it fades in while
    // rising 6 px ("pop", 200 ms); with motion off it shows at once.
    property real pageEntrance: 1
    // Where the pages but Home begin below the top bar: the glass content
    // area's 14 px margin, or in the flat look at the bar itself, where each
    // page's scroll begins with its own 28 px padding (it scrolls away with
    // the page). Home places its own.
    readonly property real pageTop: topBar.y + topBar.height + (Kit.glass ? 14 : 0)
    Connections {
        target: ShellView
        function onPageGenerationChanged() {
            frameRoot.entrancePending = true;
            // A page no loader builds (or one built already) shows at once.
            Qt.callLater(frameRoot.settle);
        }
    }
    // The page on screen. A page built after a switch is made a few frames
    // at a time while the one before stays in place, and takes its place
    // whole in one frame once made: no blank or half-made page shows.
    property string shownPage: ""
    property bool entrancePending: false
    function showPage() {
        shownPage = ShellView.page;
        if (!entrancePending) return;
        entrancePending = false;
        ++pageBlock.switchesShown;
        if (!Widgets.motionOff) pageEntry.restart();
    }
    function settle() {
        for (let i = 0; i < pageLoaders.count; ++i) {
            const loader = pageLoaders.itemAt(i);
            if (loader && loader.shows && loader.status === Loader.Loading) return;
        }
        showPage();
    }
    NumberAnimation {
        id: pageEntry
        target: frameRoot; property: "pageEntrance"
        from: 0; to: 1; duration: 200
        easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.7, 0.2, 1.0, 1, 1]
    }
    // The pages' loaders, made from the window's one table of its pages.
    PageTable { id: pageTable }
    Item {
        id: pageBlock
        objectName: "page-content"
        // A page switched to is still being made, the page before on screen.
        readonly property bool switching: frameRoot.entrancePending
        // The switches shown so far: the page switched to is laid out in the
        // next frame, so a test's step waits for the frame after the count moves.
        property int switchesShown: 0
        width: parent.width
        height: parent.height
        z: 1
        readonly property var entrance: Kit.pageEnter(frameRoot.pageEntrance)
        opacity: entrance.opacity
        transform: Translate { y: pageBlock.entrance.top }

        // Each page's loader, one for each entry of the table: it loads the
        // page's file while the shell shows that page in a look it draws.
        Repeater {
            id: pageLoaders
            model: pageTable.loaders
            delegate: Loader {
                required property var modelData
                readonly property string pageSource: modelData.pages[ShellView.page] || ""
                readonly property bool inLook: modelData.look === undefined || (modelData.look === "glass") === Kit.glass
                objectName: modelData.name
                // Home places its own sides and top: it begins at the bar, beside the side list.
                x: modelData.ownPlace ? frameRoot.columnX : frameRoot.pageX
                width: modelData.ownPlace ? frameRoot.width - frameRoot.columnX : frameRoot.pageWidth
                y: modelData.ownPlace ? topBar.y + topBar.height : frameRoot.pageTop
                height: pageBlock.height - y - (Kit.glass ? (modelData.glassBottom || 0) : 0)
                // A test's own page stands in for the pages, but for the flat look's Mods and Servers.
                readonly property bool drawn: inLook && (modelData.withTestPage === true || WindowStart.testPage.toString() === "")
                readonly property bool shows: pageSource !== "" && drawn
                // The page on screen until the one switched to is made.
                readonly property string shownSource: drawn ? (modelData.pages[frameRoot.shownPage] || "") : ""
                readonly property string file: shows ? pageSource : shownSource
                active: file !== ""
                visible: shownSource !== ""
                // The window's first page is made before its first frame; a
                // page switched to is made over the next frames.
                asynchronous: shownSource === "" && frameRoot.shownPage !== ""
                // A resolved address: the same page again is no new load.
                source: file === "" ? "" : Qt.resolvedUrl(file)
                onStatusChanged: if (shows && status !== Loader.Loading) frameRoot.showPage()
            }
        }
    }

    // The content area the shown page scrolls in, right of the side list and
    // below the top bar (14 px below it in the glass look). Each page's own
    // view scrolls; this names the area, so a wheel over it reaches the page.
    Item {
        objectName: "content"
        x: frameRoot.columnX
        y: frameRoot.pageTop
        width: frameRoot.width - frameRoot.columnX
        height: frameRoot.height - y
    }

    // The start-up notice of the data folder, above the page until the settings page shows it.
    KitText {
        objectName: "data-notice"
        anchors.top: topBar.bottom
        anchors.topMargin: 12
        x: frameRoot.pageX
        z: 2
        visible: ShellView.notice !== ""
        block: { Widgets.revision; return Widgets.mutedText(ShellView.notice) }
        renderType: Text.NativeRendering
    }

    // While the account menu is open, a press anywhere outside it closes it
    // and goes on to what lies beneath.
    MouseArea {
        anchors.fill: parent
        z: 50
        visible: ShellView.accountMenuOpen
        onPressed: (mouse) => {
            // In window px, as the account button reports its own press.
            const at = mapToItem(null, mouse.x, mouse.y);
            const menu = topBar.accountMenu;
            if (!menu.contains(menu.mapFromItem(null, at.x, at.y)))
                ShellView.accountMenuDismissed(Math.round(at.x), Math.round(at.y));
            mouse.accepted = false;
        }
    }
}
