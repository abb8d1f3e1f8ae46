import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "instance"
import "kit"
import "look"
import "overlays"
import "settings"
import "shell"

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

    // What the first frame does not draw (the frame under the splash, the
    // closed overlays) is made right after it, so the window shows sooner.
    property bool firstFrameShown: false
    onFrameSwapped: if (!firstFrameShown) Qt.callLater(() => { launcherWindow.firstFrameShown = true })
    // Under an open palette whose frosted layer hides the whole window, the
    // sky, the title bar, the frame and the page are not drawn: a keystroke's
    // frame is the palette's alone.
    readonly property bool underPalette: paletteOverlay.item !== null && paletteOverlay.item.coversWindow

    Backdrop {
        objectName: "backdrop"
        anchors.fill: parent
        // The design sample page paints its own sky over all of it.
        visible: designSample === null && !launcherWindow.underPalette
    }

    TitleBar {
        id: titleBar
        objectName: "title-bar"
        window: launcherWindow
        width: parent.width
        z: 2
        visible: !launcherWindow.underPalette
    }
    // The shell's frame: the save banner, the side list, the top bar and the
    // account menu's press layer; none of it while the design sample shows.
    Loader {
        id: frame
        anchors.top: titleBar.bottom
        // The intro fades the frame in from 8 px below.
        anchors.topMargin: splash.frameOffset
        anchors.bottom: parent.bottom
        width: parent.width
        opacity: splash.frameOpacity
        z: 2
        visible: !launcherWindow.underPalette
        active: designSample === null && (launcherWindow.firstFrameShown || splash.frameOpacity > 0)
        source: "shell/Frame.qml"
    }
    // Which page shows; the pages themselves come with their own parts.
    Text {
        objectName: "shown-page"
        visible: false
        text: shell.page
    }


    Item {
        objectName: "page"
        anchors.fill: parent
        anchors.topMargin: splash.frameOffset
        opacity: splash.frameOpacity
        visible: !launcherWindow.underPalette

        Loader {
            anchors.fill: parent
            active: designSample !== null
            source: "design_sample/SamplePage.qml"
        }
        // Test builds may name a page to show here; otherwise the source is empty.
        Loader {
            anchors.fill: parent
            source: testPage
        }
        KitText {
            objectName: "empty-page-note"
            anchors.centerIn: parent
            visible: designSample === null && testPage.toString() === "" && shell.page !== "Home" && shell.page !== "Versions" && shell.page !== "Settings" && shell.page !== "Mods" && shell.page !== "Servers" && shell.page !== "Wardrobe" && shell.page !== "Shop"
            block: { Widgets.revision; return Widgets.mutedText(emptyPageNote) }
            // Rasterised on the CPU: the same pixels on every run, whatever the GPU.
            renderType: Text.NativeRendering
        }
    }


    // Whether the command palette is open; its overlay comes with its own part.
    Text {
        objectName: "command-palette-state"
        visible: false
        text: shell.paletteOpen ? "open" : "closed"
    }

    // Files dragged in from the system are imported in the order given,
    // unless a drop target of the page (a world's row) lies under them: this
    // area lies beneath the page.
    DropArea {
        objectName: "drop-area"
        anchors.fill: parent
        z: -1
        enabled: designSample === null
        keys: ["text/uri-list"]
        onDropped: (drop) => {
            shell.dropFiles(drop.urls);
            drop.accept(Qt.CopyAction);
        }
    }

    // The import notice of dropped files, over the frame and the page.
    ImportNotice {
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        z: 30
        model: shell.importNotice
    }

    // The narrow glass window's toast; wider ones show it in the top bar.
    Item {
        objectName: "toast-layer"
        anchors.fill: parent
        z: 40
        visible: Kit.glass && width < 1280 && designSample === null
        FloatingToast { objectName: "toast" }
    }

    // The instance row menu and its delete question, over the frame and the page.
    Loader {
        anchors.fill: parent
        z: 35
        active: launcherWindow.firstFrameShown || rowMenu.shown
        sourceComponent: Component { RowMenu {} }
    }

    // The native build log over the whole window.
    Loader {
        anchors.fill: parent
        z: 37
        active: launcherWindow.firstFrameShown || buildLog.open
        sourceComponent: Component { BuildLog {} }
    }

    // The screenshot viewer, on the Home page.
    Loader {
        anchors.fill: parent
        z: 38
        active: launcherWindow.firstFrameShown || screenshotViewer.open
        sourceComponent: Component { ScreenshotViewer {} }
    }

    // The command palette, above the toast.
    Loader {
        anchors.fill: parent
        z: 45
        active: launcherWindow.firstFrameShown || instanceDialog.open
        sourceComponent: Component { InstanceDialog {} }
    }

    Loader {
        id: paletteOverlay
        anchors.fill: parent
        z: 50
        active: launcherWindow.firstFrameShown || commandPalette.open
        sourceComponent: Component { CommandPalette {} }
    }

    // The sign-in page of the "sign-in" start mode, once the question is answered;
    // below the title bar, which still moves and closes the window meanwhile.
    Loader {
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        z: 55
        active: !!settingsPage.signInPage.shown
        sourceComponent: Component { SignInPage {} }
    }

    // The data-collection question, once the intro is over; below the title bar,
    // which still moves and closes the window while the question waits.
    Loader {
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        z: 60
        active: launcherWindow.firstFrameShown || consent.shown
        sourceComponent: Component { Consent {} }
    }

    // The start-up splash, above everything but the title bar until the intro ends.
    Splash {
        anchors.fill: undefined
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        z: 70
    }
}
