/*
 * Keeps built.json, a map from a build's key to the record of what it was last built from. Looking
 * a record up and storing one go through the same reader and the same key function, so both agree
 * on what is broken and which member is meant. Storing reads the whole map, replaces one member
 * and writes everything back. The profile passed in should be the effective one, since it selects
 * both the folder and the key.
 */
#include "native_mods/build_records.hpp"

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/kept_copy.hpp"
#include "platform/files.hpp"
#include "toml/value.hpp"

namespace native_mods {
namespace fs = std::filesystem;
using shared_enums::Profile;

namespace {

// Performance and dev share one folder and therefore one record: building one replaces the record
// of the other.
std::string_view profile_folder(Profile profile) { return profile == Profile::Release ? "release" : "fast"; }

}  // namespace

Profile effective_profile(const fs::path& game_source, Profile profile) {
    if (profile == Profile::Release) return profile;
    // A manifest that cannot be read is parsed as empty text, which has no fast profile, so it
    // ends as release like one that does not parse.
    auto text = platform::read_text(game_source / "Cargo.toml");
    auto manifest = torvane_toml::parse(text ? *text : std::string());
    if (!manifest) return Profile::Release;
    const auto* profiles = manifest->find("profile");
    if (profiles && profiles->kind == torvane_toml::Value::Kind::Table && profiles->find("fast")) return profile;
    return Profile::Release;
}

std::string build_record_key(bool server, Profile profile, std::optional<std::string_view> triple) {
    // Built from the back: "fast", then "server-fast", then "{triple}-server-fast".
    std::string key(profile_folder(profile));
    if (server) key = "server-" + key;
    if (triple) key = fmt::format("{}-{}", *triple, key);
    return key;
}

namespace {

struct Read {
    std::map<std::string, Record> records;
    bool broken = false;  // something is there that a save would lose
    bool kept = false;    // and a copy of it is kept, so a save may replace it
};

Read read_records(const fs::path& path) {
    auto bytes = platform::read_bytes(path);
    // A missing file is the normal first state and not a broken one, so a later store may create
    // it.
    if (!bytes && bytes.error().not_found()) return {};
    if (bytes)
        if (auto records = json::decode_bytes<std::map<std::string, Record>>(*bytes)) return {std::move(*records)};
    // A folder in its place is no file of the player's: the save fails on it.
    if (!platform::holds_a_file_to_keep(path)) return {};
    const auto copy = platform::keep_unreadable(
        path, bytes ? std::optional<std::string_view>(*bytes) : std::nullopt,
        "the next native build that is needed is a full one");
    return {{}, true, copy.has_value()};
}

}  // namespace

std::map<std::string, Record> read_built_record(const fs::path& path) { return read_records(path).records; }

std::optional<Record> previous_build_record(const fs::path& native_dir, bool server, Profile profile,
                                            std::optional<std::string_view> triple) {
    auto folder = native_dir / "target";
    if (triple) folder /= *triple;
    std::error_code ec;
    // The folder does not tell client from server, so the key still has to be looked up after this
    // test.
    if (!fs::exists(folder / profile_folder(profile), ec)) return std::nullopt;
    auto records = read_built_record(native_dir / "built.json");
    auto found = records.find(build_record_key(server, profile, triple));
    if (found == records.end()) return std::nullopt;
    return std::move(found->second);
}

void store_build_record(const fs::path& native_dir, bool server, Profile profile,
                        std::optional<std::string_view> triple, const Record& record) {
    auto read = read_records(native_dir / "built.json");
    // A record that does not read is written over only once its copy is kept.
    if (read.broken && !read.kept) return;
    read.records[build_record_key(server, profile, triple)] = record;
    (void)platform::write_atomically(native_dir / "built.json", json::to_string_pretty(read.records));
}

}  // namespace native_mods
