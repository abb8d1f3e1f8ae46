// The top bar: the page strip, the toast's text when the window is wide
// enough, then the account control with its menu, the Microsoft sign-in and
// the settings button.
import QtQuick
import Torvane.Kit
import Torvane.Window
import "../shared/kit"
import "../shared/look"
import "../settings"

Item {
    id: bar
    property real windowWidth: 1180
    readonly property var layout: ShellView.topBarLayout(windowWidth)
    readonly property bool flat: !Kit.glass
    readonly property Item accountMenu: menu
    // The flat bar never scrolls its tabs: what does not fit goes onto
    // another line, and the bar grows with them.
    readonly property bool stripScrolls: layout.stripScrolls && !flat
    readonly property bool tabsWrap: flat && strip.natural > strip.room
    // The flat bar is a wrapping row, 8 above and below its items, 18 left and
    // 12 right, at least 56 high, its last pixel row a rule: the tabs take what
    // the right-hand group leaves, which goes onto a line of its own only when
    // it does not fit beside them at all.
    readonly property bool rightWraps: flat && width - 30 < right.width
    readonly property real flatLine: Math.max(strip.height, right.height)
    height: flat ? Math.max(56, 16 + (rightWraps ? strip.height + right.height : flatLine))
                 : Math.max(44, strip.height)

    function ink(alpha) { return Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, alpha); }
    // Window px, whole, so the press that closed the menu and the click it makes compare equal.
    function windowPoint(item, x, y) {
        const p = item.mapToItem(null, x, y);
        return Qt.point(Math.round(p.x), Math.round(p.y));
    }

    // Long labels (French, German...) would push the last tabs out of the
    // strip at the default width. Before anything scrolls out of sight the
    // tabs take their compact padding, then the sign-in label wraps onto two
    // lines; only what still does not fit scrolls, with an arrow at the cut edge.
    FontMetrics {
        id: tabMetrics
        font.family: "Geist"
        font.pixelSize: 15
        font.weight: Font.Medium
    }
    FontMetrics {
        id: signInMetrics
        font.family: "Geist"
        font.pixelSize: 14
        font.weight: Font.Medium
    }
    readonly property real tabLabels: {
        let sum = 0;
        for (const page of ShellView.navPages) sum += Math.ceil(tabMetrics.advanceWidth(ShellView.translated(page)));
        return sum;
    }
    function stripWidth(pad, gap) {
        const n = ShellView.navPages.length;
        return tabLabels + n * 2 * pad + Math.max(0, n - 1) * gap + 8;
    }
    // The sign-in label on one line, and its widest line when broken in two
    // at the word boundary that balances them.
    readonly property real signInLine: Math.ceil(signInMetrics.advanceWidth(ShellView.signInLabel))
    readonly property real signInTwoLines: {
        const words = ShellView.signInLabel.split(" ");
        let best = signInLine;
        for (let i = 1; i < words.length; ++i) {
            const first = signInMetrics.advanceWidth(words.slice(0, i).join(" "));
            const rest = signInMetrics.advanceWidth(words.slice(i).join(" "));
            best = Math.min(best, Math.ceil(Math.max(first, rest)) + 2);
        }
        return best;
    }
    // The right-hand group but for the sign-in label, and the room it leaves.
    readonly property real rightFixed: (buildLogButton.visible ? buildLogButton.width + 6 : 0) + accountControl.width + 6 + 40
                                       + (signIn.visible ? 6 + 32 + 16 + 10 : 0)
    readonly property real stripRoom: width - 12 - (layout.status ? 12 : 0) - rightFixed
    readonly property bool compactTabs: layout.compact || stripWidth(14, 4) + signInLine > stripRoom
    readonly property bool signInWraps: signIn.visible && stripWidth(8, 2) + signInLine > stripRoom
    readonly property int tabPadding: compactTabs ? 8 : 14

    // The page strip keeps its natural width from 1380 px; narrower it gives
    // way to the rest of the bar and scrolls sideways.
    Item {
        id: strip
        objectName: "nav-strip"
        // The tabs side by side, whatever the strip's width does to their lines.
        readonly property real natural: {
            let sum = 0;
            for (let i = 0; i < tabRepeater.count; ++i) {
                const tab = tabRepeater.itemAt(i);
                if (tab) sum += tab.width + (i > 0 ? tabs.spacing : 0);
            }
            return sum + (bar.flat ? 0 : 8);
        }
        readonly property real room: bar.flat ? bar.width - 30 - (bar.rightWraps ? 0 : right.width)
                                              : bar.width - right.width - 12 - (bar.layout.status ? 12 : 0)
        x: bar.flat ? 18 : 0
        y: bar.flat ? 8 + (bar.rightWraps ? 0 : (bar.flatLine - height) / 2) : 0
        width: bar.flat ? Math.max(0, room)
             : bar.stripScrolls ? Math.max(0, Math.min(natural, room)) : natural
        height: bar.flat ? tabs.implicitHeight : 44
        GlassPanel {
            anchors.fill: parent
            radius: 14
            visible: Kit.glass
        }
        Flickable {
            id: stripList
            x: bar.flat ? 0 : 4
            y: bar.flat ? 0 : 4
            width: parent.width - (bar.flat ? 0 : 8)
            height: parent.height - (bar.flat ? 0 : 8)
            clip: bar.stripScrolls
            interactive: bar.stripScrolls
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: tabs.implicitWidth
            contentHeight: tabs.implicitHeight
            Flow {
                id: tabs
                objectName: "nav-pages"
                spacing: bar.compactTabs && !bar.flat ? 2 : 4
                // The flat strip's, which it fills line by line; the glass tabs'
                // own line (and a pixel to spare, so rounding never breaks it).
                width: bar.flat ? stripList.width : strip.natural - 7
                Repeater {
                    id: tabRepeater
                    model: ShellView.navPages
                    // A flat theme's tab is the kit's; the glass bar's its own pill.
                    Item {
                        id: slot
                        readonly property bool current: ShellView.page === modelData
                        width: bar.flat ? flatTab.width : glassTab.width
                        height: bar.flat ? flatTab.height : glassTab.height
                        ShellEntry {
                            id: flatTab
                            visible: bar.flat
                            widget: {
                                Widgets.revision;
                                return bar.flat ? Widgets.tabButton("nav-" + modelData, ShellView.translated(modelData), slot.current)
                                                : ({});
                            }
                            onClicked: ShellView.switchPage(modelData)
                            Keys.onEnterPressed: ShellView.switchPage(modelData)
                        }
                        MouseArea {
                            id: glassTab
                            objectName: bar.flat ? "" : "nav-" + modelData
                            visible: !bar.flat
                            width: label.implicitWidth + 2 * bar.tabPadding
                            height: 36
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            readonly property bool current: slot.current
                            // The glass bar's tabs are the kit's navigation pills: the
                            // current one filled, the others a dimmer ink that brightens
                            // under the pointer (no hover fill).
                            readonly property var pill: { Kit.revision; return Kit.glass ? Kit.navPill(objectName, "", current) : null }
                            activeFocusOnTab: visible
                            onClicked: ShellView.switchPage(modelData)
                            Keys.onSpacePressed: ShellView.switchPage(modelData)
                            Keys.onReturnPressed: ShellView.switchPage(modelData)
                            Keys.onEnterPressed: ShellView.switchPage(modelData)
                            ShellFocus { objectName: parent.objectName ? parent.objectName + "-focus" : ""; radius: 10 }
                            Rectangle {
                                objectName: parent.pill ? "topbar-tab-fill-" + modelData : ""
                                anchors.fill: parent
                                radius: 10
                                visible: !!parent.pill && !!parent.pill.fill
                                color: parent.pill && parent.pill.fill ? parent.pill.fill : "transparent"
                            }
                            Text {
                                id: label
                                objectName: parent.pill ? "topbar-tab-label-" + modelData : ""
                                anchors.centerIn: parent
                                text: ShellView.translated(modelData)
                                font.family: "Geist"
                                font.pixelSize: parent.pill ? parent.pill.label.size : 15
                                lineHeightMode: parent.pill ? Text.FixedHeight : Text.ProportionalHeight
                                lineHeight: parent.pill ? parent.pill.label.lineHeight : 1
                                font.weight: parent.current ? Font.Medium : Font.Normal
                                color: parent.pill ? (parent.containsMouse && parent.pill.hoverText ? parent.pill.hoverText
                                                                                                    : parent.pill.label.colour)
                                                   : "transparent"
                                renderType: Text.NativeRendering
                            }
                        }
                    }
                }
            }
        }
        // Tabs cut off at either edge: an arrow over the edge says so and
        // scrolls the strip that way.
        Repeater {
            model: [{ "side": "left", "shown": stripList.contentX > 1 },
                    { "side": "right", "shown": stripList.contentX + stripList.width < stripList.contentWidth - 1 }]
            MouseArea {
                required property var modelData
                objectName: "nav-strip-more-" + modelData.side
                visible: bar.stripScrolls && modelData.shown
                x: modelData.side === "left" ? 4 : strip.width - width - 4
                y: 4
                width: 24
                height: strip.height - 8
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    const step = modelData.side === "left" ? -stripList.width : stripList.width;
                    stripList.contentX = Math.max(0, Math.min(stripList.contentWidth - stripList.width,
                                                              stripList.contentX + step));
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: Kit.glass ? Qt.rgba(0.06, 0.05, 0.12, 0.85) : Kit.colours.card
                }
                Icon {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    source: "icons/glass/arrow-down-01.svg"
                    rotation: parent.modelData.side === "left" ? 90 : -90
                    color: Kit.colours.text
                }
            }
        }
        // What the strip does at this width, for the window's checks.
        Text {
            objectName: "nav-strip-mode"
            visible: false
            text: bar.tabsWrap ? "wraps" : bar.stripScrolls ? "scrolls" : "natural"
        }
    }

    // The flat bar's bottom rule.
    Rectangle {
        objectName: "topbar-rule"
        visible: bar.flat
        y: bar.height - 1
        width: bar.width
        height: 1
        color: Kit.colours.divider
    }

    // The last toast, while it is young; the empty text still takes the room.
    Text {
        objectName: "topbar-status"
        visible: bar.layout.status && !bar.flat
        anchors.left: strip.right
        anchors.right: right.left
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 16
        rightPadding: 12
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideLeft
        text: Kit.toast.shown ? Kit.toast.message : ""
        font.family: "Geist"
        font.pixelSize: 13
        color: bar.ink(0.7)
        renderType: Text.NativeRendering
    }

    Row {
        id: right
        objectName: "topbar-right"
        anchors.right: parent.right
        anchors.rightMargin: bar.flat ? 12 : 0
        y: !bar.flat ? 0 : bar.rightWraps ? 8 + strip.height : 8 + (bar.flatLine - height) / 2
        spacing: bar.flat ? 8 : 6
        height: bar.flat ? 40 : 44

        // Once a native build was started in this run: its log over the
        // window; the flat look draws the large Secondary glass button.
        LabelledSecondaryButton {
            visible: bar.flat && ShellView.buildLogShown
            name: "topbar-native-log"
            text: "Build log"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: ShellView.openBuildLog()
        }
        MouseArea {
            id: buildLogButton
            objectName: bar.flat ? "" : "topbar-native-log"
            visible: !bar.flat && ShellView.buildLogShown
            width: buildLogLabel.implicitWidth + 28
            height: bar.flat ? 34 : 36
            anchors.verticalCenter: parent.verticalCenter
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            activeFocusOnTab: visible
            onClicked: ShellView.openBuildLog()
            Keys.onSpacePressed: ShellView.openBuildLog()
            Keys.onReturnPressed: ShellView.openBuildLog()
            Keys.onEnterPressed: ShellView.openBuildLog()
            ShellFocus { objectName: "topbar-native-log-focus"; radius: bar.flat ? 8 : 10 }
            Rectangle {
                anchors.fill: parent
                radius: bar.flat ? 8 : 10
                color: bar.flat ? (buildLogButton.containsMouse ? Kit.colours.hover : Kit.colours.field)
                                : (buildLogButton.containsMouse ? PageStyle.topBar.button.hover.background : bar.ink(0.08))
                border.color: bar.flat ? Kit.colours.border : "transparent"
            }
            Text {
                id: buildLogLabel
                objectName: "topbar-native-log-label"
                anchors.centerIn: parent
                text: ShellView.translated("Build log")
                font.family: "Geist"
                font.pixelSize: bar.flat ? 13 : 14
                font.weight: Font.Medium
                color: Kit.colours.text
                renderType: Text.NativeRendering
            }
        }

        Item {
            id: accountControl
            width: bar.flat ? flatAccount.width : account.width
            height: bar.flat ? flatAccount.height : account.height
            anchors.verticalCenter: parent.verticalCenter
            // A flat theme's account button is the kit's chip, at most 200 wide;
            // the avatar and the text column are laid into it by their own row.
            ShellEntry {
                id: flatAccount
                visible: bar.flat
                width: Math.min(accountRow.implicitWidth + 18, 200)
                widget: { Widgets.revision; return bar.flat ? Widgets.chipButton("account") : ({}) }
                onClicked: {
                    const p = clickedByMouse ? Qt.point(Math.round(pressPoint.x), Math.round(pressPoint.y)) : Qt.point(0, 0);
                    ShellView.accountClicked(p.x, p.y, clickedByMouse);
                }
                Keys.onEnterPressed: ShellView.accountClicked(0, 0, false)
            }
            MouseArea {
                id: account
                objectName: bar.flat ? "" : "account"
                visible: !bar.flat
                width: Math.min(accountRow.implicitWidth + 20, 260)
                height: 44
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: (mouse) => {
                    const p = bar.windowPoint(account, mouse.x, mouse.y);
                    ShellView.accountClicked(p.x, p.y, true);
                }
                activeFocusOnTab: visible
                Keys.onSpacePressed: ShellView.accountClicked(0, 0, false)
                Keys.onReturnPressed: ShellView.accountClicked(0, 0, false)
                Keys.onEnterPressed: ShellView.accountClicked(0, 0, false)
                ShellFocus { objectName: bar.flat ? "" : "account-focus"; radius: 12 }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: ShellView.accountMenuOpen ? bar.ink(0.12) : account.containsMouse ? PageStyle.topBar.account.hover.background : bar.ink(0.06)
                }
                Row {
                    id: accountRow
                    parent: bar.flat ? flatAccount : account
                    x: bar.flat ? 6 : 8
                    height: parent.height
                    spacing: 10
                    // The glass bar shows who plays by their head; the flat one a
                    // Microsoft account's only, else the player icon at 16 px in
                    // the flat avatar's own box.
                    HeadBox {
                        readonly property bool head: Kit.glass || ShellView.playingAccount
                        objectName: "account-avatar"
                        anchors.verticalCenter: parent.verticalCenter
                        width: bar.flat ? 28 : 26
                        radius: bar.flat ? 0 : 7
                        color: head ? Kit.colours.control : Kit.colours.field
                        headName: "account-head"
                        iconName: "account-avatar-icon"
                        pixels: head ? (ShellView.heads[ShellView.playingHead] || "") : ""
                        player: head ? ShellView.playingHead : ""
                        iconSize: head ? Math.round(width * 0.6) : 16
                    }
                    // Flat: the name in the bar's UI type at weight 600 on a 16 px
                    // line and the kind in its caption type, clipped to what the
                    // 200 px button leaves.
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: bar.flat ? Math.min(Math.max(nameText.implicitWidth, kindText.implicitWidth), 200 - 18 - 38)
                                        : Math.min(Math.max(nameText.implicitWidth, kindText.implicitWidth),
                                                   bar.layout.compact ? 100 : 150)
                        clip: bar.flat
                        Text {
                            id: nameText
                            objectName: "account-name"
                            width: parent.width
                            elide: bar.flat ? Text.ElideNone : Text.ElideRight
                            text: ShellView.playingName
                            font.family: bar.flat ? "Bricolage Grotesque" : "Geist"
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            lineHeight: bar.flat ? 16 : 1
                            lineHeightMode: bar.flat ? Text.FixedHeight : Text.ProportionalHeight
                            // Qt gives the last line the font's own height (17); the line is 16.
                            height: bar.flat ? Math.max(lineCount, 1) * 16 : implicitHeight
                            color: Kit.colours.text
                            renderType: Text.NativeRendering
                        }
                        Text {
                            id: kindText
                            objectName: "account-kind"
                            visible: !bar.layout.compact || bar.flat
                            width: parent.width
                            elide: bar.flat ? Text.ElideNone : Text.ElideRight
                            text: ShellView.playingKind
                            font.family: bar.flat ? "Bricolage Grotesque" : "Geist"
                            font.pixelSize: 12
                            lineHeight: bar.flat ? 17 : 1
                            lineHeightMode: bar.flat ? Text.FixedHeight : Text.ProportionalHeight
                            color: bar.flat ? Kit.colours.text_muted : bar.ink(0.55)
                            renderType: Text.NativeRendering
                        }
                    }
                    // The glass button's chevron; the flat one has none.
                    Icon {
                        visible: !bar.flat
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        source: "icons/glass/arrow-down-01.svg"
                        color: bar.ink(0.5)
                        rotation: ShellView.accountMenuOpen ? 180 : 0
                    }
                }
            }

            // The account menu, over everything, its right edge on the button's.
            // Built only while open: its shadowed card and rows cost the
            // first frame, which never shows them.
            Item {
                id: menu
                objectName: "account-menu"
                visible: ShellView.accountMenuOpen
                z: 100
                y: bar.flat ? 46 : 52
                anchors.right: accountControl.right
                width: bar.flat ? 280 : 250
                height: menuContent.item ? menuContent.item.implicitHeight + 12 : 0
                Loader {
                    id: menuContent
                    anchors.fill: parent
                    active: ShellView.accountMenuOpen
                    sourceComponent: menuComponent
                }
            }
            Component {
                id: menuComponent
                Item {
                    implicitHeight: menuColumn.implicitHeight
                    GlassCardShadowed {
                        cardWidth: menu.width
                        height: menu.height
                        visible: Kit.glass
                    }
                    // A flat theme's menu stands on the sunken surface (the flat
                    // card fill), as the language menu does, so a row's hover
                    // fill, the raised surface, shows on it.
                    Rectangle {
                        objectName: visible ? "account-menu-fill" : ""
                        anchors.fill: parent
                        visible: !Kit.glass
                        color: Kit.colours.card
                        border.width: 2
                        border.color: Kit.colours.border
                    }
                    Column {
                        id: menuColumn
                        x: 6
                        y: 6
                        width: parent.width - 12
                        Repeater {
                            model: ShellView.accountChoices
                            MouseArea {
                                id: pick
                                objectName: "account-pick-" + index
                                // A flat theme's rows: square, 46 high, a 24 px head (a
                                // Microsoft account's face, the default head for the
                                // others) and a dot for who plays.
                                readonly property real headSize: bar.flat ? 24 : 30
                                width: menuColumn.width
                                height: bar.flat ? 46 : 48
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: ShellView.pickAccount(index)
                                // Reached with Tab from the account button, as the rows below it.
                                activeFocusOnTab: true
                                Keys.onSpacePressed: ShellView.pickAccount(index)
                                Keys.onReturnPressed: ShellView.pickAccount(index)
                                Keys.onEnterPressed: ShellView.pickAccount(index)
                                ShellFocus { objectName: pick.objectName + "-focus"; radius: bar.flat ? 0 : 10 }
                                Rectangle {
                                    objectName: bar.flat && visible ? "account-pick-hover-" + index : ""
                                    anchors.fill: parent
                                    radius: bar.flat ? 0 : 10
                                    visible: parent.containsMouse
                                    color: bar.flat ? Kit.colours.hover : bar.ink(0.07)
                                }
                                // Until the face comes, or without one: the player icon at 60 % of the box.
                                HeadBox {
                                    objectName: "account-pick-box-" + index
                                    x: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: pick.headSize
                                    radius: bar.flat ? 0 : 8
                                    color: Kit.colours.control
                                    headName: "account-pick-head-" + index
                                    iconName: "account-pick-placeholder-" + index
                                    pixels: !bar.flat || modelData.microsoft ? (ShellView.heads[modelData.head] || "") : ShellView.defaultHead
                                    player: !bar.flat || modelData.microsoft ? (modelData.head || "") : ""
                                }
                                Column {
                                    x: 10 + pick.headSize + (bar.flat ? 8 : 12)
                                    width: parent.width - x - 32
                                    anchors.verticalCenter: parent.verticalCenter
                                    // A flat theme's name in its label type and the kind in
                                    // its caption type, both in the bar's family.
                                    Text {
                                        objectName: "account-pick-name-" + index
                                        width: parent.width
                                        elide: Text.ElideRight
                                        text: modelData.name
                                        font.family: bar.flat ? "Bricolage Grotesque" : "Geist"
                                        font.pixelSize: bar.flat ? 13 : 14
                                        font.weight: bar.flat ? Font.Normal : Font.Medium
                                        lineHeight: bar.flat ? 20 : 1
                                        lineHeightMode: bar.flat ? Text.FixedHeight : Text.ProportionalHeight
                                        color: Kit.colours.text
                                        renderType: Text.NativeRendering
                                    }
                                    Text {
                                        objectName: "account-pick-kind-" + index
                                        text: modelData.kindLabel
                                        font.family: bar.flat ? "Bricolage Grotesque" : "Geist"
                                        font.pixelSize: 12
                                        lineHeight: bar.flat ? 18 : 1
                                        lineHeightMode: bar.flat ? Text.FixedHeight : Text.ProportionalHeight
                                        color: bar.ink(0.5)
                                        renderType: Text.NativeRendering
                                    }
                                }
                                Rectangle {
                                    objectName: modelData.chosen && bar.flat ? "account-chosen" : ""
                                    visible: modelData.chosen && bar.flat
                                    anchors.right: parent.right
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 6
                                    height: 6
                                    radius: 3
                                    color: Kit.colours.accent_text
                                }
                                Icon {
                                    objectName: modelData.chosen && !bar.flat ? "account-chosen" : ""
                                    visible: modelData.chosen && !bar.flat
                                    anchors.right: parent.right
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 16
                                    height: 16
                                    source: "icons/glass/tick-02.svg"
                                    color: Kit.colours.accent_text
                                }
                            }
                        }
                        // A flat theme's divider, 6 px clear above and below.
                        Item {
                            visible: bar.flat
                            width: menuColumn.width
                            height: visible ? 13 : 0
                            Rectangle { y: 6; width: parent.width; height: 1; color: Kit.colours.divider }
                        }
                        MouseArea {
                            id: manage
                            objectName: "account-manage"
                            width: menuColumn.width
                            // Glass: a menu item 4 px below the rows; flat: a 32 px row.
                            height: bar.flat ? 32 : 40
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: ShellView.manageAccounts()
                            activeFocusOnTab: true
                            Keys.onSpacePressed: ShellView.manageAccounts()
                            Keys.onReturnPressed: ShellView.manageAccounts()
                            Keys.onEnterPressed: ShellView.manageAccounts()
                            ShellFocus {
                                objectName: "account-manage-focus"
                                anchors.topMargin: bar.flat ? 0 : 4
                                radius: bar.flat ? 0 : 10
                            }
                            // A flat theme's row takes the hover fill and the hover text colour.
                            Rectangle {
                                objectName: bar.flat && visible ? "account-manage-hover" : ""
                                anchors.fill: parent
                                anchors.topMargin: bar.flat ? 0 : 4
                                radius: bar.flat ? 0 : 10
                                visible: parent.containsMouse
                                color: bar.flat ? PageStyle.topBar.manage.hover.background : bar.ink(0.07)
                            }
                            Icon {
                                objectName: "account-manage-icon"
                                visible: !bar.flat
                                x: 12
                                y: 4 + (manage.height - 4 - height) / 2
                                width: 17
                                height: 17
                                source: "icons/glass/user.svg"
                                color: bar.ink(0.75)
                            }
                            Text {
                                x: bar.flat ? 10 : 12 + 17 + 12
                                y: (bar.flat ? 0 : 4) + (manage.height - (bar.flat ? 0 : 4) - height) / 2
                                objectName: "account-manage-label"
                                text: ShellView.translated("Manage accounts")
                                font.family: bar.flat ? "Bricolage Grotesque" : "Geist"
                                font.pixelSize: bar.flat ? 13 : 14
                                color: !bar.flat ? Kit.colours.text
                                       : manage.containsMouse ? PageStyle.topBar.manage.hover.text : Kit.colours.text_muted
                                renderType: Text.NativeRendering
                            }
                        }
                    }
                }
            }
        }

        MouseArea {
            id: signIn
            objectName: "topbar-sign-in"
            visible: ShellView.signInShown && !bar.flat
            width: signInRow.implicitWidth + 32
            height: 44
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: ShellView.signIn()
            activeFocusOnTab: true
            Keys.onSpacePressed: ShellView.signIn()
            Keys.onReturnPressed: ShellView.signIn()
            Keys.onEnterPressed: ShellView.signIn()
            ShellFocus { objectName: "topbar-sign-in-focus"; radius: 12 }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: parent.containsMouse ? PageStyle.topBar.button.hover.background : bar.ink(0.08)
            }
            Row {
                id: signInRow
                x: 16
                height: parent.height
                spacing: 10
                // Microsoft's own mark at 16 px, as the settings page draws it larger.
                MicrosoftMark {
                    objectName: "topbar-sign-in-logo"
                    size: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "topbar-sign-in-label"
                    // Unwrapped, the width resets to the label's own.
                    width: bar.signInWraps ? bar.signInTwoLines : undefined
                    wrapMode: bar.signInWraps ? Text.WordWrap : Text.NoWrap
                    maximumLineCount: 2
                    lineHeight: bar.signInWraps ? 0.9 : 1
                    text: ShellView.signInLabel
                    font.family: "Geist"
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Kit.colours.text
                    renderType: Text.NativeRendering
                }
            }
        }

        // Settings: the glass bar's is the glass icon button, filled while the
        // settings page shows; the flat bar's the frame's square icon button,
        // its plate behind the icon while the settings page shows.
        Item {
            width: 40
            height: 40
            anchors.verticalCenter: parent.verticalCenter
            GlassIconButton {
                id: glassSettings
                visible: Kit.glass
                widget: Kit.glass ? Widgets.iconButton("nav-Settings", "sliders-horizontal", 40, 19, 10,
                                                       ShellView.page === "Settings")
                                  : ({})
                onClicked: ShellView.settingsClicked()
            }
            IconButton {
                id: flatSettings
                objectName: Kit.glass ? "" : "nav-Settings"
                visible: !Kit.glass
                icon: "sliders"
                size: 40
                active: ShellView.page === "Settings"
                onClicked: ShellView.settingsClicked()
                Keys.onSpacePressed: ShellView.settingsClicked()
                Keys.onReturnPressed: ShellView.settingsClicked()
                Keys.onEnterPressed: ShellView.settingsClicked()
            }
            ShellFocus {
                objectName: "nav-Settings-focus"
                target: Kit.glass ? glassSettings : flatSettings
                radius: Kit.glass ? 10 : 0
            }
        }
    }
}
