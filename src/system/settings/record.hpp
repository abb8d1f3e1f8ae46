// The launcher's settings record, the object of settings.json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "json/record.hpp"
#include "settings/accent.hpp"
#include "shared_enums/shared_enums.hpp"

namespace settings {

struct Settings {
    std::optional<std::string> selected;
    shared_enums::GameArchitecture game_architecture = shared_enums::GameArchitecture::Auto;
    std::optional<std::string> instance;
    std::optional<std::filesystem::path> minecraft_dir;
    std::optional<std::filesystem::path> minecraft_jar;
    std::optional<std::filesystem::path> server_dir;
    std::optional<bool> install_new_versions;
    std::optional<bool> prune_old_versions;
    std::optional<std::uint64_t> keep_versions;
    bool skip_opening = false;
    std::optional<bool> desktop_entry;
    std::string game_args;
    std::optional<std::string> proxy;
    shared_enums::Appearance appearance = shared_enums::Appearance::Dark;
    bool ping_notice_seen = false;
    std::uint64_t partner_seen_secs = 0;
    bool partner_hidden = false;
    shared_enums::WhilePlaying while_playing = shared_enums::WhilePlaying::Stay;
    Accent accent;
    std::optional<float> glass;
    std::optional<float> blur;
    std::optional<std::string> theme;
    std::optional<bool> performance;
    std::optional<std::string> background;
    std::optional<shared_enums::Language> language;
    std::optional<bool> mods_auto_update;
    bool native_mods_noticed = false;
    std::optional<shared_enums::Profile> native_profile;
    std::optional<std::uint64_t> native_cache_gib;
    bool native_release = false;

    bool operator==(const Settings&) const = default;

    // The blur radius in pixels: 0..48, 24 when unset or not finite.
    float blur_radius() const;
    // The glass lightness as a fraction: the percent clamped to 0..16, over 100; 0.06 by default.
    float glass_strength() const;
    // The stored language, else the one the system's preferences select.
    shared_enums::Language interface_language() const;
    // How many of the newest versions pruning keeps: 2 when unset, a stored 0 counts as 1.
    std::uint64_t effective_keep_versions() const;
    // `native_profile`, else release when `native_release`, else performance.
    shared_enums::Profile effective_native_profile() const;

    // Pretty JSON without a final line feed; fails only for a path that is not UTF-8.
    base::Result<std::string> to_pretty_json() const;
    // The strict reading: any bad member fails the whole record.
    static json::Decoded<Settings> from_value(json::Value value);
    // The tolerant reading of a file's text: never fails. Text that is no JSON
    // gives the defaults; a bad look or language member costs only that member.
    static Settings from_json(std::string_view text);
};

// A change of some choices as it travels from the window: the members of
// `after`'s JSON form that differ from `before`'s, one that `after` leaves
// out as null. Fails as `to_pretty_json` does.
base::Result<json::Value> changed_members(const Settings& before, const Settings& after);
// Those members applied to `record`, a null one taking its choice back to its
// absent value. Anything but an object, or a result that does not read
// strictly, leaves `record` as it was and gives the reading's text.
base::Result<void> apply_changed_members(Settings& record, const json::Value& changes);

// The command line's lenient reading: trimmed, ASCII-lowered; stay/keep/open/off,
// minimize/minimise, hide; anything else gives nothing.
std::optional<shared_enums::WhilePlaying> parse_while_playing(std::string_view text);

}  // namespace settings

template <>
struct json::Describe<settings::Settings> {
    static constexpr std::string_view name = "Settings";
    static constexpr FieldOptions always{Presence::Optional, true, Write::Always};
    static constexpr FieldOptions when_set{Presence::Optional, true, Write::Auto};
    static constexpr FieldOptions when_not_default{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&settings::Settings::selected>("selected", always),
        field<&settings::Settings::game_architecture>("game_architecture", defaulted),
        field<&settings::Settings::instance>("instance", when_set),
        field<&settings::Settings::minecraft_dir>("minecraft_dir", always),
        field<&settings::Settings::minecraft_jar>("minecraft_jar", when_set),
        field<&settings::Settings::server_dir>("server_dir", always),
        field<&settings::Settings::install_new_versions>("install_new_versions", always),
        field<&settings::Settings::prune_old_versions>("prune_old_versions", when_set),
        field<&settings::Settings::keep_versions>("keep_versions", when_set),
        field<&settings::Settings::skip_opening>("skip_opening", defaulted),
        field<&settings::Settings::desktop_entry>("desktop_entry", when_set),
        field<&settings::Settings::game_args>("game_args", when_not_default),
        field<&settings::Settings::proxy>("proxy", when_set),
        field<&settings::Settings::appearance>("appearance", defaulted),
        field<&settings::Settings::ping_notice_seen>("ping_notice_seen", defaulted),
        field<&settings::Settings::partner_seen_secs>("partner_seen_secs", defaulted),
        field<&settings::Settings::partner_hidden>("partner_hidden", defaulted),
        field<&settings::Settings::while_playing>("while_playing", defaulted),
        field<&settings::Settings::accent>("accent", defaulted),
        field<&settings::Settings::glass>("glass", when_set),
        field<&settings::Settings::blur>("blur", when_set),
        field<&settings::Settings::theme>("theme", when_set),
        field<&settings::Settings::performance>("performance", when_set),
        field<&settings::Settings::background>("background", when_set),
        field<&settings::Settings::language>("language", when_set),
        field<&settings::Settings::mods_auto_update>("mods_auto_update", when_set),
        field<&settings::Settings::native_mods_noticed>("native_mods_noticed", when_not_default),
        field<&settings::Settings::native_profile>("native_profile", when_set),
        field<&settings::Settings::native_cache_gib>("native_cache_gib", when_set),
        field<&settings::Settings::native_release>("native_release", when_not_default),
    };
};
