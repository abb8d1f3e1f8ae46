// The list steps other subsystems run over their records: each takes a list,
// keeps or turns into something else the items its rule matches, in order,
// and never fails (items that can't be read are dropped). The installed
// entries of mod-browser.json have their step in installed::Entries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/accounts.hpp"
#include "datapacks/datapacks.hpp"
#include "instances/store.hpp"
#include "screenshots/screenshots.hpp"
#include "servers/servers.hpp"
#include "torvane-mods/bundle.hpp"

namespace list_steps {

// Every path but `other`, compared component by component.
std::vector<std::filesystem::path> paths_other_than(std::vector<std::filesystem::path> paths,
                                                    const std::filesystem::path& other);

// The bundles that read and whose id is on in the instance's torvane-mods.txt.
std::vector<torvane_mods::NativeBundle> switched_on_native_bundles(std::vector<std::filesystem::path> archives,
                                                                   const std::filesystem::path& instance);

// Existing folders named "instances" in any ASCII case: another launcher's instance folders.
std::vector<std::filesystem::path> find_instances_subfolders(std::vector<std::filesystem::path> paths);

// The first shot named `name`, or named `name` plus one extension.
std::optional<screenshots::Screenshot> screenshot_by_name(std::vector<screenshots::Screenshot> shots,
                                                          std::string_view name);

// The players' names, hidden before a game log is shared.
std::vector<std::string> account_names(std::vector<account::Account> accounts);

// Servers with a host, and local ones whose folder is still there.
std::vector<servers::Entry> hosted_servers_present(std::vector<servers::Entry> entries);

std::optional<datapacks::DatapackRow> datapack_by_name(std::vector<datapacks::DatapackRow> packs,
                                                       std::string_view name);
// The name as a command gives it: "pack" also finds "pack.zip".
std::optional<datapacks::DatapackRow> datapack_by_name_or_archive(std::vector<datapacks::DatapackRow> packs,
                                                                  std::string_view name);

// The game versions instances are pinned to; those following the selection give none.
std::vector<std::string> pinned_game_versions(std::vector<instances::Meta> instances);

// Ids of the bundles without hooks that build on `revision`.
std::vector<std::string> hook_free_native_mods_of_revision(std::vector<torvane_mods::NativeBundle> bundles,
                                                           std::string_view revision);
// Ids of the instance's bundles that are on and hook-free and build on `revision`:
// the mods that pin a native build to that commit.
std::vector<std::string> native_mods_for_revision(const std::filesystem::path& instance, std::string_view revision);
// Id and game revision of each bundle without hooks.
std::vector<std::pair<std::string, std::string>> hook_free_native_mods(
    std::vector<torvane_mods::NativeBundle> bundles);

// The last `n` texts (all when there are fewer), the last one first.
std::vector<std::string_view> last_texts_newest_first(std::span<const std::string> texts, std::size_t n);

// The same pairs in order, the values copied: the settings a job hands on
// outlive the page's fields.
std::vector<std::pair<std::string_view, std::string>> setting_pairs(
    std::span<const std::pair<std::string, std::string>> pairs);

// exp(-(i*i) / ((sigma*2)*sigma)) for i from lo to hi, i*i exact in 64 bits;
// lo above hi gives none.
std::vector<double> gaussian_weights(double sigma, std::int64_t lo, std::int64_t hi);

// (v[k] + v[k+5] + v[k+10] + v[k+15]) / d for each k of `indices` (each
// below 5; others give nothing): coordinate k of a quad's centre when d is 4.
std::vector<float> quad_centre(const std::array<float, 20>& vertices, std::span<const std::size_t> indices, float d);

// The lines of a game log excerpt that hold no "[CHAT]" (case matters), in
// order, each without its line end ("\n", or "\r\n"): what a bug report may
// carry of the log. The pieces point into `text`.
std::vector<std::string_view> drop_chat_lines(std::string_view text);

}  // namespace list_steps
