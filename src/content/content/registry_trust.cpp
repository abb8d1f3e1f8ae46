/*
 * Turns what the index says about a project into short sentences a player can weigh before
 * installing. The notes are added in a fixed order: the maker, the signature, then either native
 * code with its build or the mod's capabilities. The wording of a capability comes from one table,
 * which the project page's text uses as well. An index that can't be loaded and an unknown project
 * both give an empty list, so callers can't tell the two apart.
 */
#include "content/registry_trust.hpp"

#include <array>

#include <fmt/format.h>

#include "content/registry_lists.hpp"
#include "run_context/folders.hpp"

namespace content {
namespace {

using torvane_mods::Capability;

// The position is the numeric value of the Capability, so reordering would describe one permission
// in another's words. Adjacent literals without a comma form one entry, as in the ninth and the
// last.
constexpr std::array<std::string_view, 12> capability_sentences = {
    "see your position, health and the time",
    "show you chat messages",
    "draw text on your screen",
    "save its own settings to disk",
    "run commands as you, with your permissions",
    "add blocks, items, mob effects and entity types to your worlds",
    "show its own screens and a settings page",
    "draw on your screen, shake and zoom the camera",
    "see the keys you hold and your clicks, take over the use button on its own items and the mouse wheel, and "
    "add keys",
    "see who is on the server and message them",
    "read and change the world's blocks",
    "read the game's recipes and items and which recipes you know, place recipes in your crafting grid and, in "
    "creative mode, give you items",
};

// The game revision a native version is built on: the second "/"-separated part of its `api`.
std::string_view pinned_revision(std::string_view api) {
    // "a/b/c" and "a/b" both give "b"; without a slash the result is empty. The returned view
    // points into api.
    const auto slash = api.find('/');
    if (slash == std::string_view::npos) return {};
    auto rest = api.substr(slash + 1);
    return rest.substr(0, rest.find('/'));
}

}  // namespace

std::string_view capability_sentence(Capability capability) {
    // at() throws std::out_of_range for a capability beyond the table instead of reading past its
    // end.
    return capability_sentences.at(static_cast<std::size_t>(capability));
}

std::string registry_policy_address() { return registry_addresses().site + "/mods/policy"; }

std::vector<std::string> registry_trust_notes(Registry& registry, std::string_view id,
                                              std::optional<std::string_view> build, const NativeFitNote& fit) {
    std::vector<std::string> notes;
    auto index = registry.load_index();
    if (!index) return notes;
    const auto* project = (*index)->find_project(id);
    if (!project) return notes;
    if (is_first_party(*project)) {
        notes.emplace_back("Made by Torvane");
    } else {
        // An index may list no author, or a blank one: name only the makers it gives.
        std::vector<std::string_view> makers;
        for (const auto& author : project->authors)
            if (!author.empty()) makers.push_back(author);
        const auto endorsement = fmt::format("Not made or endorsed by the Torvane project ({})", registry_policy_address());
        notes.push_back(makers.empty() ? endorsement
                                       : fmt::format("Made by {}. {}", fmt::join(makers, ", "), endorsement));
    }
    notes.emplace_back(project->key ? "Signed by its author: the launcher checks the signature"
                                    : "Unsigned: the launcher checks its checksum only");
    using Named = torvane_mods::ContentKind::Named;
    // Kinds other than a native mod or a plain mod, such as a modpack, get only the maker and
    // signature notes.
    if (project->kind.named() == Named::NativeMod) {
        notes.emplace_back(
            "Native code: it is compiled into the game and runs with full access to your computer. Its source was "
            "reviewed before it was listed");
        // The first version for the launcher's game version supplies the note, then the loop
        // stops. If no version matches, no build note is added.
        for (const auto& version : project->versions) {
            if (version.game != run_context::game_minecraft_version) continue;
            const auto pinned = pinned_revision(version.api);
            std::optional<std::string> note;
            // fit is called only when a build is known and a function was given. If it isn't
            // called or returns none, the note shows the first seven characters of the pinned
            // revision.
            if (build && fit) note = fit(*build, project->id, version.hooks, pinned, version.broken_on);
            notes.push_back(note ? *note : fmt::format("Built by the launcher on Torvane {}", pinned.substr(0, 7)));
            break;
        }
    } else if (project->kind.named() == Named::Mod && !project->versions.empty()) {
        const auto& capabilities = project->versions.front().capabilities;
        capability_lines(notes, capabilities);
        if (capabilities.empty()) notes.emplace_back("Asks for nothing beyond its own log");
    }
    return notes;
}

}  // namespace content
