#include "instances/manage.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "instances/copy.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/trash.hpp"
#include "ports/folders.hpp"
#include "settings/settings.hpp"

namespace instances {
namespace {

namespace fs = std::filesystem;

bool is_file(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// Claims the first free folder name: mkdir fails when anything is there.
base::Result<std::string> claim_folder(const fs::path& root, const std::string& base) {
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) return base::fail(fmt::format("Could not make {}: {}", base::display(root / base),
                                              base::system_text(ec.value())));
    for (unsigned n = 1;; ++n) {
        std::string candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
        if (candidate == home_id) continue;
        fs::path dir = root / candidate;
        auto made = platform::make_folder(dir, 0777);
        if (made) return candidate;
        if (made.error().os_code() != EEXIST)
            return base::fail(fmt::format("Could not make {}: {}", base::display(dir),
                                              base::system_text(made.error().os_code())));
    }
}

base::Result<void> copy_data_folder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::directory_iterator it(from, ec), end;
    if (ec) return base::fail(base::file_error(from, ec.value()));
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (std::find(std::begin(copy_skipped), std::end(copy_skipped), name) != std::end(copy_skipped)) continue;
        TORVANE_TRY_ASSIGN(auto info, platform::entry_info(it->path()));
        if (info.kind == platform::EntryKind::Folder)
            TORVANE_TRY(copy_folder(it->path(), to / name));
        else
            TORVANE_TRY(copy_entry(it->path(), to / name));
    }
    if (ec) return base::fail(base::file_error(from, ec.value()));
    return {};
}

}  // namespace

ListedInstance selected_instance(const Roots& roots) {
    auto list = list_instances(roots);
    auto chosen = settings::load_settings_from(roots.launcher_home).instance;
    if (chosen)
        for (const auto& l : list)
            if (l.id == *chosen) return l;
    return list.front();
}

base::Result<ListedInstance> select_instance(const Roots& roots, std::string_view asked) {
    TORVANE_TRY_ASSIGN(auto found, find_instance(list_instances(roots), asked));
    auto current = settings::load_settings_from(roots.launcher_home);
    current.instance = found.kind == InstanceKind::Home ? std::nullopt : std::optional<std::string>(found.id);
    TORVANE_TRY(settings::save_settings_to(roots.launcher_home, current));
    return found;
}

base::Result<ListedInstance> load_instance(const Roots& roots, std::string_view asked) {
    return find_instance(list_instances(roots), asked);
}

base::Result<void> copy_game_settings_files(const fs::path& game_home, const fs::path& folder) {
    for (auto name : game_settings_files)
        if (is_file(game_home / name)) TORVANE_TRY(copy_entry(game_home / name, folder / name));
    return {};
}

base::Result<ListedInstance> make_instance(const Roots& roots, std::string_view asked_name,
                                               const std::optional<ListedInstance>& source,
                                               const std::optional<std::string>& minecraft) {
    std::string name(base::unicode::trim(asked_name));
    if (name.empty()) return base::fail("An instance needs a name.");
    const fs::path root = roots.game_home / "instances";
    std::string id;
    {
        TORVANE_TRY_ASSIGN(auto lock, lock_instances_file(roots.launcher_home, roots.wait));
        Records records = lock.read();
        for (const auto& l : list_with(roots, records))
            if (base::ascii_iequal(l.name, name)) return base::fail(name_taken_error(name));
        if (source && (source->kind == InstanceKind::Port || source->kind == InstanceKind::Pack))
            return base::fail(
                fmt::format("{} plays its pack's mods: import the pack again for a second copy.", source->name));
        TORVANE_TRY_ASSIGN(id, claim_folder(root, ports::port_folder_name(name)));
        const fs::path dir = root / id;
        if (!source && !minecraft) {
            auto copied = copy_game_settings_files(roots.game_home, dir);
            if (!copied) {
                remove_tree(dir);
                return base::fail(
                    fmt::format("Could not make {}: {}", base::display(dir), copied.error().message()));
            }
        }
        Meta& meta = records[id];
        meta.name = name == id ? std::nullopt : std::optional<std::string>(name);
        meta.icon = source ? source->icon : std::nullopt;
        meta.group = source ? source->group : std::nullopt;
        meta.java = source ? source->java : std::nullopt;
        if (minecraft) {
            meta.java = JavaGame{};
            meta.java->minecraft = *minecraft;
        }
        TORVANE_TRY(lock.save(records));
    }
    if (source) {
        const fs::path dir = root / id;
        auto copied = copy_data_folder(source->folder, dir);
        if (!copied) {
            remove_tree(dir);
            (void)update_instances_file(
                roots.launcher_home, [&](Records& now) -> base::Result<bool> { return now.erase(id) > 0; },
                roots.wait);
            return base::fail(
                fmt::format("Could not make {}: {}", base::display(dir), copied.error().message()));
        }
    }
    return find_instance(list_instances(roots), id);
}

base::Result<ListedInstance> create_instance(const Roots& roots, std::string_view name,
                                                 const std::optional<std::string>& minecraft) {
    return make_instance(roots, name, std::nullopt, minecraft);
}

base::Result<ListedInstance> create_instance_from(const Roots& roots, std::string_view name,
                                                      const std::optional<std::string>& source) {
    std::optional<ListedInstance> from;
    if (source) TORVANE_TRY_ASSIGN(from, load_instance(roots, *source));
    return make_instance(roots, name, from, std::nullopt);
}

base::Result<Deleted> delete_instance(const Roots& roots, std::string_view asked) {
    TORVANE_TRY_ASSIGN(auto found, load_instance(roots, asked));
    if (found.kind == InstanceKind::Home)
        return base::fail(fmt::format("{} is the game's own folder: it can't be deleted.", found.name));
    auto trashed = platform::move_to_trash(found.path);
    if (!trashed)
        return base::fail(fmt::format("{} could not go to the Trash: {}", found.name, trashed.error().message()));
    TORVANE_TRY(update_instances_file(
        roots.launcher_home, [&](Records& now) -> base::Result<bool> { return now.erase(found.id) > 0; },
        roots.wait));
    Deleted out{found, std::nullopt};
    auto current = settings::load_settings_from(roots.launcher_home);
    if (current.instance && *current.instance == found.id) {
        current.instance.reset();
        auto saved = settings::save_settings_to(roots.launcher_home, current);
        if (!saved) out.settings_error = saved.error().message();
    }
    return out;
}

base::Result<ListedInstance> trash_instance(const Roots& roots, std::string_view asked) {
    TORVANE_TRY_ASSIGN(auto deleted, delete_instance(roots, asked));
    if (deleted.settings_error) return base::fail(*deleted.settings_error);
    return deleted.instance;
}

}  // namespace instances
