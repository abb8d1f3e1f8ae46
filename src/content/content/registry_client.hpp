// The client of the game's mod registry: where its index lives, fetching or
// reading it, the copy shared in memory for ten minutes and the one on disk
// that stands in when the registry can't be reached, and the ratings.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/error.hpp"
#include "http_agent/http_agent.hpp"
#include "torvane-mods/index.hpp"

namespace content {

// The registry's addresses, under the game's web site.
struct RegistryAddresses {
    std::string site = std::string(endpoints::torvane_site);
    std::string pages = std::string(endpoints::torvane_site) + "/mods";
    std::string github = std::string(endpoints::github_web);
    // The game project's own organisation, with its final "/".
    std::string organisation = std::string(endpoints::github_web) + "/torvane/";
    std::string report = std::string(endpoints::github_web) + "/torvane/registry/issues/new?template=report.yml";
};
const RegistryAddresses& registry_addresses();

// TORVANE_MOD_INDEX when set and not empty, else the published index.
std::string registry_index_location();
// Only an exact "https://" is fetched; any other text is a local file.
bool is_remote_location(std::string_view location);
// The registry site's sign-in, which comes back to the project's page.
std::string registry_login_link(std::string_view id);
// A project's page on the registry's web pages.
std::string registry_project_page(std::string_view id);
// One of the game project's own: authored by "Torvane" alone, its source
// under the organisation.
bool is_first_party(const torvane_mods::Project& project);

using SharedIndex = std::shared_ptr<const torvane_mods::Index>;

// An index with each project's search text folded once, in the index's
// order, so that a query only compares.
struct SearchableIndex {
    SharedIndex index;
    std::vector<std::string> texts;
};
// What a query is compared with: the id, name, summary, authors and tags, lower-cased.
std::vector<std::string> fold_search_texts(const torvane_mods::Index& index);
using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

struct Rating {
    std::uint64_t count = 0;
    float average = 0;
    bool operator==(const Rating&) const = default;
};
// No ratings (none loaded, or the last load failed), not rated, or the rating.
struct RatingLookup {
    enum class Kind { NoRatings, NotRated, Rated };
    Kind kind = Kind::NoRatings;
    Rating rating;
    bool operator==(const RatingLookup&) const = default;
};
using RatingTable = std::unordered_map<std::string, Rating>;
// The accepted members of a ratings document; anything not JSON gives an empty table.
RatingTable parse_ratings(std::string_view text);

// The ratings of one run, kept 600 s.
struct RatingsSlot {
    std::mutex mutex;
    std::optional<std::chrono::steady_clock::time_point> stored;
    std::shared_ptr<const RatingTable> table;  // null: the last load failed
};

// The index of one run, kept 600 s whether it was fetched, read from a local
// file or taken from the disk cache when neither could be.
struct IndexSlot {
    std::mutex mutex;
    std::optional<std::chrono::steady_clock::time_point> stored;
    std::string location;
    SharedIndex index;
    std::shared_ptr<const SearchableIndex> searchable;  // of `index` alone
};

// The registry's slots of one run: a window's jobs each make a client of
// their own, so the window hands them all these.
struct RegistrySlots {
    IndexSlot index;
    RatingsSlot ratings;
};

// What the registry client needs of the run.
struct RegistryContext {
    http_agent::Session* http = nullptr;
    std::filesystem::path game_home;
    // The mod API level of the game build in play; none without a build.
    std::function<std::optional<std::uint32_t>()> api_level;
    SteadyClock now = [] { return std::chrono::steady_clock::now(); };
    // The run's index and ratings; none: this client keeps its own.
    RegistrySlots* slots = nullptr;
};

// The registry of one run (the command line's or the window's): its two
// slots are shared by every caller of the run. Thread-safe.
class Registry {
public:
    explicit Registry(RegistryContext context);

    // The shared index: the copy in memory while under 600 s old, else
    // fetched or read, else the disk cache whatever its age. Blocking.
    base::Result<SharedIndex> load_index();
    // `load_index` with its search texts, folded once for each index loaded.
    base::Result<std::shared_ptr<const SearchableIndex>> load_searchable_index();
    // The copy in memory, whatever its age; never loads.
    SharedIndex cached_index() const;
    bool is_cached_native_mod(std::string_view id) const;
    bool is_first_party_project(std::string_view id) const;

    // Loads the ratings when none are kept or they are 600 s old.
    void refresh_ratings();
    RatingLookup rating(std::string_view id) const;

    std::filesystem::path disk_cache() const;
    std::optional<std::uint32_t> api_level() const;
    http_agent::Session& http() const { return *context_.http; }
    const SteadyClock& clock() const { return context_.now; }
    const std::filesystem::path& game_home() const { return context_.game_home; }

private:
    bool fresh(std::chrono::steady_clock::time_point stored) const;
    bool index_fresh(const IndexSlot& slot, const std::string& location) const;
    base::Result<std::string> fetch_index(const std::string& location) const;
    RegistrySlots& slots() const { return context_.slots ? *context_.slots : own_slots_; }

    RegistryContext context_;
    mutable RegistrySlots own_slots_;
};

// The index read from its disk cache alone (the launch path: no network).
std::optional<torvane_mods::Index> read_cached_index(const std::filesystem::path& game_home);

}  // namespace content
