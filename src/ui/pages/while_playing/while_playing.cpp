/*
 * Builds the settings rows from the record and turns a clicked control's id back into a change of
 * that record. The rows hold no state: after a click the caller builds them again to see the new
 * choice. Options and clicks meet only through the id strings, so an id made in a row function
 * must match what apply or choose_architecture looks for. The two text fields work apart from
 * this, from the typed text alone.
 */
#include "while_playing/while_playing.hpp"

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "http_agent/http_agent.hpp"
#include "i18n/i18n.hpp"

namespace while_playing {
namespace {

using shared_enums::Profile;
using shared_enums::WhilePlaying;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

using shared_enums::GameArchitecture;
// The label is both the text to translate and the end of the option's id, so changing one here
// changes the id as well.
constexpr std::pair<GameArchitecture, std::string_view> architectures[] = {
    {GameArchitecture::Auto, "Automatic"}, {GameArchitecture::X64, "x64"}, {GameArchitecture::Arm64, "ARM64"}};

constexpr std::pair<Profile, std::string_view> profiles[] = {
    {Profile::Performance, "Performance build"}, {Profile::Dev, "Dev build"}, {Profile::Release, "Release build"}};

}  // namespace

Row while_playing_row(const settings::Settings& s) {
    // Only Stay is tested, so any other stored value selects Minimise and exactly one option is
    // chosen.
    const bool stay = s.while_playing == WhilePlaying::Stay;
    return {tr("While playing"),
            stay ? tr("The launcher stays open while you play.")
                 : tr("The launcher goes down when the game starts, and comes back when it closes."),
            {{"while-playing-Stay", tr("Stay"), stay}, {"while-playing-Minimise", tr("Minimise"), !stay}},
            false};
}

Row mods_update_row(const settings::Settings& s) {
    return {tr("Update registry mods automatically"),
            tr("At start and before you play, what you installed from Torvane's registry moves to its newest version "
               "for this game. Never inside a modpack, and an update that would remove blocks or items waits for you."),
            {},
            s.mods_auto_update.value_or(true)};
}

Row native_profile_row(const settings::Settings& s) {
    const auto chosen = s.effective_native_profile();
    // Kept untranslated until the row is built, where the chosen sentence is looked up whole; the
    // full stop is added there, so these texts end without one.
    std::string_view detail = "The everyday build for playing with mods";
    if (chosen == Profile::Dev)
        detail = "For developing a mod: about 6× faster to rebuild a mod edit, game logic up to about twice as slow";
    if (chosen == Profile::Release) detail = "Release build: slower to build, slightly faster game";
    Row row{tr("Native mods"),
            fmt::format("{} {}.", tr("Experimental. Builds the native mods you trust into a game of their own."),
                        tr(detail)),
            {},
            false};
    // The id takes the untranslated label, so it stays the same in every language and apply can
    // find the profile by it.
    for (const auto& [profile, label] : profiles)
        row.options.push_back({fmt::format("settings-native-profile-{}", label), tr(label), profile == chosen});
    return row;
}

bool apply(settings::Settings& s, std::string_view id) {
    if (id == "while-playing-Stay") {
        s.while_playing = WhilePlaying::Stay;
    } else if (id == "while-playing-Minimise") {
        s.while_playing = WhilePlaying::Minimize;
    } else if (id == "mods-auto-update") {
        // Unset counts as on, so the first click on a fresh record stores false, not true.
        s.mods_auto_update = !s.mods_auto_update.value_or(true);
    } else if (id.starts_with("settings-native-profile-")) {
        // The prefix is 24 characters long: "settings-native-profile-Dev build" leaves "Dev
        // build".
        const auto label = id.substr(24);
        bool found = false;
        for (const auto& [profile, name] : profiles)
            if (name == label) {
                s.native_profile = profile;
                found = true;
            }
        // An unknown label leaves before anything is written, so the record stays as it was.
        if (!found) return false;
        // The explicit choice replaces the older flag, so the record does not keep both.
        s.native_release = false;
    } else {
        return false;
    }
    return true;
}

std::optional<Row> architecture_row(const settings::Settings& s, bool host_is_arm64) {
    if (!host_is_arm64) return std::nullopt;
    Row row{tr("Game architecture"),
            tr("Automatic follows this launcher's architecture. On Windows ARM, choose x64 or ARM64. Releases without "
               "ARM64 use the signed x64 build."),
            {},
            false};
    for (const auto& [value, label] : architectures)
        row.options.push_back({fmt::format("game-architecture-{}", label), tr(label), value == s.game_architecture});
    return row;
}

// False covers two cases, an id that is no architecture option and the option already chosen; the
// record is untouched in both.
bool choose_architecture(settings::Settings& s, std::string_view id) {
    for (const auto& [value, label] : architectures)
        if (id == fmt::format("game-architecture-{}", label)) {
            if (value == s.game_architecture) return false;
            s.game_architecture = value;
            return true;
        }
    return false;
}

FieldRow proxy_row(std::string_view typed, bool focused) {
    FieldRow row{tr("Proxy"),
                 tr("Downloads, sign-ins and updates go through this proxy (http://host:port, socks5://host:port). Empty "
                    "means none: HTTPS_PROXY is used instead when the launcher was started with one."),
                 tr("For example http://127.0.0.1:7890")};
    // While the field has the focus the address may be half typed, so it is not judged yet.
    if (focused) return row;
    if (auto checked = http_agent::validate_proxy_address(typed); !checked) {
        row.description = checked.error().message();
        row.problem = true;
    }
    return row;
}

std::optional<std::string> stored_proxy(std::string_view typed) {
    const auto trimmed = base::unicode::trim(typed);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

FieldRow game_args_row() {
    return {tr("Game arguments"),
            tr("Extra arguments for the game, passed through as-is (quotes group a word with spaces). Applies the next "
               "time the game starts."),
            tr("For example --server-thread")};
}

}  // namespace while_playing
