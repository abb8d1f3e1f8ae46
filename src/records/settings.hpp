// The launcher's settings record, the object of settings.json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.hpp"
#include "platform/error.hpp"
#include "records/accent.hpp"
#include "records/enums.hpp"

struct Settings {
    std::optional<std::string> selected;
    GameArchitecture game_architecture = GameArchitecture::Auto;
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
    Appearance appearance = Appearance::Dark;
    bool ping_notice_seen = false;
    std::uint64_t partner_seen_secs = 0;
    bool partner_hidden = false;
    WhilePlaying while_playing = WhilePlaying::Stay;
    Accent accent;
    std::optional<float> glass;
    std::optional<float> blur;
    std::optional<std::string> theme;
    std::optional<bool> performance;
    std::optional<std::string> background;
    std::optional<Language> language;
    std::optional<bool> mods_auto_update;
    bool native_mods_noticed = false;
    std::optional<Profile> native_profile;
    std::optional<std::uint64_t> native_cache_gib;
    bool native_release = false;

    bool operator==(const Settings&) const = default;

    // The blur radius in pixels: 0..48, 24 when unset or not finite.
    float effective_blur() const;
    // The glass lightness as a fraction: the percent clamped to 0..16, over 100; 0.06 by default.
    float effective_glass() const;
    // How many of the newest versions pruning keeps: 2 when unset, a stored 0 counts as 1.
    std::uint64_t effective_keep_versions() const;
    // `native_profile`, else release when `native_release`, else performance.
    Profile effective_native_profile() const;

    // Pretty JSON without a final line feed; fails only for a path that is not UTF-8.
    platform::Result<std::string> to_pretty_json() const;
    // The strict reading: any bad member fails the whole record.
    static json::Decoded<Settings> from_value(json::Value value);
    // The tolerant reading of a file's text: never fails. Text that is no JSON
    // gives the defaults; a bad look or language member costs only that member.
    static Settings from_json(std::string_view text);
};

// The command line's lenient reading: trimmed, ASCII-lowered; stay/keep/open/off,
// minimize/minimise, hide; anything else gives nothing.
std::optional<WhilePlaying> parse_while_playing(std::string_view text);

template <>
struct json::Describe<Settings> {
    static constexpr std::string_view name = "Settings";
    static constexpr FieldOptions always{Presence::Optional, true, Write::Always};
    static constexpr FieldOptions when_set{Presence::Optional, true, Write::Auto};
    static constexpr FieldOptions when_not_default{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&Settings::selected>("selected", always),
        field<&Settings::game_architecture>("game_architecture", defaulted),
        field<&Settings::instance>("instance", when_set),
        field<&Settings::minecraft_dir>("minecraft_dir", always),
        field<&Settings::minecraft_jar>("minecraft_jar", when_set),
        field<&Settings::server_dir>("server_dir", always),
        field<&Settings::install_new_versions>("install_new_versions", always),
        field<&Settings::prune_old_versions>("prune_old_versions", when_set),
        field<&Settings::keep_versions>("keep_versions", when_set),
        field<&Settings::skip_opening>("skip_opening", defaulted),
        field<&Settings::desktop_entry>("desktop_entry", when_set),
        field<&Settings::game_args>("game_args", when_not_default),
        field<&Settings::proxy>("proxy", when_set),
        field<&Settings::appearance>("appearance", defaulted),
        field<&Settings::ping_notice_seen>("ping_notice_seen", defaulted),
        field<&Settings::partner_seen_secs>("partner_seen_secs", defaulted),
        field<&Settings::partner_hidden>("partner_hidden", defaulted),
        field<&Settings::while_playing>("while_playing", defaulted),
        field<&Settings::accent>("accent", defaulted),
        field<&Settings::glass>("glass", when_set),
        field<&Settings::blur>("blur", when_set),
        field<&Settings::theme>("theme", when_set),
        field<&Settings::performance>("performance", when_set),
        field<&Settings::background>("background", when_set),
        field<&Settings::language>("language", when_set),
        field<&Settings::mods_auto_update>("mods_auto_update", when_set),
        field<&Settings::native_mods_noticed>("native_mods_noticed", when_not_default),
        field<&Settings::native_profile>("native_profile", when_set),
        field<&Settings::native_cache_gib>("native_cache_gib", when_set),
        field<&Settings::native_release>("native_release", when_not_default),
    };
};
