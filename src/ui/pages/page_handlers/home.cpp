#include <algorithm>

#include "page_handlers/page_handlers.hpp"
#include "instances/edit.hpp"
#include "server_list/server_list.hpp"

namespace page_handlers {

void import_modpack(PageOperations& ops) {
    ops.close_new_instance_dialog();
    ops.open_mods_page(std::nullopt);
    ops.redraw();
}

void see_all_screenshots(PageState& s, PageOperations& ops) {
    s.home_tab = SCREENSHOTS_TAB;
    ops.redraw();
}

void find_mods(PageOperations& ops) {
    ops.switch_page(Page::Mods);
    ops.redraw();
}

void arm_server_removal(PageState& s, PageOperations& ops, std::size_t index) {
    if (index < s.servers.shown.size()) {
        const auto& shown = s.servers.shown[index];
        s.servers.armed.arm({index, shown.name, shown.ip});
    }
    ops.redraw();
}

namespace {

// The entry the player armed, if it is still in the list: at its place, else wherever it went.
std::optional<std::size_t> still_armed(const server_list::Entries& entries, const ArmedServer& armed) {
    const auto shown = server_list::read_server_entries(entries);
    const auto same = [&](const server_list::ServerListEntry& e) {
        return e.name == armed.name && e.ip == armed.address;
    };
    if (armed.index < shown.size() && same(shown[armed.index])) return armed.index;
    if (auto it = std::ranges::find_if(shown, same); it != shown.end())
        return static_cast<std::size_t>(it - shown.begin());
    return std::nullopt;
}

base::Result<void> remove_armed(const std::filesystem::path& folder, const ArmedServer& armed) {
    return server_list::change_server_list(folder, [&](server_list::Entries& entries) -> base::Result<bool> {
        const auto at = still_armed(entries, armed);
        if (!at) return false;  // gone or changed meanwhile: the list is read again below
        TORVANE_TRY(server_list::remove_server_from_list(entries, *at));
        return true;
    });
}

}  // namespace

void confirm_server_removal(PageState& s, PageOperations& ops) {
    if (!s.servers.folder || !s.servers.armed.key) {
        ops.redraw();
        return;
    }
    auto removed = remove_armed(*s.servers.folder, *s.servers.armed.key);
    s.servers.error = removed ? std::string() : removed.error().message();
    s.servers.armed.clear();
    s.servers.loaded = false;
    ops.redraw();
}

void keep_server(PageState& s, PageOperations& ops) {
    s.servers.armed.clear();
    ops.redraw();
}

void toggle_add_server(PageState& s, PageOperations& ops) {
    s.servers.form_open = !s.servers.form_open;
    s.servers.error.clear();
    if (s.servers.form_open) ops.focus_text_field(SERVER_ADDRESS_FIELD);
    ops.redraw();
}

void keep_screenshot(PageState& s, PageOperations& ops) {
    s.screenshot_question = false;
    ops.redraw();
}

void edit_name_skin(PageOperations& ops, std::string name) {
    ops.toggle_name_skin_editor(std::move(name));
    ops.redraw();
}

void new_game_name(PageState& s, PageOperations& ops, const instances::Roots& roots) {
    auto name = instances::assign_offline_player_name(roots);
    if (name) s.offline_name = std::move(*name);
    else s.accounts_notice = name.error().message();
    ops.redraw();
}

std::string partner_link() { return "https://" + std::string(PARTNER_HOST) + "/ref/torvane"; }

void open_partner(PageOperations& ops) { ops.open_url(partner_link()); }

}  // namespace page_handlers
