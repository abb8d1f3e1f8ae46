/*
 * Turns a typed key and value into a change of one field in the settings record, and turns a
 * record into the JSON view that is shown. A change goes through apply_setting, which picks the
 * parser by key, edits a copy and assigns it back only when nothing was refused. For the view,
 * view_facts first looks up what the record alone cannot tell, such as the version in use, and
 * settings_view then combines those facts with the record. An unset optional means no choice was
 * made, so the view shows a default or null there. Nothing here saves the record.
 */
#include "settings_service/settings_service.hpp"

#include <charconv>
#include <cstdint>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "game_builds/game_settings.hpp"
#include "game_builds/installed_builds.hpp"
#include "http_agent/http_agent.hpp"
#include "i18n/i18n.hpp"
#include "settings/background.hpp"

namespace settings_service {
using settings::Accent;
using settings::Settings;
using settings::parse_while_playing;
namespace {

using base::unicode::trim;
using Architecture = shared_enums::GameArchitecture;

// A decimal whole number with an optional leading "+", nothing else around it.
std::optional<std::uint64_t> whole_number(std::string_view text) {
    // Only one plus sign is dropped, so "+5" gives 5 while "++5" fails. from_chars takes no sign
    // for an unsigned type, so "-5" fails too.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits sets ec, and trailing text such as the "x" in "12x" leaves
    // end short of the last character. Both give none.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A hue typed as a number of degrees outside 0 to 360: the stored record
// reads any hue round the circle, but a typed 400 is more likely a slip than
// a wish for 40.
bool hue_out_of_range(std::string_view text) {
    text = trim(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    double degrees = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), degrees);
    // Text that is not wholly a number, such as "#2563eb", is no hue and so not out of range.
    // Whether it is a colour at all is left to Accent::parse.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    return degrees < 0 || degrees > 360;
}

// A code or a locale name, as the window's language detection reads them.
std::optional<shared_enums::Language> parse_language(std::string_view text) {
    auto language = i18n::language_from_code(text);
    if (!language) return std::nullopt;
    // The cast carries the number over unchanged, so both language enums must list their languages
    // in the same order.
    return static_cast<shared_enums::Language>(*language);
}

// Only the exact word "default" gives none. An empty value gives an empty path, which is a set
// value and not the same as none.
std::optional<std::filesystem::path> path_or_default(std::string_view value) {
    if (value == "default") return std::nullopt;
    return std::filesystem::path(std::string(value));
}

// The player's own Minecraft files are read from wherever the launcher runs
// later: a relative path is kept as the folder it named when it was given.
std::optional<std::filesystem::path> absolute_path_or_default(std::string_view value) {
    auto path = path_or_default(value);
    // None and an empty path pass through unchanged, so neither is turned into a folder.
    if (!path || path->empty()) return path;
    std::error_code ec;
    auto whole = std::filesystem::absolute(*path, ec);
    // With /home/p as the current folder, "mc/../game" becomes /home/p/game. The clean-up works on
    // the text alone and follows no links. If the current folder cannot be read, the path is kept
    // as typed.
    return ec ? path : whole.lexically_normal();
}

// The field is written only after the value has parsed. Since "default" is refused here, a field
// once set to on or off cannot go back to unset this way.
base::Result<void> on_off_into(std::optional<bool>& field, std::string_view value) {
    TORVANE_TRY_ASSIGN(bool on, parse_on_off(value));
    field = on;
    return {};
}

std::string path_text(const std::filesystem::path& path) { return base::lossy_text(path.native()); }

// None becomes JSON null, while a set but empty string stays "", so a reader of the view can tell
// the two apart.
json::Value text_or_null(const std::optional<std::string>& text) {
    return text ? json::Value(*text) : json::Value(nullptr);
}
json::Value path_or_null(const std::optional<std::filesystem::path>& path) {
    return path ? json::Value(path_text(*path)) : json::Value(nullptr);
}

}  // namespace

std::optional<shared_enums::Profile> parse_profile(std::string_view text) {
    text = trim(text);
    if (text == "performance" || text == "fast") return shared_enums::Profile::Performance;
    if (text == "dev") return shared_enums::Profile::Dev;
    if (text == "release") return shared_enums::Profile::Release;
    return std::nullopt;
}

base::Result<bool> parse_on_off(std::string_view value) {
    if (value == "on" || value == "true") return true;
    if (value == "off" || value == "false") return false;
    return base::fail(fmt::format("{}: say on or off", value));
}

base::Result<void> apply_setting(Settings& settings, std::string_view key, std::string_view value,
                                     const ApplyContext& context) {
    // Each step works on a copy, so a refusal leaves the record as it was.
    Settings next = settings;
    if (key == "proxy") {
        const std::string_view trimmed = trim(value);
        if (trimmed.empty() || value == "default") {
            next.proxy.reset();
        } else {
            TORVANE_TRY(http_agent::validate_proxy_address(value));
            next.proxy = std::string(trimmed);
        }
    } else if (key == "accent") {
        auto accent = Accent::parse(value);
        // The second test is needed because Accent::parse accepts 400 and wraps it round the
        // circle. A preset name or a colour code passes that test, since neither reads as a
        // number.
        if (!accent || hue_out_of_range(value))
            return base::fail(fmt::format("{}: say {}, a colour like #2563eb or a hue in degrees (0 to 360)", value,
                                          fmt::join(settings::accent_preset_texts(), ", ")));
        next.accent = *accent;
    } else if (key == "language") {
        const std::string_view trimmed = trim(value);
        if (trimmed == "system" || trimmed == "default") {
            // None stands for following the system, and settings_view shows it as "system".
            next.language.reset();
        } else {
            auto language = parse_language(value);
            if (!language)
                return base::fail(fmt::format("{}: say system, {}", value, i18n::joined_codes(", ", " or ")));
            next.language = *language;
        }
    } else if (key == "server-dir") {
        next.server_dir = path_or_default(value);
    } else if (key == "background") {
        const std::string_view trimmed = trim(value);
        if (trimmed.empty() || trimmed == "default") {
            next.background.reset();
        } else {
            // Tested before the call because an empty std::function throws when called. Clearing
            // the background above needs no importer, so "default" works in every build.
            if (!context.import_background)
                return base::fail("Background pictures are not available in this build yet.");
            TORVANE_TRY_ASSIGN(next.background, context.import_background(std::string(value)));
        }
    } else if (key == "minecraft-dir") {
        next.minecraft_dir = absolute_path_or_default(value);
    } else if (key == "minecraft-jar") {
        next.minecraft_jar = absolute_path_or_default(value);
    } else if (key == "keep-versions") {
        if (value == "default") {
            next.keep_versions.reset();
        } else {
            auto count = whole_number(value);
            // Zero parses as a whole number, so it needs its own test. "default" never gets here
            // and clears the field instead.
            if (!count || *count < 1) return base::fail(fmt::format("{}: say a number from 1, or default", value));
            next.keep_versions = *count;
        }
    } else if (key == "while-playing") {
        auto choice = parse_while_playing(value);
        if (!choice) return base::fail(fmt::format("{}: say stay, minimize or hide", value));
        next.while_playing = *choice;
    } else if (key == "native-profile") {
        if (value == "default") {
            next.native_profile.reset();
        } else {
            auto profile = parse_profile(value);
            if (!profile) return base::fail(fmt::format("{}: say performance, dev or release", value));
            next.native_profile = *profile;
        }
        // Cleared for "default" as well as for a named profile, so an older native_release flag
        // does not outlive the new choice.
        next.native_release = false;
    } else if (key == "native-cache-gib") {
        if (value == "default") {
            next.native_cache_gib.reset();
        } else {
            auto gib = whole_number(value);
            // The limit keeps the size in bytes within 64 bits: 2^34 GiB times 2^30 bytes is 2^64,
            // one more than fits. Zero is accepted and stored as a real value, distinct from
            // unset.
            if (!gib || *gib >= (std::uint64_t{1} << 34))
                return base::fail("Enter a cache limit in GiB; 0 disables automatic cleanup.");
            next.native_cache_gib = *gib;
        }
    } else if (key == "selected-version") {
        // What is stored is the resolver's answer, not the typed text. A version it cannot resolve
        // ends the change here with the resolver's error.
        TORVANE_TRY_ASSIGN(next.selected, game_builds::resolve_game_version(context.folders, value));
    } else if (key == "opening-animation") {
        TORVANE_TRY_ASSIGN(bool on, parse_on_off(value));
        // The record keeps the opposite of what the player types: "on" stores skip_opening as
        // false. settings_view turns it round again, so both change together.
        next.skip_opening = !on;
    } else if (key == "game-architecture") {
        auto architecture = game_builds::parse_game_architecture(value);
        if (!architecture) return base::fail("Say auto, x64 or arm64 for the game architecture.");
        // Auto is accepted on every computer. host_is_arm64 starts as false, so a caller that
        // leaves it unset gets x64 and arm64 refused.
        if (*architecture != Architecture::Auto && !context.host_is_arm64)
            return base::fail("Manual game architectures are available on Windows ARM only.");
        next.game_architecture = *architecture;
    } else if (key == "prune-old-versions") {
        TORVANE_TRY(on_off_into(next.prune_old_versions, value));
    } else if (key == "install-new-versions") {
        TORVANE_TRY(on_off_into(next.install_new_versions, value));
    } else {
        return base::fail(fmt::format("No setting {}.", key));
    }
    // The only write to the caller's record. Every refusal above returns before it, so a new
    // branch must edit next and never settings.
    settings = std::move(next);
    return {};
}

ViewFacts view_facts(const run_context::Folders& folders, const Settings& settings, bool no_ai) {
    ViewFacts facts;
    // With no version named, the resolver picks the one in use. A failure is dropped and leaves
    // the field empty, which the view shows as null.
    if (auto version = game_builds::resolve_game_version(folders, std::nullopt)) facts.selected_version = *version;
    facts.server_dir = settings.server_dir ? *settings.server_dir : folders.launcher_home() / "server";
    if (settings.background)
        facts.background = settings::background_picture_path(folders.launcher_home(), *settings.background);
    facts.no_ai = no_ai;
    return facts;
}

json::Value settings_view(const Settings& s, const ViewFacts& facts) {
    json::Object view;
    // One slot for each value below. Adding a value means raising this number and the count given
    // in the header.
    view.reserve(19);
    view.emplace_back("selected_version", text_or_null(facts.selected_version));
    // The enum's number is the index into its table of names, so the names must stay in the order
    // of the enumerators. The other enum values below depend on the same rule.
    view.emplace_back("game_architecture", std::string(json::EnumNames<Architecture>::names[static_cast<std::size_t>(
                                               s.game_architecture)]));
    view.emplace_back("minecraft_dir", path_or_null(s.minecraft_dir));
    view.emplace_back("minecraft_jar", path_or_null(s.minecraft_jar));
    view.emplace_back("server_dir", path_text(facts.server_dir));
    // An unset choice shows as true, so the view cannot tell "never chosen" from "on".
    view.emplace_back("install_new_versions", s.install_new_versions.value_or(true));
    view.emplace_back("prune_old_versions", s.prune_old_versions.value_or(true));
    view.emplace_back("keep_versions", s.effective_keep_versions());
    view.emplace_back("opening_animation", !s.skip_opening);
    view.emplace_back("game_args", base::lossy_text(s.game_args));
    // Agents read this view; the saved file keeps the full text.
    view.emplace_back("proxy", s.proxy ? json::Value(base::lossy_text(http_agent::redact_proxy_url(*s.proxy)))
                                       : json::Value(nullptr));
    view.emplace_back("desktop_entry", s.desktop_entry.value_or(true));
    view.emplace_back("while_playing", std::string(json::EnumNames<shared_enums::WhilePlaying>::names[static_cast<std::size_t>(
                                           s.while_playing)]));
    view.emplace_back("language", s.language ? std::string(json::EnumNames<shared_enums::Language>::names[static_cast<std::size_t>(
                                                   *s.language)])
                                             : std::string("system"));
    view.emplace_back("accent", s.accent.setting_text());
    view.emplace_back("background", path_or_null(facts.background));
    view.emplace_back("native_profile", std::string(json::EnumNames<shared_enums::Profile>::names[static_cast<std::size_t>(
                                            s.effective_native_profile())]));
    // Only an unset limit shows as 30. A stored 0 still shows as 0, because value_or looks at
    // whether a value is set and not at what it is.
    view.emplace_back("native_cache_gib", s.native_cache_gib.value_or(30));
    view.emplace_back("no_ai", facts.no_ai);
    return json::Value(std::move(view));
}

}  // namespace settings_service
