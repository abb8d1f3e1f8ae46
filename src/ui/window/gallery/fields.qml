// The window's 25 shared fields by id, each with its page's placeholder and
// width, framed by the look until their pages draw them. The port field holds
// the keyboard focus, so test keys reach its Enter check; the token is prefilled
// (drawn as bullets), and the three fields inside a page's frame sit in one.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Item {
    id: page
    implicitWidth: 1280
    implicitHeight: 560
    readonly property bool looked: Kit.useLook(GalleryLook.look)

    readonly property var table: [
        { id: 0, hint: "My server", width: 400 },
        { id: 1, hint: "Seed, optional: leave empty for a random world", width: 400 },
        { id: 2, hint: "Add a friend's name", width: 170, hosted: true },
        { id: 3, hint: "Type a command, like list or time set day", width: 520, hosted: true },
        { id: 4, hint: "A player's name", width: 240 },
        { id: 5, hint: "A Minecraft Server", width: 260 },
        { id: 6, hint: "25565", width: 100 },
        { id: 7, hint: "tskey-api-…", width: 300 },
        { id: 8, hint: "Their email (optional)", width: 260 },
        { id: 9, hint: "My instance", width: 400 },
        { id: 10, hint: "No group", width: 400 },
        { id: 11, hint: "Search versions", width: 240 },
        { id: 12, hint: "Filter installed", width: 220 },
        { id: 13, hint: "Minecraft Server", width: 220 },
        { id: 14, hint: "play.example.com", width: 300 },
        { id: 15, hint: "Search the log", width: 240 },
        { id: 16, hint: "For example ./backup.sh", width: 520 },
        { id: 17, hint: "For example nice -n 5", width: 520 },
        { id: 18, hint: "For example NAME=value OTHER=\"two words\"", width: 520 },
        { id: 19, hint: "For example ./backup.sh", width: 520 },
        { id: 20, hint: "4096", width: 120 },
        { id: 21, hint: "Add a name", width: 150, hosted: true },
        { id: 22, hint: "Server name", width: 225 },
        { id: 23, hint: "#6b4bff", width: 96 },
        { id: 24, hint: "Your friend's Minecraft name", width: 220 }
    ]
    readonly property var names: ["Name", "Seed", "Players", "Command", "AddPlayer", "Motd", "Port", "Token",
        "Email", "InstanceName", "InstanceGroup", "InstanceVersion", "InstanceModsFilter", "ServerName",
        "ServerAddress", "ConsoleSearch", "PreLaunch", "Wrapper", "LaunchEnv", "PostExit", "MemoryLimit",
        "OfflineName", "DeleteServer", "AccentHex", "ShopGift"]

    Component.onCompleted: Widgets.attach(page)

    Flow {
        x: 24
        y: 24
        width: page.width - 48
        spacing: 12
        Repeater {
            model: page.table
            delegate: Item {
                required property var modelData
                width: modelData.width
                height: 48
                // The frame a page draws around its own fields.
                Rectangle {
                    visible: modelData.hosted === true
                    anchors.fill: host
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: Kit.colours.border
                }
                Item {
                    id: host
                    width: parent.width
                    height: modelData.hosted === true ? 40 : parent.height
                    LineField {
                        id: field
                        objectName: "field-" + page.names[modelData.id]
                        fieldId: modelData.id
                        width: modelData.width
                        placeholder: modelData.hint
                        Component.onCompleted: {
                            if (modelData.id === 7) text = "tskey-abc"
                            // The gallery's loader is a focus scope of its own: ask through it.
                            if (modelData.id === 6) {
                                page.portField = field
                                forceActiveFocus()
                            }
                        }
                    }
                }
            }
        }
    }

    // The message the port's Enter check leaves under it.
    property var portField: null
    Text {
        objectName: "field-error-message"
        x: 24
        y: page.height - 48
        text: page.portField ? page.portField.errorMessage : ""
        color: Kit.colours.danger
        font.pixelSize: 13
    }
}
