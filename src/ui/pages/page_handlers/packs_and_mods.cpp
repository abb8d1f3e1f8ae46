/*
 * Handles clicks on the modpacks page, game starts and native mod changes. Removals take two
 * clicks: the first arms an item, the second on the same item calls the back end. Failures end up
 * as text in the page state, and each handler finishes with a redraw that shows the outcome.
 */
#include <algorithm>

#include "i18n/i18n.hpp"
#include "page_handlers/page_handlers.hpp"

namespace page_handlers {

void open_pack(PageState& s, PageOperations& ops, const std::string& name) {
    s.selected_pack = name;
    s.clear_row_heights();
    ops.redraw();
}

void port_selected_pack(PageOperations& ops) {
    ops.port_modpack(std::nullopt);
    ops.redraw();
}

namespace {

using Removal = std::function<base::Result<void>(const std::filesystem::path&)>;

// Arming is by name and holds one pack: after a click on A and then on B, only B is armed, and A
// needs two clicks again.
void remove_port(PageState& s, PageOperations& ops, const Removal& removal, const std::string& name) {
    if (!s.armed_pack.is(name)) {
        s.armed_pack.arm(name);
        ops.redraw();
        return;
    }
    s.armed_pack.clear();
    // Looked up by name at the second click, since the list may have been read again since the
    // first; a pack that is gone is only disarmed.
    const auto it = std::ranges::find(s.ports, name, &ports::Port::name);
    if (it == s.ports.end()) {
        ops.redraw();
        return;
    }
    if (auto removed = removal(it->dir); !removed) {
        s.packs_error = removed.error().message();
    } else {
        // Erased only once the folder's removal succeeded, so a refused pack stays listed. The
        // selection moves to the first port left, or to none.
        s.ports.erase(it);
        s.selected_pack = s.ports.empty() ? std::nullopt : std::optional(s.ports.front().name);
        s.clear_row_heights();
    }
    ops.redraw();
}

void remove_pack(PageState& s, PageOperations& ops, const Removal& removal, const installed::InstalledPack& pack) {
    const auto& name = pack.record.name;
    if (!s.armed_pack.is(name)) {
        s.armed_pack.arm(name);
        ops.redraw();
        return;
    }
    s.armed_pack.clear();
    if (auto removed = removal(pack.folder); !removed) {
        s.packs_error = removed.error().message();
    } else {
        // Unlike a port, the pack is not erased from its list here; dropping the mark makes the
        // next reload read the lists again.
        s.lists_loaded.reset();
    }
    ops.redraw();
}

// Turns an empty service into one that fails with a message, so the removal code can call it
// unchecked and report it like other failures.
Removal or_refused(const Removal& removal) {
    if (removal) return removal;
    return [](const std::filesystem::path&) -> base::Result<void> {
        return base::fail("this launcher cannot remove packs from the window");
    };
}

}  // namespace

void remove_imported_pack(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const std::string& name) {
    remove_port(s, ops, or_refused(back_end.remove_port), name);
}

void remove_installed_pack(PageState& s, PageOperations& ops, const PageBackEnd& back_end,
                           const installed::InstalledPack& pack) {
    remove_pack(s, ops, or_refused(back_end.remove_home_pack), pack);
}

void play(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const PlayRequest& request) {
    // Cleared before the start, so a message left by an earlier failure does not outlast a start
    // that works.
    s.play_message.reset();
    if (back_end.play)
        if (auto started = back_end.play(request); !started) s.play_message = started.error().message();
    ops.redraw();
}

namespace {

// Drops the measured row heights too, as they belong to the list being replaced.
void read_mods_again(NativeMods& n) {
    n.loaded = false;
    n.measured_rows.clear();
}

base::Result<void> refused() { return base::fail("this launcher cannot change native mods from the window"); }

}  // namespace

// The program takes the folder's lock and refuses while an install or switch
// holds it; the list is read again whatever the outcome.
void switch_native_mod(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const NativeRow& row) {
    // The row's state is inverted: an enabled row asks for `on` = false.
    auto done = back_end.switch_native_mod ? back_end.switch_native_mod(s.native.target, row, !row.enabled) : refused();
    if (!done)
        s.native.status = Status{done.error().message(), StatusKind::Error};
    else
        s.native.status.reset();
    read_mods_again(s.native);
    ops.redraw();
}

void remove_native_mod(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const NativeRow& row) {
    if (!s.native.armed.is(row.file)) {
        s.native.armed.arm(row.file);
        ops.redraw();
        return;
    }
    auto removed = back_end.remove_native_mod ? back_end.remove_native_mod(s.native.target, row) : refused();
    if (removed)
        s.native.status = Status{i18n::translate_with("Removed {name}.", {{"name", row.id}}), StatusKind::Info};
    else
        s.native.status = Status{removed.error().message(), StatusKind::Error};
    // Disarmed after a failure as well, so another try takes two clicks again.
    s.native.armed.clear();
    read_mods_again(s.native);
    ops.redraw();
}

}  // namespace page_handlers
