#include <algorithm>

#include "content/enabled_mods.hpp"
#include "content/folder_lock.hpp"
#include "content/home_packs.hpp"
#include "github_mods/install.hpp"
#include "i18n/i18n.hpp"
#include "import/port_texts.hpp"
#include "page_handlers/page_handlers.hpp"
#include "platform/trash.hpp"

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

void remove_port(PageState& s, PageOperations& ops, const Removal& removal, const std::string& name) {
    if (!s.armed_pack.is(name)) {
        s.armed_pack.arm(name);
        ops.redraw();
        return;
    }
    s.armed_pack.clear();
    const auto it = std::ranges::find(s.ports, name, &ports::Port::name);
    if (it == s.ports.end()) {
        ops.redraw();
        return;
    }
    if (auto removed = removal(it->dir); !removed) {
        s.packs_error = removed.error().message();
    } else {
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
        s.lists_loaded.reset();
    }
    ops.redraw();
}

Removal port_files(const Folders& folders) {
    return [game = folders.game_home](const std::filesystem::path& dir) { return imports::remove_modpack(game, dir); };
}
Removal pack_files(const Folders& folders) {
    return [game = folders.game_home](const std::filesystem::path& dir) { return content::remove_home_pack(game, dir); };
}

}  // namespace

void remove_imported_pack(PageState& s, PageOperations& ops, const Folders& folders, const std::string& name) {
    remove_port(s, ops, port_files(folders), name);
}

void remove_installed_pack(PageState& s, PageOperations& ops, const Folders& folders,
                           const installed::InstalledPack& pack) {
    remove_pack(s, ops, pack_files(folders), pack);
}

void remove_imported_pack(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const std::string& name) {
    remove_port(s, ops, back_end.remove_port ? back_end.remove_port : port_files(back_end.folders), name);
}

void remove_installed_pack(PageState& s, PageOperations& ops, const PageBackEnd& back_end,
                           const installed::InstalledPack& pack) {
    remove_pack(s, ops, back_end.remove_home_pack ? back_end.remove_home_pack : pack_files(back_end.folders), pack);
}

void play(PageState& s, PageOperations& ops, const PageBackEnd& back_end, const PlayRequest& request) {
    s.play_message.reset();
    if (back_end.play)
        if (auto started = back_end.play(request); !started) s.play_message = started.error().message();
    ops.redraw();
}

namespace {

void read_mods_again(NativeMods& n) {
    n.loaded = false;
    n.measured_rows.clear();
}

std::string_view busy_text() { return i18n::translate("Wait for the current operation to finish."); }

// The row's path comes from files in the folder; one that is absolute or climbs out of it
// must never name what gets removed.
std::optional<std::filesystem::path> inside(const std::filesystem::path& folder, std::string_view file) {
    const std::filesystem::path relative(file);
    if (file.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return folder / relative;
}

base::Result<void> remove_native_file(const std::filesystem::path& folder, const NativeRow& row) {
    const auto path = inside(folder, row.file);
    if (!path) return base::fail(fmt::format("{} is not inside the mod folder.", row.file));
    return platform::move_to_trash(*path);
}

}  // namespace

void switch_native_mod(PageState& s, PageOperations& ops, const NativeRow& row) {
    auto lock = content::FolderLock::try_acquire(s.native.target);
    if (!lock) {
        s.native.status = Status{std::string(busy_text()), StatusKind::Error};
        ops.redraw();
        return;
    }
    if (auto done = content::set_mod_enabled(s.native.target, row.id, !row.enabled); !done)
        s.native.status = Status{done.error().message(), StatusKind::Error};
    else
        s.native.status.reset();
    read_mods_again(s.native);
    ops.redraw();
}

void remove_native_mod(PageState& s, PageOperations& ops, const NativeRow& row) {
    if (!s.native.armed.is(row.file)) {
        s.native.armed.arm(row.file);
        ops.redraw();
        return;
    }
    // Held for the removal, as the switch is: an install or switch in flight owns the folder.
    auto lock = content::FolderLock::try_acquire(s.native.target);
    if (!lock) {
        s.native.status = Status{std::string(busy_text()), StatusKind::Error};
        ops.redraw();
        return;
    }
    base::Result<void> removed = {};
    if (row.from_github) {
        auto gone = github_mods::remove_github_native_mod(s.native.target, row.id);
        if (!gone) removed = base::fail(gone.error());
    } else {
        removed = remove_native_file(s.native.target, row);
    }
    if (removed)
        s.native.status = Status{i18n::translate_with("Removed {name}.", {{"name", row.id}}), StatusKind::Info};
    else
        s.native.status = Status{removed.error().message(), StatusKind::Error};
    s.native.armed.clear();
    read_mods_again(s.native);
    ops.redraw();
}

}  // namespace page_handlers
