// The window's pages, by the loader that shows them (shell/Frame.qml makes
// one loader for each entry): its name, the shell's pages it shows with
// each one's file, and the look it draws them in (none: both). The flat look
// draws Mods and Servers itself, each in a loader of its own (a page switched
// to is made while the one before stays drawn), which also shows beside a
// test's own page; the glass Settings page stops 14 px above the window's
// bottom; Home places its own sides and top. A new page joins this table.
import QtQuick

QtObject {
    readonly property var loaders: [
        { name: "flat-mods-page", look: "flat", withTestPage: true, pages: { "Mods": "../mods/FlatMods.qml" } },
        { name: "flat-page", look: "flat", withTestPage: true, pages: { "Servers": "../servers/FlatServers.qml" } },
        { name: "glass-mods-loader", look: "glass", pages: { "Mods": "../mods/GlassMods.qml" } },
        { name: "servers-page-loader", look: "glass", pages: { "Servers": "../servers/Servers.qml" } },
        { name: "versions-page-loader", pages: { "Versions": "../versions/Versions.qml" } },
        { name: "settings-page-loader", glassBottom: 14, pages: { "Settings": "../settings/Settings.qml" } },
        { name: "wardrobe-page-loader", pages: { "Wardrobe": "../wardrobe/Wardrobe.qml" } },
        { name: "shop-page-loader", pages: { "Shop": "../shop/Shop.qml" } },
        { name: "home-page", ownPlace: true, pages: { "Home": "../home/Home.qml" } }
    ]

    // Whether an entry shows the shell's page `page`, in either look.
    function hasPage(page) {
        return loaders.some((entry) => entry.pages[page] !== undefined);
    }
}
