// Copying the groups of the asset index into a data folder, and the entries
// that prepare one group on its own.
#include <cstdint>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "platform/walk.hpp"
#include "torvane-prepare/asset_index.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/text.hpp"
#include "torvane-prepare/run_lock.hpp"
#include "torvane-prepare/staged_copy.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

bool is_hex_digest(std::string_view hash) {
    if (hash.size() != 40) return false;
    for (char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Objects are stored and compared under the lower-case digest: that is how the
// launchers name them and how the copy's digest is written.
std::string lower(std::string_view hash) {
    std::string out(hash);
    for (char& c : out)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct Selected {
    const std::string* key;
    const pyjson::Value* value;
};

struct Planned {
    fs::path source, destination;
    std::string digest;
    bool in_place;  // already checked in this run
};

// The group's keys in index order (the index's keys are unique).
std::vector<Selected> select(const AssetIndex& index, const AssetGroup& group) {
    std::vector<Selected> selected;
    for (const auto& entry : index.objects().entries())
        if (group.selects(entry.key)) selected.push_back({&entry.key, &entry.value});
    return selected;
}

bool is_required(const AssetGroup& group, std::string_view key) {
    for (std::string_view required : group.required)
        if (key == required) return true;
    return false;
}

// One flush of the data folder's file system: the staged bytes before any
// rename, then the renames themselves.
base::Result<void> flush_file_system(const fs::path& folder) {
    TORVANE_TRY_ASSIGN(auto opened, platform::Folder::open(folder, true));
    return opened.sync_file_system();
}

}  // namespace

base::Result<fs::path> copy_asset_group(AssetIndex& index, const AssetGroup& group, const Log& log) {
    const auto selected = select(index, group);
    for (std::string_view required : group.required) {
        bool listed = false;
        for (const auto& entry : selected) listed = listed || *entry.key == required;
        if (!listed) return base::fail(fmt::format("{} is missing from the asset index", required));
    }

    // Entries are judged one by one in index order: an entry the index
    // describes badly ends the group, unless an earlier entry's object
    // already failed to stage, which is then the one reported.
    std::vector<Planned> planned;
    planned.reserve(selected.size());
    std::uint64_t total = 0;
    std::optional<base::Error> unfit;
    auto plan = [&](const std::string& key, const pyjson::Value& value) -> base::Result<void> {
        const pyjson::Value* hash_value = value.as_object() ? value.get("hash") : nullptr;
        const std::string* hash = hash_value ? hash_value->as_str() : nullptr;
        if (!hash) return base::fail(fmt::format("{} has no hash in the asset index", key));
        const pyjson::Value* size_value = value.get("size");
        const auto size = size_value ? size_value->as_i64() : std::nullopt;
        if (!size || *size < 0) return base::fail(fmt::format("{} has no size in the asset index", key));
        const auto relative = safe_relative_path(key);
        if (!relative || component_texts(*relative).empty())
            return base::fail(fmt::format("Unsafe asset name {} in the asset index", in_quotes(key)));
        if (!is_hex_digest(*hash)) return base::fail(fmt::format("Bad asset hash {} in the asset index", in_quotes(*hash)));

        std::string digest = lower(*hash);
        fs::path source = index.assets() / "objects" / digest.substr(0, 2) / digest;
        fs::path destination = index.data() / "assets" / *relative;
        const bool in_place = index.verified(destination);
        planned.push_back({std::move(source), std::move(destination), std::move(digest), in_place});
        total += static_cast<std::uint64_t>(*size);
        return {};
    };
    for (const auto& [key, value] : selected) {
        if (auto fit = plan(*key, *value); !fit) {
            unfit = std::move(fit).error();
            break;
        }
    }

    // Hashing thousands of sounds is the slow part: the objects before the
    // first unfit entry are staged on the job pool, and the first failure in
    // index order is the one reported.
    TORVANE_TRY_ASSIGN(auto staged, pool::map(planned, [](const Planned& p) -> base::Result<StagedCopy> {
        auto copy = stage_copy(p.source, p.destination, p.digest, "sha1", p.in_place, Flush::by_caller);
        if (copy) return copy;
        if (!regular_file(p.source))
            return base::fail(fmt::format("Missing asset object {}. Play the pinned version once in your launcher.",
                                          base::display(p.source)));
        if (is_digest_mismatch(copy.error()))
            return base::fail(fmt::format("Corrupt asset object {}; let the launcher repair it: {}",
                                          base::display(p.source), copy.error().message()));
        return copy;
    }));
    if (unfit) return base::fail(std::move(*unfit));
    bool copied = false;
    for (const auto& copy : staged) copied = copied || copy.temporary().has_value();

    // The files that tell a group present go in last, so a copy cut short
    // between two renames leaves the group missing and the next one finishes it.
    if (copied) TORVANE_TRY(flush_file_system(index.data()));
    for (bool tells_presence : {false, true}) {
        for (std::size_t i = 0; i < staged.size(); ++i) {
            if (is_required(group, *selected[i].key) != tells_presence) continue;
            TORVANE_TRY_ASSIGN(auto destination, std::move(staged[i]).commit());
            index.mark_verified(destination);
        }
    }
    if (copied) TORVANE_TRY(flush_file_system(index.data()));
    if (log)
        log(fmt::format("{} assets ready: {} files, {:.1f} MB", group.label, selected.size(),
                        static_cast<double>(total) / 1'000'000.0));
    return index.data();
}

base::Result<fs::path> prepare_asset_group(std::string_view name, const fs::path& root,
                                               const std::optional<fs::path>& data,
                                               const std::optional<fs::path>& minecraft_dir, const VanillaPaths& paths,
                                               const Log& log) {
    const AssetGroup* group = find_asset_group(name);
    if (!group) return base::fail(fmt::format("no assets called {}", name));
    TORVANE_TRY_ASSIGN(auto index, load_asset_index(root, data, minecraft_dir, paths, log));
    TORVANE_TRY_ASSIGN(const auto lock, lock_folder(index.data(), log));
    return copy_asset_group(index, *group, log);
}

base::Result<fs::path> prepare_sounds(const fs::path& root, const std::optional<fs::path>& minecraft_dir, const Log& log) {
    return prepare_asset_group("sounds", root, std::nullopt, minecraft_dir, VanillaPaths{}, log);
}
base::Result<fs::path> prepare_panorama(const fs::path& root, const std::optional<fs::path>& minecraft_dir, const Log& log) {
    return prepare_asset_group("panorama", root, std::nullopt, minecraft_dir, VanillaPaths{}, log);
}
base::Result<fs::path> prepare_fonts(const fs::path& root, const std::optional<fs::path>& minecraft_dir, const Log& log) {
    return prepare_asset_group("fonts", root, std::nullopt, minecraft_dir, VanillaPaths{}, log);
}
base::Result<fs::path> prepare_packs(const fs::path& root, const std::optional<fs::path>& minecraft_dir, const Log& log) {
    return prepare_asset_group("packs", root, std::nullopt, minecraft_dir, VanillaPaths{}, log);
}
base::Result<fs::path> prepare_languages(const fs::path& root, const std::optional<fs::path>& minecraft_dir, const Log& log) {
    return prepare_asset_group("languages", root, std::nullopt, minecraft_dir, VanillaPaths{}, log);
}

void import_client_groups(base::Result<AssetIndex>& index, const Log& log) {
    for (std::string_view name : {"panorama", "fonts", "packs", "languages"}) {
        const AssetGroup& group = *find_asset_group(name);
        std::optional<std::string> reason;
        if (!index) {
            reason = index.error().message();
        } else if (auto copied = copy_asset_group(*index, group, log); !copied) {
            reason = copied.error().message();
        }
        if (reason && log)
            log(fmt::format("{} not imported: {}; run torvane-prepare {} later", group.title, *reason, group.name));
    }
}

}  // namespace torvane_prepare
