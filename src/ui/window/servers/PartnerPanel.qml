// The glass Servers page's partner offer, until the player hides it; Hide
// only after three minutes of it.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

GlassPanel {
    // The page that shows it: its model.
    property Item page
    objectName: "partner-servers-panel"
    visible: !!page.model.partner
    radius: 20
    width: 640
    height: partnerColumn.height + 40
    Column {
        id: partnerColumn
        x: 20
        y: 20
        width: 600
        spacing: 12
        Item {
            width: parent.width
            height: 28
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                block: { Widgets.revision; return Widgets.mutedText(ShellView.translated("Partner")) }
            }
            ThemedButton {
                visible: !!page.model.partnerHide
                anchors.right: parent.right
                name: "partner-servers-hide"
                label: ShellView.translated("Hide")
                kind: ButtonKind.Quiet
                anchors.verticalCenter: parent.verticalCenter
                height: 28
                paddingX: 10
                labelSize: 13
                onClicked: FlatPagesView.serversHidePartner()
            }
        }
        MouseArea {
            id: partner
            objectName: "partner-servers"
            width: 600
            height: 600 * 441 / 1200
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: FlatPagesView.serversPartner()
            PartnerBanner {
                width: parent.width
                hovered: partner.containsMouse
                transform: Translate { y: partner.containsMouse ? PageStyle.partner.body.groupHover.top : 0 }
            }
        }
    }
}
