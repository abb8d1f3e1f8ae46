/*
 * Keeps the state of imported and built-in modpacks and turns it into the page that is drawn. The
 * read side fills the lists in `shell.packs` through one program call and composes buttons, tiles,
 * notes and rows from them without changing anything. The action side starts jobs, removes packs,
 * or hands a pack to `play`. One `busy` flag covers every import and port job: it is set when a
 * job starts and cleared when the job ends or fails to start. Clearing `loaded` asks for the lists
 * to be read again, and the selected port is remembered by name so that it outlives such a read.
 */
#include "launcher_view/mods/modpacks.hpp"

#include <algorithm>
#include <array>

#include "i18n/i18n.hpp"
#include "launcher_view/home/game.hpp"
#include "launcher_view/mods/selections.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/content_requests.hpp"

namespace launcher_view {
namespace {

using Button = ModpacksPage::Button;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// The statuses in tile and sort order, with the untranslated word.
constexpr std::array<std::string_view, 4> status_words = {"Ported", "Partial", "Not yet", "Not needed"};

// Removal keys of both lists share the one `packs.armed` slot. A port's key is its bare name, a
// home pack's is this prefix and its id, as "torvane:lamps", so a click can tell which list to
// search.
constexpr std::string_view home_key_prefix = "torvane:";

// Null when nothing is selected or the remembered name is not in the list. The pointer is into
// `packs.ports`, so it must not be used after that vector is replaced or erased from.
const ListedPort* selected(const Shell& shell) {
    if (!shell.selected_port) return nullptr;
    const auto& ports = shell.packs.ports;
    const auto it = std::ranges::find(ports, *shell.selected_port, &ListedPort::name);
    return it == ports.end() ? nullptr : &*it;
}

// The key must be the same one `pack_removal_click` receives, since the armed look comes from
// comparing it with `packs.armed`.
Button removal(const PacksState& packs, std::string id, const std::string& key) {
    const bool armed = packs.armed == key;
    return {std::move(id), tr(armed ? "Remove for good" : "Remove"), true, armed, std::uint8_t(armed ? 1 : 2)};
}

// With 12 mods and 3 listed packs it reads "Port 12 mods + 3 resource packs". With neither it
// falls through to "Port 0 mods", on a button that `port_detail` leaves disabled.
std::string port_button_label(const ListedPort& port) {
    const auto to_port = std::to_string(port.mods_to_port);
    const auto listed = std::to_string(port.packs_listed);
    if (port.packs_listed != 0 && port.mods_to_port != 0)
        return "Port " + to_port + " mods + " + listed + " resource packs";
    if (port.packs_listed != 0) return "Get " + listed + " resource packs";
    return i18n::translate_with("Port {count} mods", {{"count", to_port}});
}

// By status, then by key byte by byte; stable, so equal keys keep their order.
std::vector<const ListedPortRow*> shown_rows(const ListedPort& port, std::optional<shared_enums::PortStatus> filter) {
    auto rows = packs_for_filter(port.rows, filter);
    std::ranges::stable_sort(rows, [](const ListedPortRow* a, const ListedPortRow* b) {
        if (a->status != b->status) return a->status < b->status;
        return a->key < b->key;
    });
    return rows;
}

ModpacksPage::Row page_row(const ListedPortRow& row) {
    ModpacksPage::Row out;
    // The key is added only when it tells more than the name: name "Lamps" with key "lamps" gives
    // "Lamps  (lamps)", while an empty or identical name gives the key alone.
    out.label = row.name.empty() || row.name == row.key ? row.key : row.name + "  (" + row.key + ")";
    out.detail = row.class_ + " · " + row.tier + " · " + row.license + ": " + row.reason;
    out.plain = row.plain;
    out.status = static_cast<std::uint8_t>(row.status);
    // The clamp keeps the index inside the four words. A status above 3 would read as the last
    // word, while `out.status` keeps the number it came with.
    out.word = tr(status_words[std::min<std::size_t>(out.status, 3)]);
    return out;
}

ModpacksPage::Detail port_detail(const Shell& shell, const ListedPort& port, std::string_view home) {
    const auto& packs = shell.packs;
    // Playing needs both a version to play with and no game starting or running; the Play button
    // below also waits for pack jobs to end.
    const bool can_play = port.play_version && !game_busy(shell);
    ModpacksPage::Detail d;
    d.name = port.name;
    d.label = port.label();
    d.summary = port.summary;
    d.explanation = port.coverage;
    // Counted over all the port's rows, not the filtered ones, so the tiles stay the same
    // whichever filter is picked.
    for (std::uint8_t status = 0; status < 4; ++status) {
        const auto count = std::ranges::count(port.rows, shared_enums::PortStatus{status}, &ListedPortRow::status);
        d.tiles.push_back({std::to_string(count), tr(status_words[status]), status});
    }
    // Resource packs alone are enough to play: with 0 mods carried and 2 packs ready the label is
    // a plain "Play" and the button can still be enabled.
    d.actions.push_back({"pack-play",
                         port.carried ? i18n::translate_with("Play with {count} mods", {{"count", std::to_string(port.carried)}})
                                      : tr("Play"),
                         !packs.busy && can_play && (port.carried != 0 || port.packs_ready != 0), false, 0});
    d.actions.push_back({"pack-port", port_button_label(port),
                         !packs.busy && (port.mods_to_port != 0 || port.packs_listed != 0), false, 1});
    d.actions.push_back({"pack-from", tr("Use jars from my instance…"), !packs.busy && port.mods_to_port != 0, false, 2});
    d.actions.push_back(removal(packs, "pack-remove", port.name));
    d.play_message = shell.game.play_error;
    d.notes.push_back(i18n::translate_with(
        "Port gets the jars of the {count} mods this computer can port today (content with data and assets only) "
        "from the pack's own links, Modrinth, or your folder, and carries them over. The ports stay here, in {folder}.",
        {{"count", std::to_string(port.mods_to_port)}, {"folder", display_path(port.folder, home)}}));
    // Composed as it stands, untranslated, as the Port button's counted labels are.
    d.notes.push_back(std::to_string(port.packs_ready) +
                      " resource packs available. Enable them in the game's Resource Packs screen.");
    if (port.jars) d.notes.push_back(*port.jars);
    for (const auto& line : port.left_off) d.notes.push_back(i18n::translate_with("Left off: {line}.", {{"line", line}}));
    if (!can_play) d.notes.push_back(tr("Playing needs a prepared Torvane version (Play page)."));
    // The -1 stands for no filter, which `pick_pack_filter` turns back into an empty one. Ids are
    // built from the untranslated words, so they do not change with the language.
    d.filters.push_back({"pack-filter-All", tr("All"), !packs.filter, -1});
    for (std::uint8_t status = 0; status < 4; ++status)
        d.filters.push_back({"pack-filter-" + std::string(status_words[status]), tr(status_words[status]),
                             packs.filter == shared_enums::PortStatus{status}, status});
    for (const auto* row : shown_rows(port, packs.filter)) d.rows.push_back(page_row(*row));
    return d;
}

// False means nothing was touched, because a job is already running or there is no way to start
// one. True also covers a job that was refused: the old log is gone and the refusal is in
// `packs.message`, so the caller must redraw either way. On a successful start `busy` stays set
// until `pack_done`.
template <class Request>
bool start_pack_job(Shell& shell, const ShellHooks& hooks, const Request& request) {
    auto& packs = shell.packs;
    if (packs.busy || !hooks.start_job) return false;
    packs.busy = true;
    packs.log.clear();
    packs.message.reset();
    if (auto started = start_job(hooks, request); !started) {
        packs.busy = false;
        packs.message = started.error().message();
    }
    return true;
}

void redraw(const ShellHooks& hooks) {
    if (hooks.redraw) hooks.redraw();
}

}  // namespace

void reload_pack_lists(Shell& shell, const ShellHooks& hooks) {
    auto& packs = shell.packs;
    if (packs.loaded || !hooks.call) return;
    // Set before the call, so a failed read is not repeated at every draw. Its error stays, beside
    // whatever lists were read earlier, until something clears `loaded`.
    packs.loaded = true;
    packs.list_error.reset();
    if (auto read = shell_messages::call(hooks.call, shell_messages::Modpacks{})) {
        packs.ports = std::move(read->ports);
        packs.home_packs = std::move(read->home_packs);
    } else {
        packs.list_error = read.error().message();
    }
    // Only an absent selection is filled in. A name set by `pack_done` ahead of this read is
    // therefore kept.
    if (!shell.selected_port && !packs.ports.empty()) shell.selected_port = packs.ports.front().name;
}

ModpacksPage modpacks_page(const Shell& shell, std::string_view home) {
    const auto& packs = shell.packs;
    ModpacksPage page;
    page.title = tr("Your modpacks");
    page.imports = {{"import-file", tr("Import a pack file…"), !packs.busy, false, 1},
                    {"import-folder", tr("Import an instance folder…"), !packs.busy, false, 1}};
    page.import_note = tr(
        ".mrpack (Modrinth), .zip (CurseForge), or a Prism, MultiMC or CurseForge instance. Torvane ports what it can "
        "on this computer, from your own downloads, and plays the pack as its own profile. Nothing is uploaded or shared.");
    // The card outlives its job: once `busy` is cleared the remaining log is shown under "Done"
    // until the next job empties it.
    if (!packs.log.empty() || packs.busy) {
        page.working = packs.busy;
        page.card_label = tr(packs.busy ? "Working" : "Done");
        // Only the last six lines are shown: 10 lines start at index 4, while 6 or fewer start at
        // 0. The test comes before the subtraction because the size is unsigned.
        const auto from = packs.log.size() > 6 ? packs.log.size() - 6 : 0;
        page.card_lines.assign(packs.log.begin() + static_cast<std::ptrdiff_t>(from), packs.log.end());
    }
    // A job's or removal's message hides a list error while both are present.
    page.message = packs.message ? packs.message : packs.list_error;
    for (const auto& pack : packs.home_packs) {
        std::string mods;
        for (const auto& mod : pack.mods) mods += (mods.empty() ? "" : ", ") + mod;
        page.home_packs.push_back(
            {pack.name,
             i18n::translate_with("{version} from Torvane's registry, its own profile: {mods}",
                                  {{"version", pack.version}, {"mods", mods}}),
             {{"play-pack-" + pack.id, tr("Play"), true, false, 0},
              removal(packs, "remove-pack-" + pack.id, std::string(home_key_prefix) + pack.id)},
             false});
    }
    const auto* shown = selected(shell);
    // A single port needs no list to choose from, as its detail is shown anyway. The open one is
    // found by address, which works because `selected` points into this same vector.
    if (packs.ports.size() >= 2)
        for (const auto& port : packs.ports) {
            const bool open = shown == &port;
            ModpacksPage::Setting setting{port.label(), port.summary, {}, open};
            if (!open) setting.buttons.push_back({"open-" + port.name, tr("Open"), true, false, 2});
            page.ports.push_back(std::move(setting));
        }
    if (shown) page.detail = port_detail(shell, *shown, home);
    if (packs.ports.empty() && packs.home_packs.empty())
        page.empty_note = tr("No modpack imported yet: import one, or find one below.");
    return page;
}

void start_pack_import(Shell& shell, const ShellHooks& hooks, std::string path) {
    if (start_pack_job(shell, hooks, shell_messages::PackImport{std::move(path)})) redraw(hooks);
}

void port_selected_pack(Shell& shell, const ShellHooks& hooks, std::optional<std::string> jars) {
    const auto* port = selected(shell);
    if (!port) return;
    if (start_pack_job(shell, hooks, shell_messages::PackPort{port->folder, std::move(jars)})) redraw(hooks);
}

// The first click only arms the key, replacing any other armed one; the second removes. Arming is
// dropped before the program is asked, so a refused removal takes two clicks again.
void pack_removal_click(Shell& shell, const ShellHooks& hooks, const std::string& key) {
    auto& packs = shell.packs;
    if (packs.armed != key) {
        packs.armed = key;
        redraw(hooks);
        return;
    }
    packs.armed.reset();
    // Copied out of the list entry, which the erase below may destroy.
    std::optional<std::string> folder;
    if (key.starts_with(home_key_prefix)) {
        const auto id = key.substr(home_key_prefix.size());
        if (const auto it = std::ranges::find(packs.home_packs, id, &ListedHomePack::id); it != packs.home_packs.end())
            folder = it->folder;
    } else if (const auto it = std::ranges::find(packs.ports, key, &ListedPort::name); it != packs.ports.end()) {
        folder = it->folder;
    }
    if (folder && hooks.call) {
        if (auto removed = shell_messages::call(hooks.call, shell_messages::RemoveModpack{*folder}); !removed) {
            packs.message = removed.error().message();
        } else {
            if (key.starts_with(home_key_prefix)) {
                // A home pack stays listed until the next `reload_pack_lists`, while a port is
                // dropped from the list at once.
                packs.loaded = false;
            } else {
                std::erase_if(packs.ports, [&](const ListedPort& p) { return p.name == key; });
                // If the removed port was the open one, the first remaining port opens, or none
                // when the list is now empty.
                if (shell.selected_port == key)
                    shell.selected_port = packs.ports.empty() ? std::nullopt : std::optional(packs.ports.front().name);
            }
            // The instances and their pictures are read again at the next draw too.
            shell.lists_stale = true;
        }
    }
    redraw(hooks);
}

void open_port(Shell& shell, const std::string& name) { shell.selected_port = name; }

// Any number outside 0 to 3, such as the -1 of "All", clears the filter.
void pick_pack_filter(Shell& shell, int status) {
    shell.packs.filter =
        status >= 0 && status < 4 ? std::optional(static_cast<shared_enums::PortStatus>(status)) : std::nullopt;
}

void play_port(Shell& shell, const ShellHooks& hooks) {
    const auto* port = selected(shell);
    if (!port || shell.packs.busy || !port->play_version) return;
    play(shell, hooks, {"port:" + port->name, true, port->play_version});
}

// Always offered; without a prepared build, or while a game starts or runs, it does nothing.
void play_home_pack(Shell& shell, const ShellHooks& hooks, const std::string& id) {
    const auto& homes = shell.packs.home_packs;
    const auto it = std::ranges::find(homes, id, &ListedHomePack::id);
    if (it == homes.end() || !it->play_version) return;
    // The last part of the folder names the profile: "packs/lamps" gives "pack:lamps", and a
    // folder without a slash is used whole.
    const auto slash = it->folder.find_last_of('/');
    play(shell, hooks, {"pack:" + it->folder.substr(slash == std::string::npos ? 0 : slash + 1), true, it->play_version});
}

// The oldest lines go first once the log passes `pack_log_cap`, so a long job cannot grow it
// without end.
void pack_progress(Shell& shell, shell_messages::PackProgress message) {
    auto& log = shell.packs.log;
    log.push_back(std::move(message.text));
    while (log.size() > pack_log_cap) log.pop_front();
}

// The lists are read again at the next draw, so the port comes as the program
// reads it then (a re-import replaces its entry rather than adding one).
void pack_done(Shell& shell, shell_messages::PackDone message) {
    auto& packs = shell.packs;
    // Cleared on every outcome, before the early returns; otherwise `start_pack_job` would refuse
    // all later jobs.
    packs.busy = false;
    if (message.error) {
        packs.message = std::move(message.error);
        return;
    }
    // A job that ends without naming a port leaves the selection and the lists as they are.
    if (!message.port) return;
    shell.selected_port = std::move(message.port);
    packs.loaded = false;
    // The new port is an entry of the side list too.
    shell.lists_stale = true;
}

}  // namespace launcher_view
