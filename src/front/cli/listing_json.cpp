/*
 * Turns rows for worlds, data packs, packs and screenshots into JSON objects and arrays. The list
 * functions hand the matching single-row function to array_of, so a row looks the same alone and
 * in a list, and a key added to a row function appears in both. Paths go through path_text and
 * times through unix_ms, which keeps their form equal across the listings.
 */
#include "cli/listing_json.hpp"

namespace cli {
namespace {

json::Value path_text(const std::filesystem::path& path) { return json::Value(path.string()); }

// Keeps the order of the items. An empty vector gives an empty array, not an empty value.
template <class T, class F>
json::Value array_of(const std::vector<T>& items, F element) {
    json::Array out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(element(item));
    return out;
}

}  // namespace

std::uint64_t unix_ms(std::chrono::system_clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // The clamp comes before the cast: -1 cast to an unsigned 64-bit number would read as
    // 18446744073709551615.
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

// A missing version or icon keeps its key with an empty value, so a reader finds the same keys for
// each world.
json::Value world_json(const worlds::WorldRow& world) {
    return json::Object{
        {"folder", world.folder},
        {"name", world.name},
        {"mode", world.mode},
        {"version", world.version ? json::Value(*world.version) : json::Value()},
        {"last_played_ms", unix_ms(world.last_played)},
        {"size", world.size},
        {"path", path_text(world.path)},
        {"icon", world.icon ? path_text(*world.icon) : json::Value()},
    };
}

json::Value world_list_json(const std::vector<worlds::WorldRow>& worlds) { return array_of(worlds, world_json); }

json::Value datapack_json(const datapacks::DatapackRow& pack) {
    return json::Object{{"file", pack.name},
                        {"description", pack.description},
                        {"enabled", pack.enabled},
                        {"path", path_text(pack.path)}};
}

json::Value datapack_list_json(const std::vector<datapacks::DatapackRow>& packs) {
    return array_of(packs, datapack_json);
}

json::Value pack_json(const packs::PackRow& pack) {
    return json::Object{{"kind", std::string(packs::kind_word(pack.kind))},
                        {"file", pack.name},
                        {"title", pack.title},
                        {"description", pack.description},
                        {"enabled", pack.enabled},
                        {"path", path_text(pack.path)}};
}

json::Value pack_list_json(const std::vector<packs::PackRow>& packs) { return array_of(packs, pack_json); }

// The time under taken_ms is the row's modified time.
json::Value screenshot_json(const screenshots::Screenshot& shot) {
    return json::Object{{"name", shot.file_name},
                        {"path", path_text(shot.path)},
                        {"taken_ms", unix_ms(shot.modified)},
                        {"size", shot.bytes}};
}

json::Value screenshot_list_json(const std::vector<screenshots::Screenshot>& shots) {
    return array_of(shots, screenshot_json);
}

}  // namespace cli
