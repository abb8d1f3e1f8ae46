#include "instances/list.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "i18n/i18n.hpp"
#include "installed/packs.hpp"
#include "instances/names.hpp"
#include "platform/path_steps.hpp"
#include "platform/staging.hpp"
#include "ports/folders.hpp"

namespace instances {
namespace {

namespace fs = std::filesystem;

struct Folders {
    std::vector<std::string> names;
    bool complete = false;  // the folder was there and every entry was read
    bool staging = false;   // a new instance's staging folder was among them
};

Folders instance_folders(const fs::path& game_home) {
    Folders out;
    const fs::path root = game_home / "instances";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    fs::directory_iterator it(root, ec), end;
    if (ec) return out;
    bool complete = true;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (platform::is_staging_name(name)) out.staging = true;
        // The listing's own entry type names a plain folder without a stat;
        // anything else is looked at again, through its link.
        std::error_code type_ec;
        bool folder = it->is_directory(type_ec);
        if (!folder) {
            auto info = platform::followed_entry_info(it->path());  // a link to a folder counts
            if (!info) {
                complete = false;  // the listing cannot say what this entry is
                continue;
            }
            // A dangling link is kind Missing: no folder.
            folder = info->kind == platform::EntryKind::Folder;
        }
        // A new instance being filled (or one a killed run left) is no instance yet.
        if (folder && base::is_utf8(name) && !platform::is_staging_name(name)) out.names.push_back(std::move(name));
    }
    if (ec) complete = false;
    std::sort(out.names.begin(), out.names.end());
    out.complete = complete;
    return out;
}

bool never_pruned(const std::string& id) { return id == home_id || id.find(':') != std::string::npos; }

// The ids of stale folder records.
std::vector<std::string> stale(const Records& records, const Folders& folders) {
    std::vector<std::string> out;
    if (!folders.complete) return out;
    for (const auto& [id, meta] : records)
        if (!never_pruned(id) && !std::binary_search(folders.names.begin(), folders.names.end(), id))
            out.push_back(id);
    return out;
}

ListedInstance entry(std::string id, std::string name, fs::path path, InstanceKind kind, fs::path folder) {
    ListedInstance l;
    l.id = std::move(id);
    l.name = std::move(name);
    l.path = std::move(path);
    l.kind = kind;
    l.folder = std::move(folder);
    return l;
}

std::vector<ListedInstance> build(const Roots& roots, const Records& records, const Folders& folders) {
    // Read before the list is sized, so it is made once at its full length.
    auto port_packs = ports::read_port_packs_in(ports::ports_dir(roots.game_home));
    auto home_packs = installed::list_installed_packs(roots.game_home);
    std::vector<ListedInstance> list;
    list.reserve(1 + folders.names.size() + port_packs.size() + home_packs.size());
    list.push_back(entry(std::string(home_id), std::string(home_name), roots.game_home, InstanceKind::Home,
                         roots.game_home));
    const fs::path instances_root = roots.game_home / "instances";
    for (const auto& name : folders.names) {
        fs::path dir = instances_root / name;
        fs::path folder = dir;
        list.push_back(entry(name, name, std::move(dir), InstanceKind::Folder, std::move(folder)));
    }
    for (auto& port : port_packs)
        list.push_back(entry("port:" + port.name, port.display_name(), port.dir, InstanceKind::Port,
                             ports::port_home_dir(port.dir)));
    // Installed registry modpacks play in their own `home` folder.
    for (auto& pack : home_packs)
        list.push_back(entry("pack:" + pack.record.id, pack.record.name, pack.folder, InstanceKind::Pack,
                             pack.folder / "home"));
    for (auto& l : list) {
        auto found = records.find(l.id);
        if (found == records.end()) continue;
        const Meta& m = found->second;
        if (m.name) l.name = *m.name;
        l.icon = m.icon;
        l.group = m.group;
        l.version = m.version;
        l.launch = m.launch;
        l.java = m.java;
        l.played_secs = m.played_secs;
        l.last_played = m.last_played;
    }
    struct Key {
        bool grouped;
        std::string group;
        std::string_view name;
    };
    // The keys are sorted with the place of their entry, so each entry moves
    // once; the names keep the lists' case-blind order.
    std::vector<std::pair<Key, std::size_t>> keyed;
    keyed.reserve(list.size());
    for (std::size_t i = 1; i < list.size(); ++i)
        keyed.emplace_back(Key{list[i].group.has_value(), list[i].group.value_or(""), list[i].name}, i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const Key& x = a.first;
        const Key& y = b.first;
        if (std::tie(x.grouped, x.group) != std::tie(y.grouped, y.group))
            return std::tie(x.grouped, x.group) < std::tie(y.grouped, y.group);
        return lowercase_less(x.name, y.name);
    });
    // Entries are large: they are put in place along the cycles of the order
    // instead of into a second list.
    std::vector<std::size_t> from(list.size());
    from[0] = 0;
    for (std::size_t j = 0; j < keyed.size(); ++j) from[j + 1] = keyed[j].second;
    std::vector<bool> placed(list.size());
    for (std::size_t start = 0; start < list.size(); ++start) {
        if (placed[start] || from[start] == start) continue;
        ListedInstance held = std::move(list[start]);
        std::size_t at = start;
        while (from[at] != start) {
            list[at] = std::move(list[from[at]]);
            placed[at] = true;
            at = from[at];
        }
        list[at] = std::move(held);
        placed[at] = true;
    }
    return list;
}

}  // namespace

std::string_view kind_word(InstanceKind kind) {
    static constexpr std::string_view words[] = {"default", "own", "port", "pack"};
    return words[static_cast<std::size_t>(kind)];
}

std::vector<ListedInstance> list_with(const Roots& roots, const Records& records) {
    return build(roots, records, instance_folders(roots.game_home));
}

Listing list_instances(const Roots& roots) {
    Folders folders = instance_folders(roots.game_home);
    // Staging folders a killed run left go; the listing above already leaves them out.
    if (folders.staging) platform::sweep_staging_folders(roots.game_home / "instances");
    Records records = read_instances_file(roots.launcher_home);
    Listing listing;
    if (!stale(records, folders).empty()) {
        // Pruned under the lock from a fresh read, so a record another process
        // just wrote for its new folder is not lost.
        auto saved = update_instances_file(
            roots.launcher_home,
            [&](Records& now) -> base::Result<bool> {
                Folders fresh = instance_folders(roots.game_home);
                listing.pruned = stale(now, fresh);
                for (const auto& id : listing.pruned) now.erase(id);
                records = now;
                folders = std::move(fresh);
                return !listing.pruned.empty();
            },
            roots.wait);
        if (!saved) listing.not_saved = saved.error();
    }
    listing.instances = build(roots, records, folders);
    return listing;
}

std::vector<ListedInstance> reported(Listing listing) {
    if (listing.not_saved)
        std::fputs(fmt::format("Torvane: instances.json is not saved: {}\n", listing.not_saved->message()).c_str(),
                   stderr);
    return std::move(listing.instances);
}

const ListedInstance* named(const std::vector<ListedInstance>& list, std::string_view name) {
    const std::string_view text = base::unicode::trim(name);
    for (const auto& l : list)
        if (base::ascii_iequal(l.name, text)) return &l;
    return nullptr;
}

base::Result<ListedInstance> find_instance(const std::vector<ListedInstance>& list, std::string_view asked) {
    std::string_view text = base::unicode::trim(asked);
    for (const auto& l : list)
        if (l.id == text) return l;
    if (const auto* l = named(list, text)) return *l;
    for (const auto& l : list) {
        auto colon = l.id.find(':');
        std::string_view tail = colon == std::string::npos ? std::string_view(l.id) : std::string_view(l.id).substr(colon + 1);
        if (tail == text) return l;
    }
    return base::fail(
        fmt::format("No instance {}: torvane-launcher instance list shows them", base::lossy_text(text)));
}

base::Error name_taken_error(std::string_view name) {
    return base::Error(base::ErrorKind::NameTaken,
                       i18n::translate_with("There is already an instance called {name}. Choose another name.",
                                            {{"name", name}}));
}

std::string name_taken_error_with_hint(std::string_view name) {
    return name_taken_error(name).message() + " (`--as NAME`)";
}

}  // namespace instances

namespace instances {

std::string format_play_time(std::uint64_t seconds) {
    const std::uint64_t minutes = seconds / 60, hours = minutes / 60;
    if (minutes == 0) return std::string(i18n::translate("under a minute"));
    if (hours == 0) return fmt::format("{} min", minutes);
    if (hours >= 100) return fmt::format("{} h", hours);
    return fmt::format("{} h {:02} min", hours, minutes % 60);
}

}  // namespace instances
