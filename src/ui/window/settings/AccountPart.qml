// The Account section: the offline names with Play as and Forget, the game's
// own name with New name, the field that adds a name, and the Microsoft
// account card with the saved accounts (their sign-in's state, Refresh or
// Sign in again, Sign out), the sign-in button and what the sign-in is doing,
// its code with copy, open and cancel. In the glass look from 1280 px the
// card stands beside the names; the flat look puts the saved accounts first,
// then the card, the offline names, the skin chooser, the game's own name and
// the add row.
import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Torvane.Kit
import Torvane.Window
import "../shared/kit"

Grid {
    id: part
    readonly property var facts: SettingsView.account
    readonly property bool beside: Kit.glass && Window.width >= Kit.wideWidth
    width: parent ? parent.width : 0
    columns: beside ? 2 : 1
    columnSpacing: 8
    // The flat look's cards stand 8 px apart.
    rowSpacing: Kit.glass ? 16 : 8
    // The flat look's name rows; the game's own name comes last, after the skin chooser.
    readonly property var flatNames: Kit.glass ? [] : (facts.names || [])
    readonly property int ownName: {
        const at = flatNames.findIndex((row) => (row.buttons || []).some((b) => b.id === "game-name-new"));
        return at < 0 ? flatNames.length : at;
    }

    // The flat look leads with the saved accounts, each a card of its own,
    // then the Microsoft account card; the glass look puts the card, the
    // accounts inside, after the names.
    NameRows {
        visible: !Kit.glass && (part.facts.accounts || []).length > 0
        width: part.width
        prefix: "microsoft-account-"
        faces: true
        model: Kit.glass ? [] : (part.facts.accounts || [])
    }
    Loader {
        active: !Kit.glass
        visible: active
        sourceComponent: accountCard
    }

    // The names, beside the card from 1280 px in the glass look.
    AccountNames {
        id: names
        section: part
    }

    Loader {
        active: Kit.glass
        visible: active
        sourceComponent: accountCard
    }
    Component {
        id: accountCard
        AccountCard { section: part }
    }
}
