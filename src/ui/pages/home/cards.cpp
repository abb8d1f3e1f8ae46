/*
 * Turns facts about the game, its builds and its releases into the labels, cards and enabled flags
 * of the home page. The functions keep no state and take what they need as arguments, the current
 * time and time zone included. Build names go through named_label first; what a tag without such a
 * name shows depends on the caller, as build_label strips its leading "v" while the version picker
 * shows the tag whole.
 */
#include "home/cards.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "build_import/build_import.hpp"
#include "game_builds/release_notes.hpp"
#include "game_builds/tags.hpp"
#include "i18n/i18n.hpp"
#include "instances/list.hpp"
#include "torvane-friends/invite.hpp"

namespace home {
namespace {

// A Nightly's label, else an imported build's, else none.
std::optional<std::string> named_label(std::string_view tag) {
    if (auto nightly = game_builds::nightly_label(tag)) return nightly;
    return build_import::imported_build_label(tag);
}

// In the default rounding mode nearbyint takes halves to the even number, so 0.125 gives "12%".
// The value isn't clamped.
std::string whole_per_cent(float fraction) {
    return fmt::format("{}%", static_cast<long long>(std::nearbyint(static_cast<double>(fraction) * 100.0)));
}

}  // namespace

std::string build_label(std::string_view tag) {
    if (auto named = named_label(tag)) return std::move(*named);
    // Strips every leading "v": "v1.4.0" gives "1.4.0". A tag that is empty or nothing but "v"
    // gives an empty label.
    const auto first = tag.find_first_not_of('v');
    return first == std::string_view::npos ? std::string() : std::string(tag.substr(first));
}

std::string java_game_label(std::string_view minecraft, std::optional<std::pair<std::uint8_t, std::string>> loader) {
    static constexpr std::string_view names[] = {"Fabric", "Quilt", "Forge", "NeoForge"};
    std::string label(minecraft);
    // The loader number indexes `names`; one beyond the table is left out rather than read out of
    // bounds. "1.21" with loader 0 and "0.16" gives "1.21 · Fabric 0.16".
    if (loader && loader->first < std::size(names))
        label += fmt::format(" \u00b7 {} {}", names[loader->first], loader->second);
    return label;
}

// The last-played moment decides alone: without it `played_secs` is ignored, whatever it holds.
std::string play_time_label(std::uint64_t played_secs, const std::optional<time_labels::Moment>& last_played,
                            time_labels::Moment now, const time_labels::LocalZone& zone) {
    if (!last_played) return std::string(i18n::translate("Not played yet"));
    return i18n::translate_with("{time} in total \u00b7 last played {when}",
                                {{"time", instances::format_play_time(played_secs)},
                                 {"when", time_labels::relative_day_label(*last_played, now, zone)}});
}

// Optional facts are tested for presence, not value, so a player count of 0 still shows. In
// English, version "1.21", tag "v1.4.0" and a ready game give "Minecraft: Java Edition 1.21 ·
// Torvane 1.4.0 · Ready"; an empty tag drops the middle part.
EditionCard edition_card(const EditionFacts& f, time_labels::Moment now, const time_labels::LocalZone& zone) {
    EditionCard card;
    card.ready = f.ready;
    card.status = "Minecraft: Java Edition " + f.minecraft_version;
    if (!f.tag.empty()) card.status += " \u00b7 Torvane " + build_label(f.tag);
    card.status += " \u00b7 ";
    card.status += i18n::translate(f.ready ? "Ready" : "Needs preparing");
    if (f.players_now) {
        card.playing_now = "\u00b7 " + i18n::translate_with("{count} playing now",
                                                            {{"count", time_labels::group_thousands(*f.players_now)}});
        card.playing_now_link = f.stats_page.has_value();
    }
    if (f.official_players)
        card.official_players =
            "\u00b7 " + i18n::translate_with("{count} on the official SMP",
                                             {{"count", time_labels::group_thousands(*f.official_players)}});
    card.icon = f.instance.has_value();
    // An instance's name wins; without one, the tag decides between "Minecraft" and "Torvane".
    card.title = f.instance ? *f.instance : f.tag.empty() ? "Minecraft" : "Torvane";
    if (f.instance) card.play_time = play_time_label(f.played_secs, f.last_played, now, zone);
    if (!f.tag.empty() && f.update) {
        // A Nightly is offered by its release's title (its label when the list has not said), any other by its tag.
        const auto shown = f.update_nightly_title && !f.update_nightly_title->empty()
                               ? *f.update_nightly_title
                               : game_builds::nightly_label(*f.update).value_or(*f.update);
        card.update_line = i18n::translate_with("{version} available", {{"version", shown}});
        // The percentage belongs to the offered update alone; an install of some other tag leaves
        // it unset.
        if (f.installing_tag == f.update) card.install_percent = whole_per_cent(f.install_progress);
    }
    // The notice waits until the consent question is answered, and stays away once seen.
    card.ping_notice = !f.ping_notice_seen && f.consent_answered;
    return card;
}

std::string ping_notice_title() { return std::string(i18n::translate("\"I'm playing\" ping")); }

std::string ping_notice_body() {
    return std::string(i18n::translate(
        "While you play, the game sends an anonymous \"I'm playing\" ping once a minute, so the launcher can show how "
        "many people play Torvane right now. It holds: a random number made when the game starts and forgotten when "
        "it closes, the Torvane version, your OS (Linux, macOS or Windows), and whether you have a world open to LAN "
        "or friends. It doesn't hold: your account, your install ID, world or server names, or anything you do in the "
        "game, and the server doesn't keep your IP address. It is sent whatever the switches say."));
}

// The flag returned says whether the text carries a percentage. Real figures win over the
// preview's fixed pair, which gives 1754 × 100 / 5160 = 33.99, shown as 34%.
GettingReady getting_ready(const std::optional<std::pair<std::uint64_t, std::uint64_t>>& files, bool preview) {
    const std::string shown(i18n::translate("Getting ready\u2026"));
    auto figures = files;
    if (!figures && preview) figures = std::pair<std::uint64_t, std::uint64_t>(1754, 5160);
    if (!figures) return {shown, false};
    // In 32-bit floating point, as the bar's own fraction is.
    const float per_cent = static_cast<float>(figures->first) * 100.0F /
                           static_cast<float>(std::max<std::uint64_t>(figures->second, 1));
    return {fmt::format("{} {}%", shown, static_cast<long long>(std::nearbyint(per_cent))), true};
}

// A game still starting already reads "Running". Preparing keeps the "Play" label but disables it.
FlatPlay flat_play(bool running, bool starting, bool preparing) {
    if (running || starting) return {std::string(i18n::translate("Running")), false};
    return {std::string(i18n::translate("Play")), !preparing};
}

std::string picker_label(const std::optional<std::string>& playing) {
    if (!playing) return std::string(i18n::translate("No version"));
    return named_label(*playing).value_or(*playing);
}

// Keeps the order of `installed`. The chosen and the playing build are compared separately, so two
// entries can each carry one of the flags. With no setting, no entry is marked as chosen, though
// one may still be playing.
std::vector<PickerEntry> picker_entries(const std::vector<std::string>& installed,
                                        const std::optional<std::string>& selected_setting,
                                        const std::optional<std::string>& playing) {
    std::vector<PickerEntry> entries;
    entries.reserve(installed.size());
    for (const auto& tag : installed)
        entries.push_back({"pick-" + tag, tag, named_label(tag).value_or(tag), selected_setting == tag,
                           playing == tag});
    return entries;
}

// The newest entry gives no pin, so its tag isn't stored as a fixed choice.
std::optional<std::string> pin_for(const PickerEntry& entry) {
    if (entry.newest) return std::nullopt;
    return entry.tag;
}

bool invite_code_valid(std::string_view code) { return friends::decode_invite_code(code).has_value(); }

// The code must decode in either case. Without a tag that is enough; with one, the game must also
// be prepared and be neither running, starting nor preparing.
bool join_enabled(const JoinFacts& f) {
    if (!invite_code_valid(f.code)) return false;
    return f.tag.empty() || (!f.running && !f.starting && !f.preparing && f.prepared);
}

// Gives nothing for a tag that isn't in the list, for a Nightly, or when the notes yield no
// headline.
std::optional<WhatsNew> whats_new(std::span<const NotesRelease> releases, std::string_view tag) {
    const auto found = std::ranges::find(releases, tag, &NotesRelease::tag);
    if (found == releases.end() || found->nightly) return std::nullopt;
    // The panel is narrower than a terminal: 70 characters.
    auto line = game_builds::release_notes_headline(found->notes, 70);
    if (!line) return std::nullopt;
    return WhatsNew{build_label(tag), std::move(*line)};
}

// Estimates the width from the character count, without measuring the font. Counting the bytes
// that aren't UTF-8 continuations counts an accented letter once. "Join" gives 34 + 48 = 82,
// raised to the minimum of 84; five characters give 42.5 + 48 = 90.5.
double join_button_room(std::string_view label) {
    std::size_t chars = 0;
    for (const unsigned char byte : label) chars += (byte & 0xC0) != 0x80;
    return std::max(std::max(8.5 * static_cast<double>(chars), 30.0) + 28 + 8 + 12, 84.0);
}

}  // namespace home
