// The client resources that come from Mojang's asset store on the player's
// computer rather than the client jar: the sounds, languages, Unifont glyphs,
// title panorama and built-in packs. The vanilla launcher keeps them as
// objects named by their SHA-1, listed by the version's asset index; they
// are copied by name into a data folder's "assets/", each checked against
// its SHA-1, and never downloaded.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/artifacts.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace torvane_prepare {

struct AssetGroup {
    std::string_view name;   // "sounds", "panorama", "fonts", "packs", "languages"
    std::string_view label;  // in the summary line: "Sound", ...
    std::string_view title;  // in a failed import's line: "Title panorama", ... (sounds have none)
    bool (*selects)(std::string_view key);
    std::vector<std::string_view> required;
};

// The five groups, in the order above.
const std::vector<AssetGroup>& asset_groups();
const AssetGroup* find_asset_group(std::string_view name);

// The asset index of one pinned version, for one run or entry call.
class AssetIndex {
public:
    AssetIndex(std::filesystem::path assets, std::filesystem::path data, pyjson::Object objects);
    // Moves keep the objects where they are; a copy would not, for the look-up's views.
    AssetIndex(AssetIndex&&) = default;
    AssetIndex& operator=(AssetIndex&&) = default;
    AssetIndex(const AssetIndex&) = delete;
    AssetIndex& operator=(const AssetIndex&) = delete;

    const std::filesystem::path& assets() const { return assets_; }  // holds indexes/ and objects/
    const std::filesystem::path& data() const { return data_; }      // files go to data/assets/{key}
    const pyjson::Object& objects() const { return objects_; }

    // Whether the jar entry (a name beginning "assets/") is already in the
    // data folder with the content the index pins; only the panorama, fonts,
    // languages and pack.mcmeta can be. A digest failure is returned.
    base::Result<bool> in_place(std::string_view jar_entry);

    // Destinations known to hold their pinned content in this run: neither
    // copied nor hashed again.
    bool verified(const std::filesystem::path& destination) const;
    void mark_verified(const std::filesystem::path& destination);

private:
    const pyjson::Value* object(std::string_view key);

    std::filesystem::path assets_;
    std::filesystem::path data_;
    pyjson::Object objects_;
    std::unordered_map<std::string_view, std::size_t> by_key_;  // built on the first look-up
    std::unordered_set<std::string> verified_;
};

// Finds, checks and reads the index the pinned version file names: the
// vanilla install's indexes/{id}.json, else the data folder's own copy
// "asset-index.json" (kept from an earlier run, since launchers remove old
// indexes). An index whose SHA-1 neither the version file nor the lock pins
// is used with a warning line: every object is still checked by its own.
// `data` defaults to <root>/.local/torvane-client/<Minecraft version>.
base::Result<AssetIndex> load_asset_index(const std::filesystem::path& root,
                                              const std::optional<std::filesystem::path>& data,
                                              const std::optional<std::filesystem::path>& minecraft_dir,
                                              const VanillaPaths& paths, const Log& log);

// Copies one group: every object staged and checked first, then all moved
// into place, so a group that fails before that replaces nothing. Ends with
// "{label} assets ready: {count} files, {size} MB". Returns the data folder.
base::Result<std::filesystem::path> copy_asset_group(AssetIndex& index, const AssetGroup& group, const Log& log);

// One group on its own, under the data folder's run lock ("no assets called {name}").
base::Result<std::filesystem::path> prepare_asset_group(std::string_view name, const std::filesystem::path& root,
                                                            const std::optional<std::filesystem::path>& data,
                                                            const std::optional<std::filesystem::path>& minecraft_dir,
                                                            const VanillaPaths& paths, const Log& log);
base::Result<std::filesystem::path> prepare_sounds(const std::filesystem::path& root,
                                                       const std::optional<std::filesystem::path>& minecraft_dir,
                                                       const Log& log);
base::Result<std::filesystem::path> prepare_panorama(const std::filesystem::path& root,
                                                         const std::optional<std::filesystem::path>& minecraft_dir,
                                                         const Log& log);
base::Result<std::filesystem::path> prepare_fonts(const std::filesystem::path& root,
                                                      const std::optional<std::filesystem::path>& minecraft_dir,
                                                      const Log& log);
base::Result<std::filesystem::path> prepare_packs(const std::filesystem::path& root,
                                                      const std::optional<std::filesystem::path>& minecraft_dir,
                                                      const Log& log);
base::Result<std::filesystem::path> prepare_languages(const std::filesystem::path& root,
                                                          const std::optional<std::filesystem::path>& minecraft_dir,
                                                          const Log& log);

// Within a preparation run, which already holds the run lock: the panorama,
// fonts, packs and languages, each group that fails reported as "{title} not
// imported: {reason}; run torvane-prepare {name} later" without failing the run.
void import_client_groups(base::Result<AssetIndex>& index, const Log& log);

}  // namespace torvane_prepare
