// The fit rules for content of the game, the Java Edition loaders and data packs.
#include "content/fit.hpp"

#include "content/installed_lists.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "run_context/folders.hpp"

namespace content {
namespace {

using Kind = installed::Kind;
using Level = FitVerdict::Level;
using Part = FitVerdict::Part;

constexpr std::array<std::string_view, 4> java_loaders = {"forge", "quilt", "fabric", "neoforge"};

bool holds(std::span<const std::string> list, std::string_view text) {
    return std::ranges::find(list, text) != list.end();
}

bool has_java_loader(std::span<const std::string> loaders) {
    return std::ranges::any_of(loaders, [](const std::string& l) { return std::ranges::find(java_loaders, l) != java_loaders.end(); });
}

// Accepts digits with single dots between them: "1.21.4" passes, while "24w14a", "1.21-pre1" and
// "1..2" don't.
bool is_plain_release(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            // Looking one character ahead stays in range, because a text ending in a dot was
            // refused above.
            if (text[i + 1] == '.') return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A version that already carries a verdict, or has no files, is never picked.
bool usable(const ModrinthVersion& v) { return !v.verdict && !v.files.empty(); }

bool has_game_version(const ModrinthVersion& v) { return holds(v.game_versions, run_context::game_minecraft_version); }

}  // namespace

// Compares versions by their numbers, so "1.21" beats "1.9" although it sorts lower as text.
// Snapshots and other names that aren't plain releases are skipped; a list with none but those
// gives nullopt.
std::optional<std::string> newest_release_version(std::span<const std::string> game_versions) {
    const std::string* newest = nullptr;
    std::vector<std::uint32_t> newest_numbers;
    for (const auto& version : game_versions) {
        if (!is_plain_release(version)) continue;
        auto numbers = version_number_parts(version);
        // Lexicographic order makes a longer list with the same beginning the greater.
        if (!newest || !(numbers < newest_numbers)) {
            newest = &version;
            newest_numbers = std::move(numbers);
        }
    }
    return newest ? std::optional<std::string>(*newest) : std::nullopt;
}

// Tells whether mods for this version can be ported. Under the old "1.x" numbering the second
// number decides: "1.21.4" passes with 21, "1.20.6" fails with 20. Otherwise the first number must
// be at least 26, so "26.1" passes and a bare "1" fails.
bool is_portable_game_version(std::string_view version) {
    std::vector<std::uint64_t> numbers;
    std::size_t start = 0;
    std::size_t dots = 0;
    for (auto c : version) dots += c == '.';
    while (true) {
        const auto dot = version.find('.', start);
        const auto part = version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        std::uint64_t n = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // A part must be digits to its end: "21-rc1" stops at the dash. Empty parts and numbers
        // too large for 64 bits end the loop as well.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) break;
        numbers.push_back(n);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Catches a loop that ended early: "1.21-rc1" has one dot but yields one number where two are
    // needed, so it is refused instead of being read as "1".
    if (numbers.empty() || numbers.size() != dots + 1) return false;
    if (numbers.size() >= 2 && numbers[0] == 1) return numbers[1] > 20;
    return numbers[0] >= 26;
}

// Judges a project or a single version from its lists alone. The "torvane" loader is looked at
// first and settles the matter for any kind; after it, each kind has its own rules. An empty
// verdict means there is nothing to tell the player.
FitVerdict fit_verdict(Kind kind, std::span<const std::string> game_versions, std::span<const std::string> loaders) {
    const bool for_this_game = holds(game_versions, run_context::game_minecraft_version);
    const auto newest = newest_release_version(game_versions);
    // The sentences are source texts with a "{version}" filled in after any lookup.
    const auto verdict = [](Level level, std::vector<Part> parts) {
        // The parts keep sentence and version apart, while `text` holds the filled sentences
        // joined by spaces. Only the first placeholder of a sentence is filled.
        FitVerdict v{level, {}, std::move(parts)};
        for (const auto& part : v.parts) {
            std::string sentence(part.sentence);
            if (const auto at = sentence.find("{version}"); at != std::string::npos)
                sentence.replace(at, std::string_view("{version}").size(), part.version);
            v.text += (v.text.empty() ? "" : " ") + sentence;
        }
        return v;
    };
    if (holds(loaders, "torvane")) {
        // Without a plain release in the list there is no version to name, so the content is let
        // through.
        if (!newest || for_this_game) return {};
        return verdict(Level::No, {Part{"Made for Torvane on {version}.", *newest}});
    }
    switch (kind) {
    case Kind::Modpack:
        return verdict(Level::Note, {Part{"Torvane runs the mods it can port, from your own downloads.", {}}});
    case Kind::Mod:
        if (!has_java_loader(loaders)) return verdict(Level::No, {Part{"Not a Fabric, NeoForge or Forge mod.", {}}});
        // One portable version is enough: a list of "1.20.1" and "1.21.1" gets the note, not a
        // refusal.
        if (std::ranges::any_of(game_versions, [](const std::string& v) { return is_portable_game_version(v); }))
            return verdict(Level::Note, {Part{"Not checked yet: the launcher reads its jar to say what of it ports.", {}}});
        if (!newest)
            return verdict(Level::No,
                           {Part{"Made for an unknown version: Torvane ports mods made for 1.21 and later.", {}}});
        // `newest` is set here, as the case without one has just returned. A list of "1.19.2" and
        // "1.20.1" names 1.20.1.
        return verdict(Level::No, {Part{"Made for {version}: Torvane ports mods made for 1.21 and later.", *newest}});
    case Kind::Shader:
        return verdict(Level::No, {Part{"Not one of Torvane's own shader packs.", {}}});
    // A data pack is never refused for its version: it gets a note in any case, with one more
    // sentence in front when this game's version isn't listed.
    case Kind::DataPack: {
        std::vector<Part> parts;
        if (!for_this_game) {
            if (newest) parts.push_back(Part{"Made for {version}: the game may refuse it.", *newest});
            else parts.push_back(Part{"Lists no Minecraft version.", {}});
        }
        parts.push_back(Part{"Torvane runs a data pack's functions, function tags, predicates and item modifiers; not yet "
                         "its recipes, loot tables, advancements, other tags or worldgen.",
                         {}});
        return verdict(Level::Note, std::move(parts));
    }
    case Kind::ResourcePack:
        // Resource packs go on to the rules after the switch.
        break;
    }
    if (for_this_game) return {};
    if (newest)
        return verdict(Level::Note, {Part{"Made for {version}: it loads with vanilla's compatibility warning, and what "
                                      "changed since may look wrong.",
                                      *newest}});
    return verdict(Level::Note, {Part{"Lists no Minecraft version.", {}}});
}

// A search hit has no loader list of its own here; its categories stand in for it, so loader names
// are looked for there.
FitVerdict version_fit_verdict(const ModrinthHit& hit) { return fit_verdict(hit.kind, hit.versions, hit.categories); }

// Gives the first fitting version in the order of the list, with no sorting, so the caller's order
// decides between several. The result points into `versions` and is null when none fits.
const ModrinthVersion* pick_project_version(Kind kind, std::span<const ModrinthVersion> versions, bool fallback) {
    auto first = [&](auto&& keep) -> const ModrinthVersion* {
        for (const auto& v : versions)
            if (usable(v) && keep(v)) return &v;
        return nullptr;
    };
    // A single version with the "torvane" loader puts the whole project under this rule: the
    // game's version must be listed, and `fallback` has no say.
    if (std::ranges::any_of(versions, [](const ModrinthVersion& v) { return holds(v.loaders, "torvane"); }))
        return first(has_game_version);
    switch (kind) {
    case Kind::Mod: {
        auto made_for = [](const ModrinthVersion& v) { return has_java_loader(v.loaders) && has_game_version(v); };
        // An exact match anywhere in the list wins over an earlier version that is merely
        // portable, hence two passes.
        if (auto* v = first(made_for)) return v;
        if (!fallback) return nullptr;
        return first([](const ModrinthVersion& v) {
            return has_java_loader(v.loaders) &&
                   std::ranges::any_of(v.game_versions, [](const std::string& g) { return is_portable_game_version(g); });
        });
    }
    case Kind::DataPack: {
        auto datapack = [](const ModrinthVersion& v) { return holds(v.loaders, "datapack"); };
        if (auto* v = first([&](const ModrinthVersion& v) { return datapack(v) && has_game_version(v); })) return v;
        return fallback ? first(datapack) : nullptr;
    }
    case Kind::ResourcePack:
    case Kind::Modpack:
    case Kind::Shader:
        break;
    }
    auto level_of = [&](const ModrinthVersion& v) { return fit_verdict(kind, v.game_versions, v.loaders).level; };
    // For a resource pack a note means it was made for another version or lists none, so the first
    // pass skips it. For a modpack a note is the best verdict to be had at this point, so it
    // counts as a match. A shader here is always judged No and finds nothing.
    if (auto* v = first([&](const ModrinthVersion& v) {
            const auto level = level_of(v);
            return level == Level::Works || (level == Level::Note && kind != Kind::ResourcePack);
        }))
        return v;
    if (!fallback) return nullptr;
    // What this adds in practice is resource packs with a note.
    return first([&](const ModrinthVersion& v) { return level_of(v) != Level::No; });
}

// Gives the name back unchanged or not at all; nothing is repaired. The limit of 200 counts bytes,
// so a name in a non-Latin script reaches it with fewer characters. Refusing a leading dot also
// rules out "." and "..".
std::optional<std::string> plain_file_name(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '.' || name.back() == ' ' || name.back() == '.')
        return std::nullopt;
    std::string_view rest = name;
    while (!rest.empty()) {
        const char32_t c = base::take_code_point(rest);
        // Covers the control characters below 32, and DEL with the block after it, from 127 to
        // 159.
        if (c < 32 || (c >= 127 && c <= 159)) return std::nullopt;
        // Both slashes are in this set, so an accepted name is always a single path component.
        if (std::u32string_view(U"\"*/:<>?\\|").find(c) != std::u32string_view::npos) return std::nullopt;
    }
    return std::string(name);
}

}  // namespace content
