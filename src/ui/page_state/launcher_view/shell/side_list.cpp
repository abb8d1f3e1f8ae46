/*
 * Works out what the side list shows and what a click on its rows does, from plain entries and
 * facts instead of from widgets. For a row, state_label and flat_ready_dot both go through
 * resolved_version, so the text and the dot agree on which build an entry uses. Clicks write to
 * Shell and the settings, and current_entry and entry_selected read those values back to place the
 * highlight. The chosen instance name and the selected port are therefore the state that ties the
 * two halves together.
 */
#include "launcher_view/shell/side_list.hpp"

#include <algorithm>
#include <cmath>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/mods/flat_mods.hpp"

namespace launcher_view {
namespace {

constexpr std::string_view loader_names[] = {"Fabric", "Quilt", "Forge", "NeoForge"};
constexpr std::string_view dot = " \u00b7 ";

std::string tr(std::string_view source) { return std::string(i18n::translate(source)); }

bool installed(const SideFacts& facts, const std::optional<std::string>& tag) {
    return tag && std::ranges::find(facts.installed_versions, *tag) != facts.installed_versions.end();
}

// The pinned build when installed; unpinned, the selected one when installed.
std::optional<std::string> resolved_version(const SideEntry& entry, const SideFacts& facts) {
    // A pin that is not installed gives none instead of falling back to the selected build, which
    // lets state_label name the missing version.
    if (entry.pinned) return installed(facts, entry.pinned) ? entry.pinned : std::nullopt;
    return installed(facts, facts.selected) ? facts.selected : std::nullopt;
}

bool complete(const SideFacts& facts, const std::string& tag) {
    return facts.resources_complete && facts.resources_complete(tag);
}

}  // namespace

// Only neighbours are merged: groups A, A, none, A give three sections with the indexes {0, 1},
// {2} and {3}, so a group name can head more than one section.
std::vector<SideSection> side_sections(const std::vector<std::optional<std::string>>& groups) {
    std::vector<SideSection> sections;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The empty test has to come first, since back() on an empty vector is undefined.
        if (sections.empty() || sections.back().group != groups[i]) sections.push_back({groups[i], {}});
        sections.back().entries.push_back(i);
    }
    return sections;
}

namespace {
constexpr std::uint8_t tone(StatusTone t) { return static_cast<std::uint8_t>(t); }
}  // namespace

// The first rule that matches wins, so the order of the checks is the priority of the labels.
// Ports, registry packs and Java entries return before the installed builds matter.
StateLabel state_label(const SideEntry& entry, const SideFacts& facts, bool flat) {
    if (!flat && facts.running && facts.current) return {tr("Running"), tone(StatusTone::Ready)};
    if (!flat && facts.starting && facts.current) return {tr("Starting"), tone(StatusTone::Starting)};
    if (entry.kind == 2) {
        const std::string_view port = std::string_view(entry.name).starts_with("port:")
                                          ? std::string_view(entry.name).substr(5)
                                          : std::string_view(entry.name);
        if (facts.port_summary)
            if (auto line = facts.port_summary(port)) return {*line, tone(StatusTone::Ready)};
        return {tr("Modpack"), tone(StatusTone::Ready)};
    }
    if (entry.kind == 3) return {tr("From Torvane's registry"), tone(StatusTone::Faint)};
    const auto version = resolved_version(entry, facts);
    if (entry.java_version) {
        std::string text = tr("Java ") + *entry.java_version;
        // The bound keeps the index inside loader_names; a larger number leaves just the Java
        // version. With Java 1.20.1, loader 1 and loader version 0.26 the text is "Java 1.20.1 ·
        // Quilt 0.26".
        if (entry.loader && *entry.loader < 4)
            text += std::string(dot) + std::string(loader_names[*entry.loader]) + " " + entry.loader_version.value_or("");
        return {text, tone(StatusTone::Ready)};
    }
    if (!version) {
        if (entry.pinned) return {i18n::translate_with("{version} is not installed", {{"version", *entry.pinned}}), tone(StatusTone::Missing)};
        return {tr("No version installed"), tone(StatusTone::Faint)};
    }
    // The presence of latest_release is the whole signal, as it is not compared with the version
    // here. It outranks both Ready and Needs preparing, and a pinned entry skips it.
    if (!flat && !entry.pinned && facts.latest_release) return {tr("Update available"), tone(StatusTone::Offer)};
    if (complete(facts, *version)) {
        if (facts.native_build)
            if (auto own = facts.native_build(*version))
                return {i18n::translate_with("Native build · {version}", {{"version", *own}}), tone(StatusTone::Ready)};
        if (!entry.pinned) return {tr("Ready"), tone(StatusTone::Ready)};
        return {tr("Ready") + std::string(dot) + *entry.pinned, tone(StatusTone::Ready)};
    }
    return {tr("Needs preparing"), tone(StatusTone::Missing)};
}

std::optional<bool> flat_ready_dot(const SideEntry& entry, const SideFacts& facts) {
    if (entry.kind != 0 || entry.java_version) return std::nullopt;
    const auto version = resolved_version(entry, facts);
    // A build that is not installed gives false, a dot in the warning tone, which differs from the
    // none returned above for no dot at all.
    return version && complete(facts, *version);
}

std::optional<std::uint32_t> tile_colour(std::string_view text) {
    while (text.starts_with('#')) text.remove_prefix(1);
    if (text.starts_with('+')) text.remove_prefix(1);
    // Eight digits of four bits fill the 32-bit value exactly, so the shift below cannot push a
    // digit out.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // Keeps the low six digits: "ff336699" becomes 0x336699. Short text is not widened, so "fff"
    // is 0x000fff.
    return value & 0xffffffu;
}

// Radius and font size scale with the tile: size 48 gives 12.48 and 22.08, rounded to 12 and 22,
// in the Heading family. Size 86 gives 39.56, rounded to 40, the first whole size in the Display
// family.
LetterTile letter_tile(std::string_view title, std::optional<std::string_view> colour, std::uint32_t accent, float size) {
    LetterTile tile;
    tile.size = size;
    tile.radius = static_cast<int>(std::lround(0.26 * size));
    tile.colour = colour ? tile_colour(*colour).value_or(accent) : accent;
    tile.letter = "?";
    std::string_view rest = title;
    while (!rest.empty()) {
        // The loop ends because this call shortens rest; leading punctuation or symbols are passed
        // over until a letter or digit turns up.
        const char32_t c = base::take_code_point(rest);
        if (!base::unicode::is_alphanumeric(c)) continue;
        std::string one;
        base::append_utf8(one, c);
        tile.letter = base::unicode::to_upper_initial(one);
        break;
    }
    tile.font_size = static_cast<int>(std::lround(0.46 * size));
    // The heading cut is a family substitution of the bundled text cut, like the display one.
    tile.family = tile.font_size >= 40 ? "Bricolage Grotesque Display" : "Bricolage Grotesque Heading";
    return tile;
}

namespace {

// Stands for "no stored choice": side_entry_clicked saves this name as none, and current_entry
// reads none back as this name.
constexpr std::string_view home_entry = "torvane";

std::string_view port_name(std::string_view entry_name) {
    return entry_name.starts_with("port:") ? entry_name.substr(5) : entry_name;
}

}  // namespace

std::optional<std::size_t> current_entry(const std::vector<SideEntry>& entries, const std::optional<std::string>& chosen) {
    if (entries.empty()) return std::nullopt;
    const std::string_view wanted = chosen ? std::string_view(*chosen) : home_entry;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == wanted) return i;
    // A chosen name that is no longer listed lands here too; the stored choice itself is left
    // alone.
    return 0;
}

bool entry_selected(const SideEntry& entry, bool current, const Shell& shell, bool flat) {
    // The Mods page's modpacks listing showing a port highlights that port alone.
    const bool port_shown = shell.page == Page::Mods && shell.mods.content_kind == 1 && shell.selected_port;
    // The prefix is stripped before comparing because side_entry_clicked stores the bare port
    // name.
    if (entry.kind == 2) return port_shown && *shell.selected_port == port_name(entry.name);
    if (entry.kind == 3 || port_shown) return false;
    return current && (!flat || shell.page == Page::Home);
}

void side_entry_clicked(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, const SideEntry& entry) {
    // A port or a registry pack is shown on the Mods page's modpacks listing: the port picked there.
    if (entry.kind == 2 || entry.kind == 3) {
        if (entry.kind == 2) shell.selected_port = std::string(port_name(entry.name));
        else shell.selected_port.reset();
        show_modpacks(shell);
        switch_page(shell, Page::Mods);
        return;
    }
    // Without this, a port picked earlier would take the highlight again when the modpacks listing
    // is next shown.
    shell.selected_port.reset();
    settings.instance = entry.name == home_entry ? std::nullopt : std::optional<std::string>(entry.name);
    // Saved on every pick, the same one too, so a failed save is tried again.
    if (hooks.save_settings) {
        auto saved = hooks.save_settings(settings);
        // A successful save clears an earlier error. After a failed one the new instance stays set
        // in memory and Home still opens.
        shell.settings_save_error = saved ? std::nullopt : std::optional(saved.error().message());
    }
    switch_page(shell, Page::Home);
}

void side_server_clicked(Shell& shell, std::string folder) {
    shell.shown_server = std::move(folder);
    switch_page(shell, Page::Servers);
}

std::optional<PartnerSideCard> partner_side_card(const settings::Settings& settings, Page page, bool flat,
                                                 const SideRowCounts& rows) {
    if (settings.partner_hidden || (flat && page == Page::Servers)) return std::nullopt;
    PartnerSideCard card{.compact_below = std::nullopt, .hide = settings.partner_seen_secs >= partner_seen_limit};
    if (flat) {
        // With 3 entries, 1 heading and 2 servers: 410 + 56 + 80 + 52 * 6 + 110 = 968, so the card
        // is compact in a viewport lower than 968.
        card.compact_below = partner_tall_room + 56.0f + (rows.servers > 0 ? 80.0f : 40.0f) +
                             52.0f * static_cast<float>(rows.entries + rows.group_headings + rows.servers) + 110.0f;
    }
    return card;
}

bool glass_partner_compact(float free_height, float tall_height) {
    // A tall card of 380 needs 392 with its gap, so 410 decides; one of 420 needs 432. A height
    // exactly at the limit keeps the tall card.
    return free_height < std::max(partner_tall_room, tall_height + partner_glass_gap);
}

}  // namespace launcher_view
