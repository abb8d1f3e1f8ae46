// The flat look's side panel of a game instance: one line of what the build in
// play brought, when its release says, and the field that joins a friend's
// game by invite code (the same field and Join as the glass hero's).
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"

Item {
    id: side
    readonly property var panel: HomeHeroView.sidePanel
    readonly property var news: panel.whatsNew || ({})
    readonly property bool hasNews: (news.text || "") !== ""
    width: 360
    height: column.implicitHeight + 40

    component Title: Text {
        font.family: "Geist"
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Kit.colours.text_secondary
        renderType: Text.NativeRendering
    }

    // The frosted surface: the glass panel, else the kit's two-step plate in
    // the panel's fill with the controls' edge.
    GlassPanel {
        anchors.fill: parent
        visible: Kit.glass
        radius: 16
    }
    Plate {
        objectName: "flat-side-plate"
        anchors.fill: parent
        visible: !Kit.glass
        depth: 2
        fill: Kit.colours.card
        edge: Kit.colours.border
    }

    // The content sits in a box filling the panel, as in the page card: laid
    // straight on the panel, the invite field's width and the panel's least
    // width bind in a loop.
    Item {
        anchors.fill: parent
        Column {
            id: column
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 8

            Title {
                objectName: "whats-new-title"
                visible: side.hasNews
                text: side.news.title || ""
            }
            Text {
                objectName: "whats-new-version"
                visible: side.hasNews
                text: side.news.version || ""
                font.family: "Geist"
                font.pixelSize: 14
                font.weight: Font.Bold
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
            Text {
                objectName: "whats-new-text"
                visible: side.hasNews
                width: parent.width
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                text: side.news.text || ""
                font.family: "Geist"
                font.pixelSize: 12
                color: Kit.colours.text_secondary
                renderType: Text.NativeRendering
            }
            // The divider, 8 px clear of both neighbours besides the column's gap.
            Item {
                visible: side.hasNews
                width: parent.width
                height: 17
                Rectangle {
                    y: 8
                    width: parent.width
                    height: 1
                    color: Kit.colours.border
                }
            }
            Title {
                objectName: "join-title"
                text: side.panel.joinTitle || ""
            }
            Row {
                width: parent.width
                spacing: 8
                readonly property var join: HomeHeroView.join
                LineField {
                    id: code
                    objectName: "friend-code"
                    fieldId: FieldId.FriendCode
                    width: parent.width - joinButton.width - 8
                    placeholder: parent.join.flatPlaceholder || ""
                    onSubmitted: HomeHeroView.joinFriend()
                    readonly property string typed: text
                    onTypedChanged: HomeHeroView.joinTyped()
                }
                // The kit's Secondary large button: a tab stop in its rings,
                // Enter and Space join as a click does; inert and dimmed while
                // the code or the game does not allow a join.
                LargeButton {
                    id: joinButton
                    anchors.verticalCenter: code.verticalCenter
                    widget: { Widgets.revision; return Widgets.largeButton("join-friend", LargeButtonKind.Secondary) }
                    label: parent.join.label || ""
                    enabled: parent.join.enabled || false
                    opacity: !enabled ? 0.4 : pressed && box.pressedOpacity !== undefined ? box.pressedOpacity : 1
                    onClicked: HomeHeroView.joinFriend()
                }
            }
        }
    }
}
