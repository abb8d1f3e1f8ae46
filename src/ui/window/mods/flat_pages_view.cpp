#include "window/mods/flat_pages_view.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVariantList>

#include <algorithm>
#include <deque>
#include <map>

#include "desktop_seams/desktop_seams.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/mods/glass_mods.hpp"
#include "launcher_view/servers/glass_server_create.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/mods/native_panel.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/servers/glass_servers.hpp"
#include "launcher_view/servers/sharing.hpp"
#include "launcher_view/servers/sharing_panel.hpp"
#include "launcher_view/shared/sizes.hpp"
#include "type_scale/type_scale.hpp"
#include "page_handlers/page_handlers.hpp"
#include "page_handlers/page_state.hpp"
#include "shell_messages/account_calls.hpp"
#include "qt_kit/flat_mods_rows.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {
namespace {

std::string_view loader_name(shared_enums::LoaderKind kind) {
    switch (kind) {
    case shared_enums::LoaderKind::Fabric: return "fabric";
    case shared_enums::LoaderKind::Quilt: return "quilt";
    case shared_enums::LoaderKind::Forge: return "forge";
    case shared_enums::LoaderKind::Neoforge: return "neoforge";
    }
    return "fabric";
}

}  // namespace

launcher_view::ModsTarget FlatPagesView::mods_target() const {
    launcher_view::ModsTarget target;
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return target;
    // The instance the side list highlights and Home shows.
    const auto* chosen = selected_instance(*live);
    if (!chosen) return target;
    // The game's own instance is the one the jobs take when none is named.
    if (chosen->kind != instances::InstanceKind::Home) target.instance = chosen->id;
    target.name = chosen->name;
    if (chosen->java) {
        target.java_minecraft = chosen->java->minecraft;
        if (chosen->java->loader) target.java_loader = std::string(loader_name(chosen->java->loader->kind));
    }
    return target;
}

FlatPagesView::FlatPagesView(QObject* parent)
    : QObject(parent),
      glass_mods_rows_(new GlassModsRows(this)),
      glass_rows_(new qt_kit::ShownRows(this)),
      rows_(new qt_kit::FlatModsRowModel(this)) {
    // Every value is made anew at its next reading after a change.
    connect(this, &FlatPagesView::changed, this, [this] {
        mods_made_ = false;
        glass_made_ = false;
        packs_made_ = false;
        installed_made_ = false;
        tabs_made_ = false;
        // QML hears a signal before the slots connected to it, so the Mods
        // and Servers pages' values are told here, once they are to be made
        // again: one read between two changes would otherwise be told at the
        // second.
        emit modsChanged();
        emit glassModsChanged();
        emit packsChanged();
        emit installedChanged();
        emit serversChanged();
        emit createOpenChanged();
        emit serverTabsChanged();
        sync_console();
        sync_glass_servers();
    });
}

void FlatPagesView::openLink(const QString& url) {
    // Addresses come from the content sources: only secure web pages are opened.
    const QUrl link(url, QUrl::StrictMode);
    if (!link.isValid() || link.scheme() != "https" || link.host().isEmpty()) return;
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    if (auto opened = shell_messages::call(live->shell_hooks.call,
                                           shell_messages::OpenWebLink{link.toString(QUrl::FullyEncoded).toStdString()});
        !opened)
        live->toasts->show(opened.error().message());
}

QVariantMap FlatPagesView::typeStyle(const QString& style, const QString& text) const {
    namespace type = type_scale;
    static constexpr const type_scale::TypeStyle* styles[] = {&type::caption, &type::micro,   &type::label,
                                                                 &type::ui,      &type::heading, &type::title,
                                                                 &type::display};
    const std::string name = style.toStdString();
    for (const auto* s : styles) {
        if (s->name != name) continue;
        const auto block = type_scale::apply_type_style(*s, text.toStdString());
        QVariantMap map{{"text", text}, {"size", block.size}, {"lineHeight", block.line_height}};
        if (block.family)
            map.insert("family", QString::fromUtf8(block.family->data(), static_cast<qsizetype>(block.family->size())));
        if (block.weight) map.insert("weight", static_cast<int>(*block.weight));
        return map;
    }
    return {};
}

void FlatPagesView::refresh() {
    auto live = launcher_.lock();
    if (live) launcher_view::settle_github_card(live->shell);
    // The GitHub answers shown anywhere are those of the instance the pages work in.
    if (live && live->page_back_end) launcher_view::settle_github_updates(live->shell, mods_target().instance);
    if (live) live->shell.mods.glass = live->palette.glass;
    if (live && live->shell.page == launcher_view::Page::Mods) {
        launcher_view::open_mods_page(live->shell, live->shell_hooks, mods_target());
        if (live->shell.mods.content_kind == 1) live->reload_lists();
        if (live->shell.mods.content_kind == 2) read_native_facts();
        // A data pack goes into a world of the target in both looks.
        read_worlds();
        // Both looks' rows lead with the project's icon.
        launcher_view::request_row_icons(live->shell, live->shell_hooks);
        // The project's badge and the gallery pictures shown (once each).
        launcher_view::ask_project_pictures(live->shell, live->shell_hooks);
        read_installed();
    }
    // The home page's Mods tab holds the same panel.
    if (live && live->shell.page == launcher_view::Page::Home && live->shell.home_tab == launcher_view::HomeTab::Mods)
        read_native_facts();
    if (live && hosted) {
        const auto listed = hosted();
        launcher_view::list_servers(live->shell, listed);
        // A side list row names the server the page shows.
        const auto& shown = live->shell.shown_server;
        if (shown && (!live->shell.servers.open || live->shell.servers.open->folder != *shown))
            for (const auto& server : listed)
                if (server.folder == *shown) {
                    launcher_view::open_listed_server(live->shell, server);
                    launcher_view::read_server_details(live->shell, live->shell_hooks);
                }
    }
    // Before the list's first reading there is nothing to settle: its first showing waits for it.
    if (live && hosted && live->shell.servers.hosted &&
        launcher_view::settle_servers_page(live->shell, hosted(), live->palette.glass))
        launcher_view::read_server_details(live->shell, live->shell_hooks);
    // The glass page always shows a server while there is one.
    if (live && hosted && live->palette.glass && live->shell.page == launcher_view::Page::Servers &&
        launcher_view::settle_glass_servers(live->shell, hosted()))
        launcher_view::read_server_details(live->shell, live->shell_hooks);
    if (live) {
        launcher_view::settle_create_dialog(live->shell);
        launcher_view::settle_server_page(live->shell);
        // The rules the sharing panel shows are about the open server's port.
        const auto tab = live->shell.server_page.tab;
        const auto shared_on = live->palette.glass ? launcher_view::ServerTab::Players : launcher_view::ServerTab::Overview;
        if (live->shell.servers.open && tab == shared_on)
            launcher_view::share_open_server(live->shell, live->shell_hooks, launcher_view::server_game_port(live->shell));
    }
    emit changed();
}
}  // namespace window
