import QtQuick
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "kit"
import "look"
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

    Backdrop {
        objectName: "backdrop"
        anchors.fill: parent
        // The design sample page paints its own sky over all of it.
        visible: designSample === null
    }

    TitleBar {
        id: titleBar
        objectName: "title-bar"
        window: launcherWindow
        width: parent.width
        z: 2
    }
    // A settings save that failed: the changes stay in this window until a retry saves them.
    Item {
        id: saveBanner
        objectName: "settings-save-banner"
        anchors.top: titleBar.bottom
        width: parent.width
        visible: shell.saveError !== "" && designSample === null
        height: visible ? bannerPanel.height + 24 : 0
        z: 2
        Item {
            id: bannerPanel
            x: 32
            y: 12
            width: parent.width - 64
            height: Math.max(bannerText.implicitHeight, 36) + 32
            GlassPanel {
                anchors.fill: parent
                radius: 16
                visible: Kit.glass
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                visible: !Kit.glass
                color: Kit.colours.card
                border.color: Kit.colours.border
            }
            Column {
                id: bannerText
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - retry.width - 16
                Text {
                    objectName: "settings-save-title"
                    text: shell.translated("Settings were not saved.")
                    font.family: "Geist"
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Kit.colours.danger
                    renderType: Text.NativeRendering
                }
                Text {
                    objectName: "settings-save-detail"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: shell.saveErrorText
                    font.family: "Geist"
                    font.pixelSize: 12
                    color: Kit.colours.text_secondary
                    renderType: Text.NativeRendering
                }
            }
            MouseArea {
                id: retry
                objectName: "settings-save-retry"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: retryLabel.implicitWidth + 28
                height: 36
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: shell.retrySave()
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: parent.containsMouse ? Kit.colours.hover : Kit.colours.field
                    border.color: Kit.colours.border
                }
                Text {
                    id: retryLabel
                    anchors.centerIn: parent
                    text: shell.translated("Retry")
                    font.family: "Geist"
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
            }
        }
    }

    SideList {
        id: sideList
        objectName: "sidebar"
        x: 14
        anchors.top: saveBanner.bottom
        anchors.topMargin: 14
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        visible: designSample === null
        z: 2
    }
    TopBar {
        id: topBar
        x: sideList.x + sideList.width + 32
        width: launcherWindow.width - x - 32
        windowWidth: launcherWindow.width
        anchors.top: saveBanner.bottom
        anchors.topMargin: 14
        visible: designSample === null
        // Its account menu lies over everything else.
        z: 3
    }
    // Which page shows; the pages themselves come with their own parts.
    Text {
        objectName: "shown-page"
        visible: false
        text: shell.page
    }

    // The start-up notice of the data folder, above the page until the settings page shows it.
    KitText {
        objectName: "data-notice"
        anchors.top: topBar.bottom
        anchors.topMargin: 12
        x: topBar.x
        z: 2
        visible: shell.notice !== ""
        block: Widgets.mutedText(shell.notice)
        renderType: Text.NativeRendering
    }

    Item {
        objectName: "page"
        anchors.fill: parent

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
            visible: designSample === null && testPage.toString() === ""
            block: Widgets.mutedText(emptyPageNote)
            // Rasterised on the CPU: the same pixels on every run, whatever the GPU.
            renderType: Text.NativeRendering
        }
    }

    // While the account menu is open, a press anywhere outside it closes it
    // and goes on to what lies beneath.
    MouseArea {
        anchors.fill: parent
        z: 50
        visible: shell.accountMenuOpen
        onPressed: (mouse) => {
            const menu = topBar.accountMenu;
            const inside = menu.mapFromItem(null, mouse.x, mouse.y);
            if (!menu.contains(inside)) shell.accountMenuDismissed(Math.round(mouse.x), Math.round(mouse.y));
            mouse.accepted = false;
        }
    }

    // The narrow glass window's toast; wider ones show it in the top bar.
    Item {
        objectName: "toast-layer"
        anchors.fill: parent
        z: 40
        visible: Kit.glass && width < 1280 && designSample === null
        FloatingToast { objectName: "toast" }
    }
}
