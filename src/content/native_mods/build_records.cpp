#include "native_mods/build_records.hpp"

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "toml/value.hpp"

namespace native_mods {
namespace fs = std::filesystem;
using shared_enums::Profile;

namespace {

std::string_view profile_folder(Profile profile) { return profile == Profile::Release ? "release" : "fast"; }

}  // namespace

Profile effective_profile(const fs::path& game_source, Profile profile) {
    if (profile == Profile::Release) return profile;
    auto text = platform::read_text(game_source / "Cargo.toml");
    auto manifest = torvane_toml::parse(text ? *text : std::string());
    if (!manifest) return Profile::Release;
    const auto* profiles = manifest->find("profile");
    if (profiles && profiles->kind == torvane_toml::Value::Kind::Table && profiles->find("fast")) return profile;
    return Profile::Release;
}

std::string build_record_key(bool server, Profile profile, std::optional<std::string_view> triple) {
    std::string key(profile_folder(profile));
    if (server) key = "server-" + key;
    if (triple) key = fmt::format("{}-{}", *triple, key);
    return key;
}

std::map<std::string, Record> read_built_record(const fs::path& path) {
    auto bytes = platform::read_bytes(path);
    if (!bytes) return {};
    auto records = json::decode_bytes<std::map<std::string, Record>>(*bytes);
    return records ? std::move(*records) : std::map<std::string, Record>{};
}

std::optional<Record> previous_build_record(const fs::path& native_dir, bool server, Profile profile,
                                            std::optional<std::string_view> triple) {
    auto folder = native_dir / "target";
    if (triple) folder /= *triple;
    std::error_code ec;
    if (!fs::exists(folder / profile_folder(profile), ec)) return std::nullopt;
    auto records = read_built_record(native_dir / "built.json");
    auto found = records.find(build_record_key(server, profile, triple));
    if (found == records.end()) return std::nullopt;
    return std::move(found->second);
}

void store_build_record(const fs::path& native_dir, bool server, Profile profile,
                        std::optional<std::string_view> triple, const Record& record) {
    auto records = read_built_record(native_dir / "built.json");
    records[build_record_key(server, profile, triple)] = record;
    (void)platform::write_atomically(native_dir / "built.json", json::to_string_pretty(records));
}

}  // namespace native_mods
