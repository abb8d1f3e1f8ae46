// The join-a-friend field: a friend's invite code, and Join inside its right
// end, which starts the instance joining that friend; Enter joins as well.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: wrapper
    height: 56
    readonly property var model: HomeHeroView.join
    // The whole box is the field: its tint, and a press anywhere in it (the
    // icon's room too) puts the caret in the text.
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, field.activeFocus ? 0.09 : 0.06)
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onPressed: field.forceActiveFocus(Qt.MouseFocusReason)
    }
    // The text between the icon's 48 px and Join's room; a placeholder longer
    // than that is cut off at the room's edge.
    LineField {
        id: field
        objectName: "friend-code"
        fieldId: FieldId.FriendCode
        x: 48
        width: parent.width - 48 - (wrapper.model.room || 84)
        anchors.verticalCenter: parent.verticalCenter
        placeholder: wrapper.model.placeholder || ""
        onSubmitted: HomeHeroView.joinFriend()
        // Join follows the text as it is typed; the field's other redraws
        // (its width, its placeholder) change nothing Join shows.
        readonly property string typed: text
        onTypedChanged: HomeHeroView.joinTyped()
    }
    Icon {
        x: 16
        y: 18.5
        width: 19
        height: 19
        source: "icons/glass/user-add-01.svg"
        color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.6)
    }
    // The kit's 40 px glass button, 8 px in from the right and the top; a
    // disabled Join is dimmed and takes no click.
    GlassButton {
        id: join
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        enabled: wrapper.model.enabled || false
        opacity: enabled ? 1 : 0.4
        widget: { Widgets.revision; return Widgets.button("join-friend", "", wrapper.model.label || "", 40) }
        onClicked: HomeHeroView.joinFriend()
    }
    // A disabled Join shows the arrow, not the field's I-beam beneath it; a
    // press still falls through to the field.
    MouseArea {
        anchors.fill: join
        visible: !join.enabled
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.ArrowCursor
    }
}
