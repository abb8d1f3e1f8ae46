// A 16 px glass card, a padded column with two soft shadows of our own painting.
import QtQuick
import Torvane.Window

Item {
    id: card
    property real cardWidth: 320
    default property alias content: column.data
    // How far the shadows reach beyond the card: offset plus three deviations.
    readonly property real shadowMargin: 40

    width: cardWidth
    implicitHeight: column.implicitHeight + 12

    BoxShadow {
        objectName: card.objectName ? card.objectName + "-shadow" : ""
        x: -card.shadowMargin
        y: -card.shadowMargin
        width: card.width + 2 * card.shadowMargin
        height: card.height + 2 * card.shadowMargin
        margin: card.shadowMargin
        radius: 16
        shadows: Glass.cardShadows()
    }
    GlassPanel {
        anchors.fill: parent
        radius: 16
        Column {
            id: column
            x: 6
            y: 6
            width: card.width - 12
        }
    }
}
