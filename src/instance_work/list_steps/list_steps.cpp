/*
 * Turns records of other subsystems into the shorter or reshaped lists that callers ask for.
 * Functions that take a vector by value own it and move items out, while those that take a span or
 * a string view leave the input alone. The results of the newest-texts, setting-pairs and
 * chat-line steps hold views, so the caller's strings must outlive them. The native mod steps
 * build on one another: archives are read, filtered by the instance's switches, then narrowed to a
 * revision. No state is kept between calls.
 */
#include "list_steps/list_steps.hpp"

#include <algorithm>
#include <cmath>

#include "base/text.hpp"
#include "content/enabled_mods.hpp"
#include "content_shared/java_instances.hpp"
#include "import/others.hpp"
#include "native_status/native_status.hpp"
#include "platform/entries.hpp"
#include "sources/sources.hpp"

namespace list_steps {
namespace fs = std::filesystem;

// The preparation's own rule, so a trailing or doubled separator is the same path there and here.
std::vector<fs::path> paths_other_than(std::vector<fs::path> paths, const fs::path& other) {
    return sources::folders_except(paths, other);
}

// The archive has to be read before the switch can be looked up, because the id comes from its
// manifest. An archive that gives no bundle is passed over without a message.
std::vector<torvane_mods::NativeBundle> switched_on_native_bundles(std::vector<fs::path> archives,
                                                                   const fs::path& instance) {
    std::vector<torvane_mods::NativeBundle> out;
    for (const auto& archive : archives) {
        auto bundle = torvane_mods::read_native_bundle(archive);
        if (bundle && content::is_mod_enabled(instance, bundle->manifest.id)) out.push_back(std::move(*bundle));
    }
    return out;
}

std::vector<fs::path> find_instances_subfolders(std::vector<fs::path> paths) {
    return imports::instances_folders(std::move(paths));
}

std::optional<screenshots::Screenshot> screenshot_by_name(std::vector<screenshots::Screenshot> shots,
                                                          std::string_view name) {
    return screenshots::screenshot_named(std::move(shots), name);
}

std::vector<std::string> account_names(std::vector<account::Account> accounts) {
    std::vector<std::string> names;
    names.reserve(accounts.size());
    for (auto& a : accounts) names.push_back(std::move(a.name));
    return names;
}

// The rules below live with their records, where the lists are read.
std::vector<servers::Entry> hosted_servers_present(std::vector<servers::Entry> entries) {
    return servers::present_server_entries(std::move(entries));
}

std::optional<datapacks::DatapackRow> datapack_by_name(std::vector<datapacks::DatapackRow> packs,
                                                       std::string_view name) {
    return datapacks::datapack_named(std::move(packs), name);
}

std::optional<datapacks::DatapackRow> datapack_by_name_or_archive(std::vector<datapacks::DatapackRow> packs,
                                                                  std::string_view name) {
    return datapacks::datapack_named_or_archive(std::move(packs), name);
}

// An instance whose record gives no pinned version adds nothing. Versions are not deduplicated, so
// two instances pinned to the same one give it twice.
std::vector<std::string> pinned_game_versions(std::vector<instances::Meta> instances) {
    std::vector<std::string> versions;
    for (auto& meta : instances)
        if (auto version = content_shared::pinned_version(std::move(meta))) versions.push_back(std::move(*version));
    return versions;
}

// The revision must equal the manifest's text exactly; a shortened commit id matches nothing. The
// id is moved out only after both tests have read the manifest.
std::vector<std::string> hook_free_native_mods_of_revision(std::vector<torvane_mods::NativeBundle> bundles,
                                                           std::string_view revision) {
    std::vector<std::string> ids;
    for (auto& b : bundles)
        if (!b.manifest.hooks && b.manifest.torvane == revision) ids.push_back(std::move(b.manifest.id));
    return ids;
}

// Works from the inside out: list the instance's archives, drop those unreadable or switched off,
// then keep the hook-free ones of this revision.
std::vector<std::string> native_mods_for_revision(const fs::path& instance, std::string_view revision) {
    return hook_free_native_mods_of_revision(
        switched_on_native_bundles(native_status::list_native_bundles(instance), instance), revision);
}

std::vector<std::pair<std::string, std::string>> hook_free_native_mods(
    std::vector<torvane_mods::NativeBundle> bundles) {
    std::vector<std::pair<std::string, std::string>> mods;
    for (auto& b : bundles)
        if (!b.manifest.hooks) mods.emplace_back(std::move(b.manifest.id), std::move(b.manifest.torvane));
    return mods;
}

std::vector<std::string_view> last_texts_newest_first(std::span<const std::string> texts, std::size_t n) {
    std::vector<std::string_view> newest;
    // Clamping to the size keeps the index below from wrapping under zero. With texts a, b, c and
    // n = 2, the loop reads indices 2 and 1 and gives c, b.
    const auto take = std::min(n, texts.size());
    newest.reserve(take);
    for (std::size_t i = 0; i < take; ++i) newest.emplace_back(texts[texts.size() - 1 - i]);
    return newest;
}

std::vector<std::pair<std::string_view, std::string>> setting_pairs(
    std::span<const std::pair<std::string, std::string>> pairs) {
    std::vector<std::pair<std::string_view, std::string>> copied;
    copied.reserve(pairs.size());
    // The key becomes a view of the caller's string and only the value is copied, so the keys'
    // storage must stay alive as long as the result.
    for (const auto& [key, value] : pairs) copied.emplace_back(key, value);
    return copied;
}

std::vector<double> gaussian_weights(double sigma, std::int64_t lo, std::int64_t hi) {
    std::vector<double> weights;
    // The loop below pushes a weight before it tests for the end, so an inverted range has to
    // leave here.
    if (lo > hi) return weights;
    const double spread = (sigma * 2) * sigma;
    // Stepped with a check so hi at the type's end cannot wrap around.
    for (std::int64_t i = lo;; ++i) {
        // The weights are not scaled to sum to 1. With sigma 1 and a range of -1 to 1, spread is 2
        // and the weights are exp(-0.5), 1, exp(-0.5).
        weights.push_back(std::exp(-static_cast<double>(i * i) / spread));
        if (i == hi) break;
    }
    return weights;
}

std::vector<float> quad_centre(const std::array<float, 20>& vertices, std::span<const std::size_t> indices,
                               float d) {
    std::vector<float> centre;
    centre.reserve(indices.size());
    for (const auto k : indices) {
        // The array holds four vertices of five floats. An index of 5 would read element 20 below,
        // one past the end. Skipped indices make the result shorter than the index list.
        if (k >= 5) continue;  // not a coordinate of a vertex
        centre.push_back((((vertices[k] + vertices[k + 5]) + vertices[k + 10]) + vertices[k + 15]) / d);
    }
    return centre;
}

// Blank lines are kept as empty pieces, and a final line end adds no extra one. "a\r\n[CHAT]
// hi\nb" gives "a" and "b".
std::vector<std::string_view> drop_chat_lines(std::string_view text) {
    std::vector<std::string_view> kept;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A carriage return belongs to the line end only when a newline follows, so an unfinished
        // last line keeps its own.
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (line.find("[CHAT]") == std::string_view::npos) kept.push_back(line);
    }
    return kept;
}

}  // namespace list_steps
