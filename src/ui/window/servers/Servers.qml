// The glass look's Servers page: the heading, the open server's card (or the
// empty state) beside the column of the server list with its address, the
// partner panel, and the open server's Players, Settings and Backups tabs.
// Its data is `FlatPagesView.glassServers`; its clicks go to `FlatPagesView`.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Flickable {
    id: page
    readonly property var model: FlatPagesView.glassServers
    readonly property var card: FlatPagesView.glassServerCard
    readonly property var detail: model.detail || ({})
    contentWidth: width
    contentHeight: body.height + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: body
        width: page.width - 8
        spacing: 10

        PageHeading { name: "servers-heading"; widget: { Widgets.revision; return Widgets.pageHeading(page.model.title || "", page.model.subtitle || "") } }

        Row {
            width: parent.width
            spacing: 10

            // The open server's card, else the empty state.
            ServerCard {
                page: page
                width: parent.width - side.width - 10
            }

            // The list of servers, its two actions, and the open server's address.
            ServerList {
                id: side
                page: page
            }
        }

        // The partner's offer, until the player hides it; Hide only after three minutes of it.
        PartnerPanel { page: page }

        // The open server's details: Players, Settings, Backups.
        ServerDetails { page: page }
    }
}
