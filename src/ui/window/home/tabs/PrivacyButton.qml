// Hides or shows the screenshots' pictures: the kit's icon button, lit
// while the pictures are hidden.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../../shared/kit"

GlassIconButton {
    // The tab area (HomeTabs) that makes it, whose ink, styles and state it reads.
    required property Item root
    readonly property var button: HomeScreenshotsView.shotsPrivacy
    widget: {
        Widgets.revision;
        return Widgets.iconButton(button.id || "shots-privacy", button.icon || "view", 32, 17, 10, button.active === true);
    }
    onClicked: HomeScreenshotsView.toggleShotsPrivacy()
}
