/*
 * Keeps the create dialog's record in the shell from opening to the end of the creation, and turns
 * it into plain data for drawing. Controls edit the record, create_server copies it into a request
 * and marks it sent, and settle_create_dialog later closes it or leaves it open for another try.
 * The record is optional, so the functions that act on an open dialog do nothing without one. A
 * creation's progress and errors live in shell.servers, which the status line reads.
 */
#include "launcher_view/servers/flat_server_create.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/text.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "launcher_view/shared/sizes.hpp"
#include "shell_messages/server_requests.hpp"

namespace launcher_view {
namespace {

namespace fs = std::filesystem;
namespace sm = shell_messages;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

struct Option {
    const char* key;
    const char* label;
};
constexpr Option world_options[] = {{"new", "New world"}, {"copy", "Copy one of my worlds"}};
constexpr Option mode_options[] = {{"survival", "Survival"}, {"creative", "Creative"}, {"adventure", "Adventure"}};
constexpr Option difficulty_options[] = {
    {"peaceful", "Peaceful"}, {"easy", "Easy"}, {"normal", "Normal"}, {"hard", "Hard"}};
constexpr Option who_options[] = {{"friends", "Friends only"}, {"anyone", "Anyone with the address"}};

// Gives back the table's own key, or null for one not in it. The tables are constant, so the
// pointer holds however short-lived the text the caller passed in.
template <std::size_t N>
const char* offered(const Option (&options)[N], std::string_view key) {
    for (const auto& option : options)
        if (key == option.key) return option.key;
    return nullptr;
}

// A chip's id joins the choice's id and the option's key, as in "create-mode-survival"; only the
// label is translated, so ids are the same in each language.
template <std::size_t N>
FlatCreateDialog::Choice chips(std::string_view id, const Option (&options)[N], std::string_view current) {
    FlatCreateDialog::Choice choice{std::string(id), {}};
    for (const auto& option : options)
        choice.chips.push_back({std::string(id) + "-" + option.key, tr(option.label), current == option.key});
    return choice;
}

}  // namespace

void open_create_dialog(Shell& shell, std::size_t servers, std::string own_name, std::vector<SaveWorld> worlds) {
    CreateDialog dialog;
    // With two servers there already the name is "Server 3"; the count alone decides it, not the
    // names in use.
    dialog.default_name = servers == 0 ? tr("My server") : "Server " + std::to_string(servers + 1);
    dialog.name = dialog.default_name;
    dialog.friends = std::move(own_name);
    // Read before the list is moved into the record on the next line, which leaves the parameter
    // unusable.
    if (!worlds.empty()) dialog.world = worlds.front().folder;
    dialog.worlds = std::move(worlds);
    shell.create_dialog = std::move(dialog);
    shell.servers.page_error.reset();
    shell.servers.problem.reset();
    // The dialog's status line shows what a fix made of the problem.
    shell.servers.page_notice.reset();
}

void read_create_worlds(Shell& shell, const ShellHooks& hooks) {
    if (shell.create_dialog) (void)start_job(hooks, sm::ServerCreateWorlds{shell.create_dialog->glass});
}

void take_create_worlds(Shell& shell, sm::ServerMsg::CreateWorldsListed listed) {
    auto& d = shell.create_dialog;
    // The answer comes from a background job, so the dialog may have been closed in the meantime;
    // the worlds are then dropped.
    if (!d) return;
    d->worlds.clear();
    d->world_details.clear();
    for (auto& world : listed.worlds) {
        const fs::path folder(world.folder);
        // A world without a title gets no entry here, so whoever reads world_details must expect
        // folders that are missing from it.
        if (world.title)
            d->world_details[folder] = {std::move(*world.title),
                                        "Torvane \u00B7 " + tr(world.mode) + " \u00B7 " + size_label(world.size)};
        std::optional<fs::path> icon;
        if (world.icon) icon = fs::path(*world.icon);
        d->worlds.push_back({std::move(world.name), folder, std::move(icon)});
    }
    if (!d->world && !d->worlds.empty()) d->world = d->worlds.front().folder;
}

void close_create_dialog(Shell& shell) {
    // A running creation still needs the record: settle_create_dialog reads its sent mark to
    // decide how to end.
    if (!shell.create_dialog || shell.servers.creating) return;
    shell.create_dialog.reset();
    shell.servers.page_error.reset();
    shell.servers.problem.reset();
}

void choose_create_option(Shell& shell, std::string_view choice, std::string_view key) {
    auto& d = shell.create_dialog;
    if (!d) return;
    // The key is checked against its table before anything is stored, so an unknown one can't fall
    // through to "copy" or "anyone", which the comparisons alone would give.
    if (choice == "create-world" && offered(world_options, key)) d->new_world = key == "new";
    else if (choice == "create-who" && offered(who_options, key)) d->friends_only = key == "friends";
    else if (const auto* mode = choice == "create-mode" ? offered(mode_options, key) : nullptr) d->game_mode = mode;
    else if (const auto* level = choice == "create-difficulty" ? offered(difficulty_options, key) : nullptr)
        d->difficulty = level;
}

void step_create_players(Shell& shell, int step) {
    if (shell.create_dialog) shell.create_dialog->max_players = step_most_players(shell.create_dialog->max_players, step);
}

void pick_create_world(Shell& shell, std::size_t index) {
    auto& d = shell.create_dialog;
    // The index is checked because the list may have been replaced since the rows were drawn.
    if (d && index < d->worlds.size()) d->world = d->worlds[index].folder;
}

void tick_create_eula(Shell& shell) {
    auto& d = shell.create_dialog;
    if (!d) return;
    d->eula = !d->eula;
    d->eula_warning = false;
}

void type_create_field(Shell& shell, CreateField field, std::string text) {
    auto& d = shell.create_dialog;
    if (!d) return;
    (field == CreateField::Name ? d->name : field == CreateField::Seed ? d->seed : d->friends) = std::move(text);
}

std::vector<std::string> create_friends(std::vector<std::string> listed, std::string_view typed) {
    std::size_t at = 0;
    while (at <= typed.size()) {
        // Either a comma or a blank ends a piece, and the end of the text counts as one more
        // separator. "Ann, Bob,Ann" gives "Ann", an empty piece between comma and blank, "Bob" and
        // "Ann" again; the empty and the repeated one are skipped. Names are compared exactly, so
        // "ann" would be kept beside "Ann".
        const auto end = std::min(typed.find_first_of(", ", at), typed.size());
        const auto piece = typed.substr(at, end - at);
        if (!piece.empty() && std::ranges::find(listed, piece) == listed.end()) listed.emplace_back(piece);
        at = end + 1;
    }
    return listed;
}

void create_server(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& version) {
    auto& d = shell.create_dialog;
    if (!d || shell.servers.creating) return;
    if (!d->eula) {
        d->eula_warning = true;
        return;
    }
    CreateAsk ask;
    // A name of blanks alone counts as empty and falls back to the default name.
    const auto name = base::trim_ascii(d->name);
    ask.name = name.empty() ? d->default_name : std::string(name);
    // The seed goes as typed: a blank in it is part of it.
    ask.seed = d->seed;
    // The glass look's list first, then whatever is still typed in its field.
    ask.players = create_friends(d->glass ? d->friend_names : std::vector<std::string>{}, d->friends);
    ask.game_mode = d->game_mode;
    ask.difficulty = d->difficulty;
    ask.max_players = d->max_players;
    ask.whitelist = d->friends_only;
    ask.online_mode = d->check_accounts;
    ask.accept_eula = true;
    // A world picked earlier stays in the record when the player goes back to a new world, so the
    // choice is checked before the folder is sent.
    if (!d->new_world && d->world) ask.world = d->world->string();
    ask.version = version;
    // A request refused here leaves sent false, so the dialog stays open with its choices and the
    // error shows in its status line.
    if (auto started = create_hosted_server(shell, hooks, ask); !started) {
        shell.servers.page_error = started.error().message();
        return;
    }
    d->sent = true;
}

void settle_create_dialog(Shell& shell) {
    auto& d = shell.create_dialog;
    // The sent mark tells a creation that has ended from one never started; both have creating
    // false. Clearing it makes each ending count once.
    if (!d || !d->sent || shell.servers.creating) return;
    d->sent = false;
    if (!shell.servers.page_error) d.reset();
}

std::optional<FlatCreateDialog> flat_create_dialog(const Shell& shell) {
    const auto& d = shell.create_dialog;
    if (!d) return std::nullopt;
    FlatCreateDialog f;
    f.choices = {chips("create-world", world_options, d->new_world ? "new" : "copy"),
                 chips("create-mode", mode_options, d->game_mode),
                 chips("create-difficulty", difficulty_options, d->difficulty),
                 chips("create-who", who_options, d->friends_only ? "friends" : "anyone")};
    f.new_world = d->new_world;
    if (!d->new_world) {
        // Each row's id carries its place in the list, the same index pick_create_world takes.
        for (std::size_t i = 0; i < d->worlds.size(); ++i)
            f.worlds.push_back({"create-copy-" + std::to_string(i), d->worlds[i].name, d->worlds[i].folder == d->world});
        if (d->worlds.empty())
            f.no_world = tr("You have no single-player world yet: play one first, or choose New world.");
    }
    f.players = std::to_string(d->max_players);
    f.fewer = d->max_players > 1;
    f.more = d->max_players < 100;
    f.friends_only = d->friends_only;
    f.eula = d->eula;
    f.eula_warning = d->eula_warning;
    f.busy = shell.servers.creating || shell.servers.copying_game_files;
    f.name = d->name;
    f.seed = d->seed;
    f.friends = d->friends;
    const auto& s = shell.servers;
    // Only the latest progress line is shown, after the text of whichever work is running.
    const auto newest = s.progress_lines.empty() ? std::string() : s.progress_lines.back();
    // The order is the priority: running work hides an old error, an error hides the EULA
    // reminder, and a notice shows only when nothing else has to be said.
    if (s.creating) {
        f.status = tr("Creating\u2026") + " " + newest;
    } else if (s.copying_game_files) {
        f.status = tr("Copying the game files") + "\u2026 " + newest;
    } else if (s.page_error) {
        f.status = *s.page_error;
        f.status_danger = true;
        // The fix is offered for this one kind of problem; other failures show their text alone.
        if (s.problem && s.problem->kind == problem_game_files) f.fix = server_problem_action(s);
    } else if (d->eula_warning) {
        f.status = tr("Tick the EULA box to create the server.");
        f.status_danger = true;
    } else if (s.page_notice) {
        f.status = *s.page_notice;
    }
    return f;
}

}  // namespace launcher_view
