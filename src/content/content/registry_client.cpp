// Loading the registry index and the ratings, with their slots.
#include "content/registry_client.hpp"

#include <fmt/format.h>

#include "content/registry_lists.hpp"
#include "content/web.hpp"
#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"

namespace content {
namespace fs = std::filesystem;
namespace {

// 16 MiB, the limit passed for web answers and for files read from disk alike.
constexpr std::size_t body_limit = 16 * 1024 * 1024;
// Shared by the index and the ratings through Registry::fresh().
constexpr auto fresh_for = std::chrono::seconds(600);

// An empty result means there are no ratings to load: that is the case for an index in a local
// file when TORVANE_MOD_RATINGS names nothing.
std::string ratings_location() {
    auto named = platform::env::text("TORVANE_MOD_RATINGS");
    if (named && !named->empty()) return *named;
    if (is_remote_location(registry_index_location())) return registry_addresses().site + "/api/mods/ratings";
    return {};
}

}  // namespace

const RegistryAddresses& registry_addresses() {
    static const RegistryAddresses addresses;
    return addresses;
}

// The environment is asked at each call, so the location can change during a run. load_index()
// therefore stores the location beside its index.
std::string registry_index_location() {
    auto named = platform::env::text("TORVANE_MOD_INDEX");
    if (named && !named->empty()) return *named;
    return std::string(endpoints::mod_index);
}

bool is_remote_location(std::string_view location) { return location.starts_with("https://"); }

std::string registry_login_link(std::string_view id) {
    return fmt::format("{}/api/mods/auth/login?back=/mods/{}", registry_addresses().site, id);
}

std::string registry_project_page(std::string_view id) { return fmt::format("{}/{}", registry_addresses().pages, id); }

// The final "/" of the organisation's address matters in this prefix test: without it, an account
// whose name merely begins with the organisation's would match too.
bool is_first_party(const torvane_mods::Project& project) {
    return project.authors.size() == 1 && project.authors[0] == "Torvane" &&
           project.source.starts_with(registry_addresses().organisation);
}

// Text that isn't JSON and a document without an object under "projects" both give an empty table,
// not an error. refresh_ratings() thus stores a table for them, and lookups answer NotRated
// instead of NoRatings.
RatingTable parse_ratings(std::string_view text) {
    RatingTable table;
    auto document = json::parse(text);
    if (!document) return table;
    const json::Value* projects = document->find("projects");
    if (!projects || !projects->as_object()) return table;
    fold_registry_ratings(*projects->as_object(), table);
    return table;
}

Registry::Registry(RegistryContext context) : context_(std::move(context)) {}

fs::path Registry::disk_cache() const { return context_.game_home / "mod-browser" / "torvane-index.json"; }

std::optional<std::uint32_t> Registry::api_level() const {
    // Calling an empty std::function throws, so a context without one is answered with none.
    return context_.api_level ? context_.api_level() : std::nullopt;
}

bool Registry::fresh(std::chrono::steady_clock::time_point stored) const {
    // Whole seconds, fractions dropped: 599.9 s is still fresh.
    return std::chrono::duration_cast<std::chrono::seconds>(context_.now() - stored) < fresh_for;
}

// Returns the raw text, which load_index() parses. Failures to reach the registry and statuses
// from 400 up become sentences for the player.
base::Result<std::string> Registry::fetch_index(const std::string& location) const {
    if (!is_remote_location(location)) {
        auto bytes = platform::read_text(location, body_limit);
        // The location as the player wrote it, with the system's text.
        if (!bytes && bytes.error().os_code() != 0)
            return base::fail(fmt::format("{}: {}", location, base::system_text(bytes.error().os_code())));
        return bytes;
    }
    auto answer = browser_get(http(), location);
    // Shown by the Mods page as they come: in the window's language.
    if (!answer)
        return base::fail(i18n::translate_with("The mod registry can't be reached: {error}", {{"error", answer.error().message()}}));
    if (answer->status() >= 400)
        return base::fail(i18n::translate_with("The mod registry answered {status}.", {{"status", std::to_string(answer->status())}}));
    return read_text_body(*answer, body_limit);
}

// The caller holds the slot's mutex. `index` is tested first because `stored` is set whenever an
// index is, which makes the dereference valid. A copy loaded from another location doesn't count
// as fresh.
bool Registry::index_fresh(const IndexSlot& slot, const std::string& location) const {
    return slot.index && slot.location == location && fresh(*slot.stored);
}

// The mutex is released while the index is fetched and parsed, so other callers aren't held up by
// the network. Two callers that both find a stale copy may both load, and the last to finish
// leaves its index in the slot.
base::Result<SharedIndex> Registry::load_index() {
    auto& slot = slots().index;
    const auto location = registry_index_location();
    {
        std::lock_guard lock(slot.mutex);
        if (index_fresh(slot, location)) return slot.index;
    }
    // One flag for the whole call: the disk copy below is read under the same rule as the text
    // from the location itself.
    const bool local = !is_remote_location(location);
    auto loaded = [&]() -> base::Result<torvane_mods::Index> {
        TORVANE_TRY_ASSIGN(auto bytes, fetch_index(location));
        TORVANE_TRY_ASSIGN(auto index, torvane_mods::Index::read(bytes, local));
        // The cache only ever holds an index that parsed; failing to write it costs nothing now.
        std::error_code ignored;
        fs::create_directories(disk_cache().parent_path(), ignored);
        (void)platform::write_atomically(disk_cache(), bytes);
        return index;
    }();
    if (!loaded) {
        auto cached = platform::read_text(disk_cache(), body_limit);
        // When the disk copy is missing or doesn't parse, the error of the first load is returned,
        // since that one tells why the registry failed.
        if (!cached) return base::unexpected(loaded.error());
        auto parsed = torvane_mods::Index::read(*cached, local);
        if (!parsed) return base::unexpected(loaded.error());
        loaded = std::move(parsed);
    }
    // Callers share a constant index: one that still holds the old copy keeps it alive and
    // unchanged after the slot moves on.
    auto shared = std::make_shared<const torvane_mods::Index>(std::move(*loaded));
    const auto now = context_.now();
    std::lock_guard lock(slot.mutex);
    // A disk copy gets the current time as well, so after a failed load the next attempt waits
    // until 600 s have passed.
    slot.stored = now;
    slot.location = location;
    slot.index = shared;
    // The folded texts belong to the index just replaced and would no longer match it by position.
    slot.searchable.reset();
    return shared;
}

base::Result<std::shared_ptr<const SearchableIndex>> Registry::load_searchable_index() {
    TORVANE_TRY_ASSIGN(auto index, load_index());
    auto& slot = slots().index;
    {
        std::lock_guard lock(slot.mutex);
        // This compares pointers, not contents: a reloaded index is a new object and gets its
        // texts folded again, even when nothing in it changed.
        if (slot.searchable && slot.searchable->index == index) return slot.searchable;
    }
    auto made = std::make_shared<const SearchableIndex>(SearchableIndex{index, fold_search_texts(*index)});
    std::lock_guard lock(slot.mutex);
    // Folding ran without the lock, so another caller may have stored a newer index meanwhile. The
    // result still suits this caller, as it carries its own index, but it isn't kept.
    if (slot.index == index) slot.searchable = made;
    return made;
}

// Null until a first load has succeeded. The callers below take that as "not known" and answer
// false.
SharedIndex Registry::cached_index() const {
    auto& slot = slots().index;
    std::lock_guard lock(slot.mutex);
    return slot.index;
}

bool Registry::is_cached_native_mod(std::string_view id) const {
    auto index = cached_index();
    const auto* project = index ? index->find_project(id) : nullptr;
    return project && project->kind.named() == torvane_mods::ContentKind::Named::NativeMod;
}

bool Registry::is_first_party_project(std::string_view id) const {
    auto index = cached_index();
    const auto* project = index ? index->find_project(id) : nullptr;
    return project && is_first_party(*project);
}

// Reports no error. A failure shows later, when rating() answers NoRatings.
void Registry::refresh_ratings() {
    auto& slot = slots().ratings;
    {
        std::lock_guard lock(slot.mutex);
        if (slot.stored && fresh(*slot.stored)) return;
    }
    const auto location = ratings_location();
    // Leaves without a time stamp, so the location is worked out anew at the next call.
    if (location.empty()) return;
    std::shared_ptr<const RatingTable> table;
    // Begins as a failure, so an unreachable server or a status of 400 and up needs no branch of
    // its own and leaves `table` null.
    base::Result<std::string> text = base::fail("");
    if (is_remote_location(location)) {
        auto answer = browser_get(http(), location);
        if (answer && answer->status() < 400) text = read_text_body(*answer, body_limit);
    } else {
        text = platform::read_text(location, body_limit);
    }
    if (text) table = std::make_shared<const RatingTable>(parse_ratings(*text));
    const auto now = context_.now();
    std::lock_guard lock(slot.mutex);
    slot.stored = now;
    // A failed load also replaces an earlier good table, and the time stamp holds off the next try
    // for 600 s.
    slot.table = std::move(table);
}

RatingLookup Registry::rating(std::string_view id) const {
    std::shared_ptr<const RatingTable> table;
    {
        auto& slot = slots().ratings;
        std::lock_guard lock(slot.mutex);
        // Copying the pointer keeps this table alive for the search below, which runs without the
        // lock even if refresh_ratings() swaps in another.
        table = slot.table;
    }
    if (!table) return {};
    auto it = table->find(std::string(id));
    if (it == table->end()) return {RatingLookup::Kind::NotRated, {}};
    return {RatingLookup::Kind::Rated, it->second};
}

// Needs no Registry, and so no session or slots. The path has to stay the same as the one
// Registry::disk_cache() builds, because load_index() writes the file there.
std::optional<torvane_mods::Index> read_cached_index(const fs::path& game_home) {
    auto bytes = platform::read_text(game_home / "mod-browser" / "torvane-index.json", body_limit);
    if (!bytes) return std::nullopt;
    auto index = torvane_mods::Index::read(*bytes, !is_remote_location(registry_index_location()));
    if (!index) return std::nullopt;
    return std::move(*index);
}

}  // namespace content
