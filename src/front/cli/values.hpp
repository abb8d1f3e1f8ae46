/*
 * Builds compile-time tables of the words a command-line argument can take, each entry pairing a
 * word with a help text that may be empty. Some tables are spelled out by hand, while others are
 * generated from name lists kept in the settings, packs and shared enums headers and so follow
 * those lists without an edit here. The setting_values table ties the two halves together by
 * mapping a settings key to the table of words for its value. The default constants near the end
 * are read out of the tables by position, so the order of entries matters as much as their
 * content.
 */
#pragma once
// The fixed value lists of the command line, in declaration order.

#include <array>
#include <cstddef>
#include <string_view>

#include "cli/tree.hpp"
#include "packs/pack_records.hpp"
#include "settings/accent.hpp"
#include "shared_enums/shared_enums.hpp"

namespace cli::values {

// Values without help texts from a list the records keep, then `extra` words.
template <std::size_t N, std::size_t M = 0>
constexpr std::array<PossibleValue, N + M> plain_values(const std::array<std::string_view, N>& names,
                                                        const std::array<std::string_view, M>& extra = {}) {
    // The names take slots 0 to N-1 and the extra words follow from slot N: two names and one
    // extra word give three entries, with the extra one at index 2. Without a second argument M is
    // 0 and the second loop does not run.
    std::array<PossibleValue, N + M> values{};
    for (std::size_t i = 0; i < N; ++i) values[i] = {names[i], {}};
    for (std::size_t i = 0; i < M; ++i) values[N + i] = {extra[i], {}};
    return values;
}

inline constexpr std::array<PossibleValue, 5> shells{{
    {"bash", {}}, {"elvish", {}}, {"fish", {}}, {"powershell", {}}, {"zsh", {}}}};

// A key added here also needs a row in setting_values before any words are tied to its value;
// selected-version is the one key without such a row.
inline constexpr std::array<PossibleValue, 16> setting_keys{{
    {"selected-version", {}}, {"minecraft-dir", {}}, {"minecraft-jar", {}}, {"server-dir", {}},
    {"install-new-versions", {}}, {"prune-old-versions", {}}, {"keep-versions", {}},
    {"opening-animation", {}}, {"game-architecture", {}}, {"proxy", {}}, {"while-playing", {}},
    {"language", {}}, {"accent", {}}, {"background", {}}, {"native-profile", {}},
    {"native-cache-gib", {}}}};

// What completion offers for the value of a settings key.
inline constexpr std::array<PossibleValue, 4> switch_words{{{"on", {}}, {"off", {}}, {"true", {}}, {"false", {}}}};
// For keys such as proxy and keep-versions, whose other values are not a fixed list.
inline constexpr std::array<PossibleValue, 1> default_word{{{"default", {}}}};
inline constexpr std::array<PossibleValue, 3> architecture_words{{{"auto", {}}, {"x64", {}}, {"arm64", {}}}};
inline constexpr std::array<PossibleValue, 3> while_playing_words{{{"stay", {}}, {"minimize", {}}, {"hide", {}}}};
// "system", then every interface language's code in list order.
inline constexpr auto language_words = [] {
    using Codes = json::EnumNames<shared_enums::Language>;
    // One slot more than there are languages, because "system" takes index 0 and each code moves
    // up by one: the code at index 0 of the enum's names lands at index 1.
    std::array<PossibleValue, Codes::names.size() + 1> values{};
    values[0] = {"system", {}};
    for (std::size_t i = 0; i < Codes::names.size(); ++i) values[i + 1] = {Codes::names[i], {}};
    return values;
}();
// Here the additional word comes after the names, unlike language_words, where it comes first.
inline constexpr auto accent_words = plain_values(settings::accent_names, std::array<std::string_view, 1>{"default"});
// Repeats the words of build_profiles and adds "default", so a profile added to one table has to
// be added to the other as well.
inline constexpr std::array<PossibleValue, 4> profile_words{{
    {"performance", {}}, {"dev", {}}, {"release", {}}, {"default", {}}}};
// Rows refer to the word tables by name, so those must be declared above this one. The rows for
// minecraft-dir, minecraft-jar, server-dir and background set the third field to true; the rest
// leave it at its default.
inline constexpr std::array<ChoicesAfter, 15> setting_values{{
    {"minecraft-dir", default_word, true},        {"minecraft-jar", default_word, true},
    {"server-dir", default_word, true},           {"background", default_word, true},
    {"install-new-versions", switch_words},       {"prune-old-versions", switch_words},
    {"opening-animation", switch_words},          {"keep-versions", default_word},
    {"native-cache-gib", default_word},           {"proxy", default_word},
    {"game-architecture", architecture_words},    {"while-playing", while_playing_words},
    {"language", language_words},                 {"accent", accent_words},
    {"native-profile", profile_words}}};

inline constexpr std::array<PossibleValue, 3> build_profiles{{
    {"performance", {}}, {"dev", {}}, {"release", {}}}};

inline constexpr std::array<PossibleValue, 4> game_modes{{
    {"survival", {}}, {"creative", {}}, {"adventure", {}}, {"spectator", {}}}};

inline constexpr std::array<PossibleValue, 4> difficulties{{
    {"peaceful", {}}, {"easy", {}}, {"normal", {}}, {"hard", {}}}};

inline constexpr std::array<PossibleValue, 4> agent_clients{{
    {"claude-code", {}}, {"codex", {}}, {"cursor", {}}, {"generic", {}}}};

// Narrower than switch_words, which also lists "true" and "false".
inline constexpr std::array<PossibleValue, 2> on_off{{{"on", {}}, {"off", {}}}};

// `PackKindArg`
inline constexpr auto pack_kinds = plain_values(packs::pack_kind_names);

// `ExportFormatArg`
inline constexpr std::array<PossibleValue, 2> export_formats{{
    {"mrpack", "Modrinth's modpack format"}, {"zip", "The game folder's layout, zipped"}}};

// `ContentKindArg`
inline constexpr std::array<PossibleValue, 5> content_kinds{{
    {"mod", {}},
    {"resource", {}},
    {"modpack", {}},
    {"shader", "Torvane's own shader packs (Torvane's registry only)"},
    {"datapack",
     "Data packs (Modrinth): install one into a world with `mods install <pack> --world <name>`"}}};

// `SourceArg`
inline constexpr std::array<PossibleValue, 3> sources{{
    {"modrinth", {}},
    {"curseforge", "CurseForge support is coming soon"},
    {"torvane", "Torvane's own registry: mods, modpacks and resource packs made for Torvane, reviewed"}}};

// The default texts of options that take a value of a list.
inline constexpr std::string_view default_export_format = export_formats[0].name;
inline constexpr std::string_view default_pack_kind = pack_kinds[0].name;
// Index 1 makes this "resource", not the first entry "mod". An entry inserted ahead of it would
// change the default without a compile error, and the same goes for the constants here that read
// index 0.
inline constexpr std::string_view default_content_kind = content_kinds[1].name;
inline constexpr std::string_view default_mod_source = sources[0].name;

// Hosts named inside help texts.
inline constexpr std::string_view paste_host = "mclo.gs";
inline constexpr std::string_view eula_url = "https://aka.ms/MinecraftEULA";
inline constexpr std::string_view rust_download_host = "static.rust-lang.org";
inline constexpr std::string_view github_repo_url = "https://github.com/OWNER/REPO";

}  // namespace cli::values
