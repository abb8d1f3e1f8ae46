// Which cargo profile folder a build compiles in, and built.json: what each
// profile folder was last built from, so the next build knows what changed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "native_mods/builds.hpp"
#include "shared_enums/shared_enums.hpp"

namespace native_mods {

// Release stays; performance and dev need the game's [profile.fast] and
// otherwise build as release.
shared_enums::Profile effective_profile(const std::filesystem::path& game_source, shared_enums::Profile profile);
// "fast" or "release", "server-" before it for a server, "{triple}-" before
// that for another architecture.
std::string build_record_key(bool server, shared_enums::Profile profile, std::optional<std::string_view> triple);
// built.json's members; an empty map when it is missing, unreadable or broken
// (a file that does not read is first kept as built.json.broken, and said once).
std::map<std::string, Record> read_built_record(const std::filesystem::path& path);
// The record of the build's key, none when its profile folder is gone (a
// record never outlives its compiled output).
std::optional<Record> previous_build_record(const std::filesystem::path& native_dir, bool server,
                                            shared_enums::Profile profile, std::optional<std::string_view> triple);
// Sets the key's member, the others kept. A failure is dropped: the build has
// succeeded, and the next one then finds the old record or none.
void store_build_record(const std::filesystem::path& native_dir, bool server, shared_enums::Profile profile,
                        std::optional<std::string_view> triple, const Record& record);

}  // namespace native_mods
