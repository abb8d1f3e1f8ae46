// The page blocks in the gallery's look: cards, kind tabs, progress bars,
// badges, tags, icon buttons, stars, steps, the info box, pills and links,
// consent rows, server tabs, difficulty, Markdown and a culled list.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: page
    implicitWidth: 1180
    implicitHeight: 900
    readonly property bool looked: Kit.useLook(GalleryLook.look)
    // Grabbed once the bar below has gone from the shuttle to a known fraction
    // and finished growing.
    property bool grabReady: false
    // Keys the test plays (Tab onto a pill) and the rings they leave.
    Component.onCompleted: Widgets.attach(page)

    Column {
        x: 24; y: 24
        spacing: 18
        width: 680

        BlockCard {
            objectName: "blocks-card"
            width: 300; height: 60
        }
        KindTabs { objectName: "blocks-kind-tabs"; prefix: "mods-kind" }
        Row {
            spacing: 12
            Badge { objectName: "badge-sharp-s"; name: "ßx"; size: 40 }
            Badge { objectName: "badge-dashes"; name: "---"; size: 40 }
            Tag { objectName: "blocks-tag"; label: "Works"; tint: Kit.colours.success }
            IconButton { objectName: "nav-Settings"; icon: "sliders"; size: 40; active: true }
            IconButton { objectName: "add-instance"; icon: "plus"; size: 24 }
            RatingStars { objectName: "stars"; rating: 3.5; anchors.verticalCenter: parent.verticalCenter }
        }
        ProgressBar { objectName: "progress-known"; width: 400; known: true; from: 0.25; to: 0.5 }
        ProgressBar { objectName: "progress-zero"; width: 400; known: true; from: 0; to: 0 }
        ProgressBar { objectName: "progress-unknown"; width: 400; known: false }
        // Well into its shuttle's cycle when the job starts telling how far it is.
        ProgressBar {
            id: switched
            objectName: "progress-switched"
            width: 400; known: false; from: 0.25; to: 0.5
            Timer { interval: 1100; running: true; onTriggered: { switched.known = true; grown.start() } }
            Timer { id: grown; interval: 600; onTriggered: page.grabReady = true }
        }
        // Learns its fraction and widens at once: the growth ends at half the new width.
        ProgressBar {
            id: widened
            objectName: "progress-widened"
            width: 200; known: false; from: 0.25; to: 0.5
            Timer { interval: 300; running: true; onTriggered: { widened.known = true; widened.width = 400 } }
        }
        PreparationSteps { objectName: "steps"; phase: 2; width: 500 }
        InfoBox { objectName: "info-box"; width: 500; message: "The archive could not be read." }
        Row {
            spacing: 8
            NavPill { look: { Kit.revision; return Kit.navPill("nav-Home", "Home", true) } }
            NavPill { look: { Kit.revision; return Kit.navPill("nav-Mods", "Mods", false) } }
            TextLink { objectName: "instance-mods-find"; label: "Find mods"; anchors.verticalCenter: parent.verticalCenter }
        }
        ServerTabs { objectName: "server-tabs" }
        DifficultyChoice { objectName: "create-difficulty" }
    }
    Column {
        x: 740; y: 24
        spacing: 18
        width: 416
        ConsentRows { objectName: "consent-rows"; width: 416 }
        MarkdownView {
            objectName: "markdown"
            width: 416
            source: "## Notes\n\n7. seven\n8. eight\n\n- a\n  - nested\n\n&amp; <b>x</b>\n\n---\n\n| a | b | c |\n|---|---|---|\n| 1 | 2 | 3 |\n"
        }
        CulledListView {
            objectName: "culled-list"
            width: 416; height: 160
            count: 200
            row: Component {
                Rectangle {
                    property int rowIndex: -1
                    implicitHeight: 30 + (rowIndex % 3) * 10
                    color: rowIndex % 2 ? Kit.colours.card : "transparent"
                    Text { text: "Row " + rowIndex; color: Kit.colours.text; x: 8; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
    }
    // Palette colours on the page's ground, for the colour samples of the blocks above.
    Row {
        x: 24; y: 870
        spacing: 4
        Rectangle { objectName: "swatch-warning"; width: 8; height: 8; color: Kit.colours.warning }
        Rectangle { objectName: "swatch-card"; width: 8; height: 8; color: Kit.colours.card }
    }
    // Both toasts, hidden until a toast is shown.
    TopBarToast { objectName: "toast-top"; x: 740; y: 860; width: 416 }
    FloatingToast { objectName: "toast-floating" }
}
