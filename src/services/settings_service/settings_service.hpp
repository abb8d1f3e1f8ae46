// The settings command's service: changing one setting from a key and a
// typed value, and the view of the settings that the `settings` command and
// the agents' settings tool show. It sits above the game builds, whose
// installed versions a setting names.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "json/value.hpp"
#include "run_context/folders.hpp"
#include "settings/record.hpp"

namespace http_agent {
class Session;
}

namespace settings_service {

// Exactly "on"/"true" or "off"/"false"; anything else fails with "{value}: say on or off".
base::Result<bool> parse_on_off(std::string_view value);

// A native build profile, white space trimmed: "performance" (or "fast"),
// "dev" or "release"; anything else gives none.
std::optional<shared_enums::Profile> parse_profile(std::string_view text);

// What a change needs beyond the record.
struct ApplyContext {
    const run_context::Folders& folders;
    // Manual architectures are only for ARM64 computers.
    bool host_is_arm64 = false;
    // Copies a picture into the launcher data folder and gives the name to
    // store; none in a build without the Home page's pictures.
    std::function<base::Result<std::string>(const std::filesystem::path&)> import_background;
};

// Changes one field in memory; a refused key or value changes nothing and
// gives the sentence the player sees ("No setting {key}." for an unknown key).
base::Result<void> apply_setting(settings::Settings& settings, std::string_view key, std::string_view value,
                                     const ApplyContext& context);

// ---- the setting commands' services ----

// One setting changed in the stored record and saved; a refused key or value
// saves nothing. A run's session, when given, takes the saved proxy for its
// later downloads. The record as saved.
base::Result<settings::Settings> change_setting(const ApplyContext& context, std::string_view key, std::string_view value,
                                      http_agent::Session* session = nullptr);
// The extra game arguments, replaced and saved first when given; the record.
base::Result<settings::Settings> change_game_args(const run_context::Folders& folders, const std::optional<std::string>& args);

// The values the view shows that come from elsewhere than the record.
struct ViewFacts {
    std::optional<std::string> selected_version;  // the version a play would use
    std::filesystem::path server_dir;             // where dedicated servers live
    std::optional<std::filesystem::path> background;
    bool no_ai = false;
};
// The facts as this installation gives them; nothing here fails.
ViewFacts view_facts(const run_context::Folders& folders, const settings::Settings& settings, bool no_ai);

// The nineteen values in their order. It never fails: a path that is not
// UTF-8 shows U+FFFD, and a proxy's user information shows as "***".
json::Value settings_view(const settings::Settings& settings, const ViewFacts& facts);

}  // namespace settings_service
