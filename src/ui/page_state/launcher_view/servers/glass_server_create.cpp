/*
 * Holds the glass look's create-a-server dialog: functions that edit the CreateDialog record in
 * the shell, and glass_create_dialog, which turns that record into finished texts, cards and flags
 * without changing it. The edits do nothing while no dialog is open, and the view is then empty.
 * Progress, failures and notices come from the shell's server state instead of the record, so the
 * footer mixes both sources. The mode and level tables serve the summary as well as the tiles,
 * which keeps their wording the same.
 */
#include "launcher_view/servers/glass_server_create.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/text.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/servers/servers_state.hpp"
#include "launcher_view/shell/shell_state.hpp"

namespace launcher_view {
namespace {

namespace fs = std::filesystem;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// The key is what the record's game_mode is compared with and also the end of the tile's id, so
// changing one here affects both; label and description are translated on each use.
struct Mode {
    const char* key;
    const char* label;
    const char* description;
};
constexpr Mode modes[] = {{"survival", "Survival", "Gather, build and stay alive"},
                          {"creative", "Creative", "Fly and build with every block"},
                          {"adventure", "Adventure", "Play a map the way it was made"}};
struct Level {
    const char* key;
    const char* label;
};
constexpr Level levels[] = {{"peaceful", "Peaceful"}, {"easy", "Easy"}, {"normal", "Normal"}, {"hard", "Hard"}};

// A key that is not in the table gives an empty label, not an error.
std::string mode_label(std::string_view key) {
    for (const auto& m : modes)
        if (key == m.key) return tr(m.label);
    return {};
}

std::string level_label(std::string_view key) {
    for (const auto& l : levels)
        if (key == l.key) return tr(l.label);
    return {};
}

}  // namespace

void open_glass_create_dialog(Shell& shell, std::size_t servers, std::string own_name, std::vector<SaveWorld> worlds,
                              std::map<fs::path, WorldLabel> details) {
    // This has to come first: the lines below write through shell.create_dialog, which must hold a
    // record by then, and they adjust what opening put there.
    open_create_dialog(shell, servers, {}, std::move(worlds));
    auto& d = *shell.create_dialog;
    d.glass = true;
    d.name.clear();
    if (!own_name.empty()) d.friend_names.push_back(std::move(own_name));
    d.world_details = std::move(details);
}

// The comparison uses the trimmed text, so " Alex " is refused once "Alex" is listed, while "alex"
// still counts as new.
bool create_friend_addable(const CreateDialog& dialog) {
    const auto name = base::trim_ascii(dialog.friends);
    return is_minecraft_name(name) && std::ranges::find(dialog.friend_names, name) == dialog.friend_names.end();
}

void add_create_friend(Shell& shell) {
    auto& d = shell.create_dialog;
    if (!d || !create_friend_addable(*d)) return;
    // The name must be copied into the list before the field is cleared, or there would be nothing
    // left to add.
    d->friend_names.emplace_back(base::trim_ascii(d->friends));
    d->friends.clear();
}

void remove_create_friend(Shell& shell, std::size_t index) {
    auto& d = shell.create_dialog;
    if (!d || index == 0 || index >= d->friend_names.size()) return;
    // A copy, not a reference: std::erase moves elements within the vector while it compares, so a
    // reference into the list could change its value midway.
    const auto name = d->friend_names[index];
    std::erase(d->friend_names, name);
}

void flip_create_accounts(Shell& shell) {
    if (shell.create_dialog) shell.create_dialog->check_accounts = !shell.create_dialog->check_accounts;
}

double create_title_size(double window_width) { return std::clamp(window_width * 0.024, 25.6, 33.6); }

std::optional<GlassCreateDialog> glass_create_dialog(const Shell& shell, double window_width, std::string_view home) {
    const auto& d = shell.create_dialog;
    if (!d) return std::nullopt;
    const auto& s = shell.servers;
    GlassCreateDialog g;
    g.title_size = create_title_size(window_width);

    const auto name = base::trim_ascii(d->name);
    g.preview_name = name.empty() ? tr("My server") : std::string(name);
    g.summary = mode_label(d->game_mode) + " \u00B7 " + level_label(d->difficulty) + " \u00B7 " +
                i18n::translate_with("up to {max} players", {{"max", std::to_string(d->max_players)}}) + " \u00B7 " +
                tr(d->friends_only ? "friends only" : "anyone with the address");
    // Points into d->worlds and is used only within this call. It stays null for a new world even
    // if d->world still holds a pick, so the aside follows the selected card.
    const SaveWorld* chosen = nullptr;
    if (d->world && !d->new_world)
        for (const auto& w : d->worlds)
            if (w.folder == *d->world) {
                chosen = &w;
                break;
            }
    if (chosen) {
        const auto label = d->world_details.find(chosen->folder);
        g.world_line = i18n::translate_with(
            "A copy of {name}", {{"name", label != d->world_details.end() ? label->second.title : chosen->name}});
        g.picture = chosen->icon;
    } else {
        const auto seed = base::trim_ascii(d->seed);
        g.world_line = seed.empty() ? tr("A new world with a random seed")
                                    : i18n::translate_with("New world, seed {seed}", {{"seed", std::string(seed)}});
    }
    // A game mode other than adventure or creative gets the survival picture.
    g.picture_mode = d->game_mode == "adventure" ? 2 : d->game_mode == "creative" ? 1 : 0;

    g.new_world = d->new_world;
    g.world_cards.push_back({"create-world-new", tr("New world"), tr("Generated the first time it starts"), d->new_world});
    // With no worlds to copy the card is still listed but disabled, and its detail says why.
    g.world_cards.push_back(
        {"create-world-copy", tr("Copy one of my worlds"),
         d->worlds.empty() ? tr("No worlds yet")
                           : i18n::translate_with("{count} worlds to pick from", {{"count", std::to_string(d->worlds.size())}}),
         !d->new_world, !d->worlds.empty()});
    if (!d->new_world)
        for (std::size_t i = 0; i < d->worlds.size(); ++i) {
            const auto& w = d->worlds[i];
            // The id carries the row's position in d->worlds, so it names the same world only
            // while that list keeps its order. Name and path are the fallback for a folder without
            // an entry in world_details.
            GlassCreateDialog::WorldRow row{"create-copy-" + std::to_string(i), w.name, display_path(w.folder.string(), home), w.icon,
                                            d->world && *d->world == w.folder};
            if (const auto label = d->world_details.find(w.folder); label != d->world_details.end()) {
                row.title = label->second.title;
                row.detail = label->second.detail;
            }
            g.worlds.push_back(std::move(row));
        }
    for (const auto& m : modes)
        g.modes.push_back({std::string("create-mode-") + m.key, tr(m.label), tr(m.description), d->game_mode == m.key});
    for (const auto& l : levels)
        g.difficulties.push_back({std::string("create-difficulty-") + l.key, tr(l.label), d->difficulty == l.key});
    g.players = std::to_string(d->max_players);
    // Together the two flags keep the stepper within 1 to 100: at 1 only more is on, at 100 only
    // fewer.
    g.fewer = d->max_players >= 2;
    g.more = d->max_players < 100;
    g.friends_only = d->friends_only;
    g.who.push_back({"create-friends", tr("Friends only"), tr("A whitelist of the names below"), d->friends_only});
    g.who.push_back(
        {"create-anyone", tr("Anyone with the address"), tr("Keep it on your network or Tailscale"), !d->friends_only});
    // The number in the id is the index remove_create_friend takes. With "Alex", "Steve" and
    // "Sam", Steve has "create-friend-remove-1"; once he is removed, that id belongs to Sam.
    for (std::size_t i = 0; i < d->friend_names.size(); ++i)
        g.friends.push_back({d->friend_names[i], i == 0,
                             i == 0 ? std::nullopt : std::optional("create-friend-remove-" + std::to_string(i))});
    g.add_enabled = create_friend_addable(*d);
    g.check_accounts = d->check_accounts;
    g.eula = d->eula;
    g.eula_warning = d->eula_warning;
    g.busy = s.creating || s.copying_game_files;
    g.name = d->name;
    g.seed = d->seed;
    g.friend_text = d->friends;

    // Only the latest progress line is shown, and calling back() on an empty list would be
    // undefined, hence the check.
    const auto newest = s.progress_lines.empty() ? std::string() : s.progress_lines.back();
    using Tone = GlassCreateDialog::Tone;
    // The first match wins: work under way hides an older failure, a failure hides the EULA
    // reminder, and a notice shows only when none of these applies.
    if (s.creating) {
        g.status = tr("Creating\u2026") + " " + newest;
        g.status_tone = Tone::Faint;
    } else if (s.copying_game_files) {
        g.status = tr("Copying the game files") + "\u2026 " + newest;
        g.status_tone = Tone::Faint;
    } else if (s.page_error) {
        g.status = *s.page_error;
        g.status_tone = Tone::Danger;
        // Only a failure of this kind gets a button; others show their text alone.
        if (s.problem && s.problem->kind == problem_game_files) g.fix = server_problem_action(s);
    } else if (d->eula_warning) {
        g.status = tr("Tick the EULA box to create the server.");
        g.status_tone = Tone::Danger;
    } else if (s.page_notice) {
        // What the game files' fix made of the failure.
        g.status = *s.page_notice;
        g.status_tone = Tone::Faint;
    }
    return g;
}

}  // namespace launcher_view
