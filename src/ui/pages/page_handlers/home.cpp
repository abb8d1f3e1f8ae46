/*
 * Handles the home page's clicks: the handlers change the page state or call the window's
 * operations, then ask for a redraw, apart from the partner link, which only opens an address.
 * Removing a server takes three steps: arming records the row, confirming hands that record to the
 * remover, and the answer has the list read again.
 */
#include <algorithm>

#include <fmt/format.h>

#include "page_handlers/page_handlers.hpp"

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
    // A click can carry the index of a row that has since gone. Nothing is armed then.
    if (index < s.servers.shown.size()) {
        const auto& shown = s.servers.shown[index];
        s.servers.armed.arm({index, shown.name, shown.ip});
    }
    ops.redraw();
}

namespace {

auto not_offered() { return base::fail("this launcher cannot change that from the window"); }

}  // namespace

void confirm_server_removal(PageState& s, PageOperations& ops, const ServerRemoval& remove) {
    if (s.servers.folder && s.servers.armed.key) {
        // Found again by what it was, so a server another program moved meanwhile is never the one removed.
        if (!remove) {
            s.servers.error = not_offered().error().message();
            s.servers.armed.clear();
        } else if (remove(*s.servers.folder, *s.servers.armed.key)) {
            // Only a remover that returns true closes the question. On false the question and any
            // earlier error stay as they were.
            s.servers.error.clear();
            s.servers.armed.clear();
        }
    }
    ops.redraw();
}

void server_removal_answered(PageState& s, PageOperations& ops, const std::filesystem::path& folder,
                             std::size_t index, const base::Result<bool>& removed) {
    // Another instance's list shown meanwhile is read afresh anyway.
    if (s.servers.folder == folder) {
        // A failure shows its message, true clears the error, and false means the server was not
        // found: index 2 reads "There is no server 3."
        s.servers.error = !removed ? removed.error().message()
                          : *removed ? std::string()
                                     : fmt::format("There is no server {}.", index + 1);
        s.servers.loaded = false;
    }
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

// Without a name maker the refusal takes the same path as a failed one, and the old name stays.
void new_game_name(PageState& s, PageOperations& ops, const PageBackEnd& back_end) {
    auto name = back_end.new_offline_name ? back_end.new_offline_name() : base::Result<std::string>(not_offered());
    if (name) s.offline_name = std::move(*name);
    else s.accounts_notice = name.error().message();
    ops.redraw();
}

std::string partner_link() { return "https://" + std::string(PARTNER_HOST) + "/ref/torvane"; }

void open_partner(PageOperations& ops) { ops.open_url(partner_link()); }

}  // namespace page_handlers
