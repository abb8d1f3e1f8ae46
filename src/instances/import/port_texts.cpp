/*
 * Builds the wording for a ported pack and removes a pack's folder. The summary is counted from
 * the port's coverage rows on each call, while a single row's text is looked up in a fixed table,
 * translated when found there and extended with how many mods it waits for. Removal is separate
 * from both and picks its route by whether the folder reads as a home pack.
 */
#include "import/port_texts.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "content/home_packs.hpp"
#include "i18n/i18n.hpp"
#include "platform/trash.hpp"

namespace imports {
namespace {

using torvane_port_pack::PortStatus;

// Lookup is by exact equality, so a sentence that differs from a row's text by one character no
// longer matches and the row stays untranslated. Each entry is also the key handed to the
// translator.
constexpr std::string_view plain_texts[] = {
    "Nothing to port.",
    "It does not come over yet.",
    "Not downloaded yet; Port gets it.",
    "Shader packs are not converted yet.",
    "Torvane has not worked out what this mod needs yet.",
    "Built into Torvane already, so there is nothing to port.",
    "Nothing to port: Torvane has it built in or does not need it.",
    "It joins other mods together, so it waits until those are ported.",
    "Torvane could not use this resource pack yet; the technical detail says why.",
    "Made for Minecraft 1.20 or older: Torvane ports mods made for 1.21 and later.",
    "Content only (blocks, items, structures). It can come over once its jar is here.",
    "Pack tooling or a game feature that Torvane already has, so there is nothing to port.",
    "It makes the game faster. Torvane's own engine does that, so there is nothing to port.",
    "Its blocks and items came over and passed Torvane's checks; the mod's own code is not run.",
    "Content only (blocks, items, structures). Its jar is here, but it has not been carried over yet.",
    "A library other mods build on. Torvane's mod API and SDK take its place, so there is nothing to port.",
    "Copied as a resource pack; Torvane has not checked how it renders. Turn it on in the game's Resource Packs "
    "screen.",
    "Needs the game's client interfaces (keys, targeting, inventory reading, interface, rendering), so it does not "
    "come over yet.",
    "Torvane cannot tell yet what this mod does (it needs its jar or a reviewed entry), so it cannot say whether it "
    "will come over.",
    "Part of it came over, but something is left out, differs from the original or has not been checked yet; the "
    "technical detail says what.",
    "Needs mobs, custom rendering and models, dimensions or new game hooks that Torvane's mod API does not have yet, "
    "so it does not come over.",
    "Needs what blocks and items do when used, placed, broken or ticked, which Torvane's mod API cannot run from a "
    "mod yet, so it does not come over.",
    "Needs machine-style features (block entities, menus, item, fluid and energy handling, networking) that Torvane's "
    "mod API does not have yet, so it does not come over.",
};
// Neighbouring literals join into one string, so a comma lost between two entries would silently
// merge them; the count then drops to 22 and the build stops.
static_assert(std::size(plain_texts) == 23);

}  // namespace

std::string port_summary(const ports::Port& port) {
    auto count = [&](PortStatus status) {
        return std::ranges::count_if(port.coverage, [&](const auto& row) { return row.status == status; });
    };
    const auto ported = count(PortStatus::ported), partial = count(PortStatus::partial);
    // One form for every count, 1 included: the sentence is fixed as written.
    const std::string left_off =
        port.notes.empty() ? "" : fmt::format("; {} are left off (listed under the pack)", port.notes.size());
    // Partly ported rows count as carried over. With 10 rows, 4 ported, 2 partial, 3 not yet and 1
    // not needed, it reads "6 of its 10 files carried over (4 ported, 2 partly), 3 don't yet, 1
    // aren't needed".
    return fmt::format(
        "{} is imported{}: {} of its {} files carried over ({} ported, {} partly), {} don't yet, {} aren't needed{}. "
        "{} resource packs available; enable them in Resource Packs. Its list says why.",
        port.display_name(), port.dev_mods.empty() ? "" : " and ported", ported + partial, port.coverage.size(), ported,
        partial, count(PortStatus::not_yet), count(PortStatus::not_needed), left_off, port.packs_ready);
}

std::string coverage_row_plain_text(const torvane_port_pack::Row& row) {
    // Starts from the row's own words, so a text missing from the table still appears as it is.
    std::string text = row.plain;
    for (std::size_t i = 0; i < std::size(plain_texts); ++i)
        if (plain_texts[i] == row.plain) text = i18n::translate(plain_texts[i]);
    // One mod has its own sentence because the counted one says "mods"; a count of zero adds
    // nothing.
    if (row.waiting == 1)
        text += " " + std::string(i18n::translate("It also waits for 1 mod it depends on that is not ported yet."));
    else if (row.waiting > 1)
        text += " " + i18n::translate_with("It also waits for {count} mods it depends on that are not ported yet.",
                                           {{"count", std::to_string(row.waiting)}});
    return text;
}

base::Result<void> remove_modpack(const std::filesystem::path& game_home, const std::filesystem::path& folder) {
    if (content::read_home_pack(folder)) return content::remove_home_pack(game_home, folder);
    // The comparison is on normalized text and resolves no links. A folder deeper down has another
    // parent, and a trailing slash makes parent_path return the folder itself, so both are
    // refused.
    const auto parent = folder.parent_path();
    if (!folder.has_parent_path() || parent.lexically_normal() != ports::ports_dir(game_home).lexically_normal())
        return base::fail(fmt::format("{} is not an imported pack", base::display(folder)));
    // To the trash rather than deleted: a port holds what the player ported.
    if (auto moved = platform::move_to_trash(folder); !moved)
        return base::fail(fmt::format("{}: {}", base::display(folder), moved.error().message()));
    return {};
}

}  // namespace imports
