/*
 * Finds which foreign namespaces in a jar belong to the mod, by looking for their names in the
 * mod's JSON text. referenced_namespaces first gathers the candidates from the entry names, then
 * reads the JSON files that count as evidence, and last claims candidates until a round finds no
 * more. A candidate's own files count as evidence only after it has been claimed, so two stray
 * namespaces that mention just each other stay out. split_entry_name gives the parts of a name
 * that these steps sort by.
 */
#include "torvane-port-pack/carry_namespaces.hpp"

#include <algorithm>
#include <array>
#include <set>

#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/capped.hpp"

namespace torvane_port_pack::carry {
namespace {

constexpr std::array<std::string_view, 6> shared_namespaces = {"c", "forge", "fabric", "torvane", "neoforge", "minecraft"};

bool is_shared(std::string_view ns) {
    return std::find(shared_namespaces.begin(), shared_namespaces.end(), ns) != shared_namespaces.end();
}

}  // namespace

// For data/foo/recipe/a.json the slashes are at 4 and 8, which gives "data", "foo" and
// "recipe/a.json". The three parts are views into `name` and live no longer than its text.
std::optional<EntrySplit> split_entry_name(std::string_view name) {
    const auto first = name.find('/');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view root = name.substr(0, first);
    if (root != "data" && root != "assets") return std::nullopt;
    const auto second = name.find('/', first + 1);
    if (second == std::string_view::npos || second == first + 1) return std::nullopt;
    const std::string_view rest = name.substr(second + 1);
    if (rest.empty() || name.ends_with('/')) return std::nullopt;
    return EntrySplit{root, name.substr(first + 1, second - first - 1), rest};
}

std::vector<std::string> referenced_namespaces(const platform::zip::Archive& jar, std::string_view mod_id,
                                               const NamespaceTest& provided) {
    const std::uint64_t count = jar.count();
    std::set<std::string, std::less<>> candidates;
    // Kept by entry index so the second loop can use them again. A name that cannot be read stays
    // empty, and an empty name does not split, so the entry is skipped there too.
    std::vector<std::string> names(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        auto name = jar.name(i);
        if (!name) continue;
        names[i] = std::move(*name);
        const auto split = split_entry_name(names[i]);
        // `provided` may be an empty function, in which case no namespace counts as provided.
        if (split && split->ns != mod_id && !is_shared(split->ns) && !(provided && provided(split->ns)))
            candidates.emplace(split->ns);
    }
    // Most of the work is reading files; with no candidate none is read.
    if (candidates.empty()) return {};

    // The JSON files that may mention a candidate, by the namespace they belong to
    // ("" for the shared tag folders, searched from the start).
    std::vector<std::pair<std::string, std::string>> files;
    // Declared outside the loop so that all reads draw on the same allowance.
    std::uint64_t budget = archive_budget;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto split = split_entry_name(names[i]);
        if (!split || !names[i].ends_with(".json")) continue;
        std::string under;
        if (split->root == "data" && (split->ns == "c" || split->ns == "minecraft") && split->rest.starts_with("tags/"))
            under = "";
        else if (split->ns == mod_id || candidates.contains(split->ns))
            under = std::string(split->ns);
        else
            continue;
        auto entry = jar.open_entry(i);
        if (!entry) continue;
        auto bytes = read_entry_capped(budget, entry_reader(*entry), jar.declared_size(i), entry_cap);
        // An entry that cannot be opened or read within the limits is no evidence and no failure.
        if (!bytes) continue;
        files.emplace_back(std::move(under), std::move(*bytes));
    }

    // The empty name stands for the shared tag folders, so those and the mod's own files count
    // from the first round.
    std::set<std::string, std::less<>> known = {"", std::string(mod_id)};
    std::vector<std::string> claimed;
    auto mentioned = [&](const std::string& ns) {
        // The opening quote belongs to the search text: looking for "foo" must not hit
        // "myfoo:stone". The second form finds tag references such as "#foo:logs".
        const std::string plain = "\"" + ns + ":";
        const std::string tag = "\"#" + ns + ":";
        for (const auto& [under, bytes] : files)
            if (known.contains(under) &&
                (bytes.find(plain) != std::string::npos || bytes.find(tag) != std::string::npos))
                return true;
        return false;
    };
    // If the mod mentions a and only a's files mention b, the first round claims a and a later one
    // b. Each further round has removed a candidate, so the loop ends.
    for (bool found = true; found;) {
        found = false;
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            if (!mentioned(*it)) continue;
            // Both copies are made before the erase, which destroys the string `it` points to. The
            // search then starts over, since the new namespace's files may mention candidates
            // passed over before.
            known.insert(*it);
            claimed.push_back(*it);
            candidates.erase(it);
            found = true;
            break;
        }
    }
    // Claims come in the order of discovery, which follows the chain of mentions, so the list is
    // sorted at the end.
    std::stable_sort(claimed.begin(), claimed.end());
    return claimed;
}

base::Result<std::vector<std::string>> scan_jar_namespaces(const std::filesystem::path& jar, std::string_view mod_id,
                                                           const NamespaceTest& provided) {
    TORVANE_TRY_ASSIGN(platform::zip::Archive archive, open_archive(jar));
    return referenced_namespaces(archive, mod_id, provided);
}

}  // namespace torvane_port_pack::carry
