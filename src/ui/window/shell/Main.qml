import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"
import "../overlays"

Window {
    id: launcherWindow
    objectName: "launcher-window"
    // The launcher draws its own title bar.
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 1180
    height: 760
    visible: true
    title: "Torvane Offline"
    color: "#0a0919"
    // Centred on the display it opens on, whatever places new windows (or
    // nothing does); set once, so a later move or a change of screen keeps
    // where the player put it. The title bar stays on the display.
    Component.onCompleted: {
        x = Screen.virtualX + Math.max(0, Math.floor((Screen.width - width) / 2))
        y = Screen.virtualY + Math.max(0, Math.floor((Screen.height - height) / 2))
    }

    // What the first frame does not draw (the frame under the splash) is made
    // right after it, so the window shows sooner; a closed overlay is made
    // only when it first opens.
    property bool firstFrameShown: false
    onFrameSwapped: if (!firstFrameShown) Qt.callLater(() => { launcherWindow.firstFrameShown = true })
    // Under an open palette whose frosted layer hides everything below the
    // title bar, the sky, the frame and the page are not drawn: a keystroke's
    // frame is the palette's and the title bar's alone.
    readonly property bool underPalette: !specimen && paletteOverlay.item !== null && paletteOverlay.item.coversWindow
    // The design specimen start shows the title bar and the specimen page
    // alone: no frame, page, overlay or drop target of the launcher.
    readonly property bool specimen: WindowStart.designSample !== null

    Backdrop {
        objectName: "backdrop"
        anchors.fill: parent
        // The design sample page paints its own sky over all of it.
        visible: !launcherWindow.specimen && !launcherWindow.underPalette
    }

    // Above every overlay: they all lie below it, so it moves, sizes and closes
    // the window whatever is open.
    TitleBar {
        id: titleBar
        objectName: "title-bar"
        window: launcherWindow
        width: parent.width
        z: 2
    }
    // The shell's frame: the save banner, the side list, the top bar and the
    // account menu's press layer; none of it while the design sample shows.
    Loader {
        id: frame
        objectName: "root"
        anchors.top: titleBar.bottom
        // The intro fades the frame in from 8 px below.
        anchors.topMargin: SplashView.frameOffset
        anchors.bottom: parent.bottom
        width: parent.width
        opacity: SplashView.frameOpacity
        z: 2
        visible: !launcherWindow.underPalette && !launcherWindow.specimen
        active: !launcherWindow.specimen && (launcherWindow.firstFrameShown || SplashView.frameOpacity > 0)
        source: "Frame.qml"
    }
    // Which page shows; the pages themselves come with their own parts.
    Text {
        objectName: "shown-page"
        visible: false
        text: ShellView.page
    }


    // The design sample page, alone below the title bar.
    Loader {
        anchors.fill: parent
        anchors.topMargin: titleBar.height
        active: launcherWindow.specimen
        source: "../design_sample/SamplePage.qml"
    }

    Item {
        objectName: "page"
        anchors.fill: parent
        anchors.topMargin: SplashView.frameOffset
        opacity: SplashView.frameOpacity
        visible: !launcherWindow.underPalette && !launcherWindow.specimen

        // Test builds may name a page to show here; otherwise the source is empty.
        Loader {
            anchors.fill: parent
            source: WindowStart.testPage
        }
        // A page no entry of the window's table shows.
        PageTable { id: pageTable }
        KitText {
            objectName: "empty-page-note"
            anchors.centerIn: parent
            visible: WindowStart.testPage.toString() === "" && !pageTable.hasPage(ShellView.page)
            block: { Widgets.revision; return Widgets.mutedText(WindowStart.emptyPageNote) }
            // Rasterised on the CPU: the same pixels on every run, whatever the GPU.
            renderType: Text.NativeRendering
        }
    }


    // Whether the command palette is open; its overlay comes with its own part.
    Text {
        objectName: "command-palette-state"
        visible: false
        text: ShellView.paletteOpen ? "open" : "closed"
    }

    // Files dragged in from the system are imported in the order given,
    // unless a drop target of the page (a world's row) lies under them: this
    // area lies beneath the page.
    DropArea {
        objectName: "drop-area"
        anchors.fill: parent
        z: -1
        visible: !launcherWindow.specimen
        enabled: visible
        keys: ["text/uri-list"]
        onDropped: (drop) => {
            ShellView.dropFiles(drop.urls);
            drop.accept(Qt.CopyAction);
        }
    }

    // The instance row menu and its delete question, over the frame and the
    // page and below the other overlays. Its places are the window's, so it
    // spans the window; a press on the title bar still reaches the bar.
    OverlayLoader {
        z: 29
        wanted: RowMenuView.shown && !launcherWindow.specimen
        source: "../overlays/RowMenu.qml"
    }

    // The root view's overlays below the title bar and the settings-save
    // banner, each over the ones before it: the create-server dialog, the
    // import notice, the instance dialog, the native build log, the
    // screenshot viewer, the narrow window's toast, the command palette, the
    // sign-in page, the data-collection question and the splash.
    Item {
        id: overlayStack
        objectName: "overlay-stack"
        anchors.top: titleBar.bottom
        anchors.topMargin: frame.item ? frame.item.bannerHeight : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        z: 30
        visible: !launcherWindow.specimen
        enabled: visible

        // The Servers page's create dialog, the lowest of them: the palette,
        // the data-collection question and the splash lie over it, and the
        // title bar above still moves and closes the window. Made when it
        // first opens on a visit to the page, then kept until the page goes:
        // a switch to Servers builds no closed dialog.
        Loader {
            readonly property bool onPage: ShellView.page === "Servers" && !launcherWindow.specimen && WindowStart.testPage.toString() === ""
            readonly property bool opened: onPage && FlatPagesView.createOpen
            property bool made: false
            anchors.fill: parent
            active: onPage && (made || FlatPagesView.createOpen)
            // Set from the inputs' changes, not from active's own: writing what
            // active reads while it changes is a binding loop.
            onOpenedChanged: if (opened) made = true
            onOnPageChanged: if (!onPage) made = false
            source: !active ? "" : Kit.glass ? "../servers/GlassCreateServer.qml" : "../servers/CreateServer.qml"
        }
        // The import notice of dropped files, over the frame and the page;
        // the specimen, where nothing can be dropped, makes none.
        Loader {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            active: !launcherWindow.specimen
            sourceComponent: ImportNotice { model: ShellView.importNotice }
        }
        // The instance dialog.
        OverlayLoader {
            wanted: InstanceDialogView.open
            source: "../dialogs/instance/InstanceDialog.qml"
        }
        // The native build log over everything below the title bar.
        OverlayLoader {
            wanted: BuildLogView.open
            source: "../overlays/BuildLog.qml"
        }
        // The screenshot viewer, on the Home page.
        OverlayLoader {
            wanted: ScreenshotViewerView.open
            source: "../overlays/ScreenshotViewer.qml"
            // Its picture is asked for at the size of the window's larger side
            // from the start, not first at a guess and then again.
            readonly property real windowExtent: Math.max(launcherWindow.width, launcherWindow.height)
            Component.onCompleted: ScreenshotViewerView.setExtent(windowExtent, Screen.devicePixelRatio)
            onWindowExtentChanged: ScreenshotViewerView.setExtent(windowExtent, Screen.devicePixelRatio)
        }
        // The narrow glass window's toast; wider ones show it in the top bar.
        // The sign-in page covers the top bar: over it the toast floats above
        // the page, in either look and at any width.
        Item {
            objectName: "toast-layer"
            readonly property bool overSignIn: signInOverlay.item !== null && signInOverlay.item.visible
            anchors.fill: parent
            z: overSignIn ? 1 : 0
            visible: overSignIn || (Kit.glass && width < Kit.wideWidth)
            // The flat look draws no glass: there the toast lies on the kit's plate.
            Plate {
                objectName: visible ? "toast-plate" : ""
                visible: !Kit.glass && floatingToast.visible
                x: floatingToast.x; y: floatingToast.y
                width: floatingToast.width; height: floatingToast.height
                fill: Kit.colours.card
                edge: Kit.colours.border
            }
            FloatingToast { id: floatingToast; objectName: "toast" }
        }
        // The command palette, above the toast.
        OverlayLoader {
            id: paletteOverlay
            wanted: PaletteView.open
            source: "../overlays/CommandPalette.qml"
        }
        // The sign-in page of the "sign-in" start mode, once the question is answered.
        Loader {
            id: signInOverlay
            anchors.fill: parent
            active: !!SettingsView.signInPage.shown
            source: active ? "../settings/SignInPage.qml" : ""
        }
        // The data-collection question, once the intro is over.
        OverlayLoader {
            wanted: ConsentView.shown
            source: "../overlays/Consent.qml"
        }
        // The start-up splash, above all of them until the intro ends.
        Splash {}
    }
}
