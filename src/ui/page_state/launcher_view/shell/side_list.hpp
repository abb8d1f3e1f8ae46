// The side list's instance rows as plain data: the state label under each
// name with its tone, and the letter tile drawn where an entry has no picture.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher_view/shell/shell_state.hpp"
#include "settings/record.hpp"

namespace launcher_view {

// How an entry is listed: 0 a game instance, 1 a Java Edition instance,
// 2 a port ("port:" + its name), 3 a registry pack ("pack:" + its id).
struct SideEntry {
    std::string name;
    std::string title;
    std::uint8_t kind = 0;
    std::optional<std::string> pinned = std::nullopt;  // none: follows the selected build
    // The Java Edition part: its Minecraft version, and the loader (0 Fabric,
    // 1 Quilt, 2 Forge, 3 NeoForge) with its version.
    std::optional<std::string> java_version = std::nullopt;
    std::optional<std::uint8_t> loader = std::nullopt;
    std::optional<std::string> loader_version = std::nullopt;
};

// What the label rules ask of the rest of the window; an empty one answers no.
struct SideFacts {
    bool current = false;   // this entry is the current instance
    bool running = false;   // a game runs
    bool starting = false;  // a launch is under way
    std::optional<std::string> latest_release;
    std::vector<std::string> installed_versions;
    std::optional<std::string> selected;
    // A port's summary line; none when no port has that name.
    std::function<std::optional<std::string>(std::string_view port)> port_summary;
    std::function<bool(std::string_view tag)> resources_complete;
    // The build's own version text when `tag` is a local native build.
    std::function<std::optional<std::string>(std::string_view tag)> native_build;
};

// The instance sections: consecutive entries with the same group (none is a
// group of its own), in list order; each the group and its entries' indexes.
struct SideSection {
    std::optional<std::string> group;
    std::vector<std::size_t> entries;
};
std::vector<SideSection> side_sections(const std::vector<std::optional<std::string>>& groups);

// Tone of the status dot: Ready in the success colour, Starting and Missing
// in the warning colour, Offer in the accent, Faint in faint ink.
enum class StatusTone : std::uint8_t { Ready, Starting, Missing, Offer, Faint };
struct StateLabel {
    std::string text;
    std::uint8_t tone = 0;  // a StatusTone, kept a number for the rows' maps
};
// The glass look's label; `flat` leaves out Running, Starting and Update available.
StateLabel state_label(const SideEntry& entry, const SideFacts& facts, bool flat = false);
// The flat row's dot for a game instance: true (success) when its build is
// installed and prepared, false (warning) otherwise; none for the other kinds.
std::optional<bool> flat_ready_dot(const SideEntry& entry, const SideFacts& facts);

struct LetterTile {
    float size = 0;
    int radius = 0;
    std::uint32_t colour = 0;  // 0xRRGGBB
    std::string letter;        // upper-cased; "?" when the title has no letter or digit
    int font_size = 0;
    int weight = 600;
    std::string family;
};
// The tile of `title` in the colour text `colour` ("#rrggbb"; unreadable: the accent).
LetterTile letter_tile(std::string_view title, std::optional<std::string_view> colour, std::uint32_t accent, float size);
// A colour icon's 0xRRGGBB as the glass list reads it: leading "#"s skipped,
// the rest hexadecimal (an optional "+", at most eight digits); none when
// unreadable, which the tile draws in the accent.
std::optional<std::uint32_t> tile_colour(std::string_view text);

// The current instance: the entry named by the settings' `instance` (none
// names "torvane"), else the first entry; none for an empty list.
std::optional<std::size_t> current_entry(const std::vector<SideEntry>& entries, const std::optional<std::string>& chosen);

// Whether the row of `entry` is drawn selected: the current instance (the
// flat look: only on Home), unless the Mods page's modpacks listing shows a
// port, whose row alone is; a registry pack's row never.
bool entry_selected(const SideEntry& entry, bool current, const Shell& shell, bool flat = false);

// A click on an entry's row. An instance becomes the selected one (saved each
// time; a failed save keeps its sentence for the banner) and Home shows it; a
// port or a registry pack opens the Mods page's modpacks, the port shown there,
// and the selection stays.
void side_entry_clicked(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, const SideEntry& entry);
// A click on a hosted server's row: the Servers page shows it.
void side_server_clicked(Shell& shell, std::string folder);

// The side list's partner card: none once the player hid it, nor in the flat
// look while the Servers page shows its own banner. The flat card turns
// compact once the height the list leaves below its rows is under 410 px: the
// viewport less 56 and 80 with servers (40 without), 52 a row (instances,
// group headings and servers) and 110; `compact_below` is the viewport height
// under which that happens. The glass panel measures its own parts instead
// (`glass_partner_compact`). The hide pill once it was offered for three minutes.
struct PartnerSideCard {
    std::optional<float> compact_below;
    bool hide = false;
};
struct SideRowCounts {
    std::size_t entries = 0;
    std::size_t group_headings = 0;
    std::size_t servers = 0;
};
std::optional<PartnerSideCard> partner_side_card(const settings::Settings& settings, Page page, bool flat,
                                                 const SideRowCounts& rows);
inline constexpr float partner_tall_room = 410;
inline constexpr float partner_glass_gap = 12;

// Whether the glass card is drawn compact, given the height the panel leaves
// beside its header, its rows and its foot without the card, as laid out, and
// the tall card's height: under 410 px, or under the tall card and its 12 px
// gap where that is more, so a tall card never cuts off a row. Counting the
// foot by fixed sizes fell short of the foot as drawn.
bool glass_partner_compact(float free_height, float tall_height);

}  // namespace launcher_view
