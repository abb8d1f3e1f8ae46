// A new hosted server: programs set up, folder made, world copied or named,
// the server program's init and settings, free ports, the list entry.
#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "platform/file_copy.hpp"
#include "run_context/folders.hpp"
#include "servers/hosting.hpp"

namespace servers {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view default_name = "My server";

// A problem without a kind: the caller gets a message to show and nothing to branch on.
ServerProblem plain(std::string message) { return ServerProblem{std::move(message), std::nullopt, 0}; }

// A name that starts with "-" or holds blanks could reach the program as an option.
bool valid_player_name(std::string_view name) {
    if (name.size() < 3 || name.size() > 16) return false;
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // of 0x80 or above can be.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Best effort: the error code is dropped, so the caller reports the failure that led here and not
// one from the cleanup.
void remove_folder(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

std::optional<std::uint16_t> port_after_colon(std::string_view bind) {
    const auto colon = bind.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view digits = bind.substr(colon + 1);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    // Five digits at most keep value at 99999 or below, so the sum below can't overflow. "70000"
    // passes here and is turned away by the 65535 check.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// The ports written in the listed servers' settings. A stopped server has no socket open, so
// probing the port alone would not show that it is spoken for. Servers whose config can't be read
// add nothing.
std::vector<std::uint16_t> used_ports(const fs::path& launcher_home) {
    std::vector<std::uint16_t> used;
    for (const auto& entry : load_servers(launcher_home)) {
        auto config = read_server_config(launcher_home, entry.dir);
        if (!config) continue;
        if (const auto* server = config->find("server"))
            if (const auto* port = server->find("port"); port && port->as_u64())
                used.push_back(static_cast<std::uint16_t>(*port->as_u64()));
        if (const auto* panel = config->find("panel"))
            if (const auto* bind = panel->find("bind"); bind && bind->as_string())
                if (auto port = port_after_colon(*bind->as_string())) used.push_back(*port);
    }
    return used;
}

std::string world_folder_name(const fs::path& source) {
    fs::path trimmed = source;
    // A trailing slash leaves the path without a file name: "/saves/My World/" becomes "/saves/My
    // World" and ends up as "my-world". A bare "/" still has no name after this and gets "world".
    if (!trimmed.has_filename()) trimmed = trimmed.parent_path();
    if (trimmed.filename().empty() || trimmed.filename() == "/" ) return "world";
    return server_folder_slug(base::lossy_text(trimmed.filename().native()));
}

}  // namespace

// With the EULA accepted, no seed, no players and the other defaults, world "world" and port 25565
// give: init --yes --eula --world world --port 25565 --whitelist.
std::vector<std::string> server_init_args(const ServerCreation& request, std::string_view world, std::uint16_t port) {
    std::vector<std::string> args = {"init", "--yes"};
    if (request.accept_eula) args.emplace_back("--eula");
    args.insert(args.end(), {"--world", std::string(world)});
    if (const auto* fresh = std::get_if<NewWorld>(&request.world)) {
        // A seed of blanks only counts as none and adds no option. A copied world never gets one.
        const auto seed = base::unicode::trim(fresh->seed);
        if (!seed.empty()) args.insert(args.end(), {"--seed", std::string(seed)});
    }
    args.insert(args.end(), {"--port", std::to_string(port)});
    args.emplace_back(request.whitelist ? "--whitelist" : "--no-whitelist");
    if (!request.online_mode) args.emplace_back("--offline");
    for (const auto& player : request.players) args.insert(args.end(), {"--player", player});
    if (!request.players.empty()) args.insert(args.end(), {"--op", request.players.front()});
    return args;
}

std::vector<std::string> server_config_args(const ServerCreation& request, std::uint16_t panel_port) {
    // Kept within 1 to 1000: a request for 0 becomes 1, and 5000 becomes 1000.
    const std::uint32_t players = std::clamp<std::uint32_t>(request.max_players, 1, 1000);
    std::vector<std::string> args = {"config", "set"};
    std::ranges::move(config_set_args({{"world.game_mode", request.game_mode},
                                       {"world.difficulty", request.difficulty},
                                       {"server.max_players", std::to_string(players)},
                                       {"server.motd", std::string(base::unicode::trim(request.name))},
                                       {"panel.bind", fmt::format("127.0.0.1:{}", panel_port)}}),
                      std::back_inserter(args));
    return args;
}

namespace {

// A world copied into a folder inside itself would copy its own copy
// without end, until the disk is full.
bool inside(const fs::path& folder, const fs::path& outer) {
    std::error_code ec;
    // weakly_canonical resolves links and ".." and accepts a path whose end doesn't exist yet,
    // which is the usual case for a copy's target.
    const fs::path a = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec) return false;
    // Compared by whole path components, so "/a/world2" is not inside "/a/world". If outer is used
    // up first, folder lies within it; two equal paths count as inside as well.
    const auto [end_b, end_a] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end_b == b.end();
}

}  // namespace

// Calls itself for each subfolder. The first failure ends the copy and leaves what was already
// written; create_server then removes the whole server folder.
base::Result<void> copy_world_folder(const fs::path& source, const fs::path& target) {
    if (inside(target, source))
        return base::fail(fmt::format("{} is inside the world it would copy", base::display(target)));
    TORVANE_TRY(platform::create_folders(target));
    std::error_code ec;
    fs::directory_iterator it(source, ec);
    if (ec) return base::fail(base::file_error(source, ec.value()));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (name == "session.lock") continue;
        // symlink_status looks at the link itself. Following it would make a link to a folder look
        // like a folder, and the copy would descend into it.
        const auto type = it->symlink_status(ec).type();
        if (ec) return base::fail(base::file_error(it->path(), ec.value()));
        if (type == fs::file_type::symlink) continue;
        if (type == fs::file_type::directory) {
            TORVANE_TRY(copy_world_folder(it->path(), target / name));
            continue;
        }
        if (type != fs::file_type::regular) continue;  // FIFOs, sockets and devices hold no world data
        // Our own copy, not the library's: that one turns a full disk into
        // "Input/output error"; this one names the file it could not write
        // with the system's own reason.
        TORVANE_TRY(platform::copy_file_new(it->path(), target / name));
    }
    // On an error increment turns the iterator into the end iterator, so the loop just stops.
    // Without this check a half-read folder would pass as a complete copy.
    if (ec) return base::fail(base::file_error(source, ec.value()));
    return {};
}

ServerResult<Entry> create_server(const run_context::Folders& folders, const ServerCreation& request,
                                  const std::optional<std::string>& tag, const base::Progress& progress) {
    const auto report = [&](std::string_view text) {
        if (progress) progress(text);
    };
    // The EULA and the player names are checked before anything is written, so these refusals
    // leave nothing to undo.
    if (!request.accept_eula) return base::unexpected(ServerProblem{std::string(eula_needed_text), ProblemKind::EulaNeeded, 0});
    for (const auto& player : request.players)
        if (!valid_player_name(player))
            return base::unexpected(plain(fmt::format(
                "{} is no player name: names have 3 to 16 letters, digits or _.", player)));
    const fs::path home = folders.launcher_home();
    std::error_code ec;
    const bool resources = fs::is_regular_file(
        game_files_dir(server_runtime_dir(home), run_context::game_minecraft_version) / "torvane-resources.json", ec);
    // A tag is needed only when the program or the resources file is missing; with both in place
    // an empty tag is fine. An error while looking for the file counts as missing.
    if (!installed_server_program(home) || !resources) {
        if (!tag) return base::unexpected(plain("Install a Torvane version first (Versions page), then prepare it."));
        report(fmt::format("Setting up the server programs from Torvane {}", *tag));
        if (auto ready = ensure_server_programs(folders, *tag); !ready) {
            const std::string& text = ready.error().message();
            // The kind is picked by a word in the error's message, so rewording that message in
            // ensure_server_programs also changes what the caller is told.
            const bool prepared = text.find("prepared") != std::string::npos;
            return base::unexpected(
                ServerProblem{text, prepared ? std::optional(ProblemKind::GameFilesMissing) : std::nullopt, 0});
        }
    }
    const std::string_view trimmed = base::unicode::trim(request.name);
    const std::string name = trimmed.empty() ? std::string(default_name) : std::string(trimmed);
    // Marked as being set up until it is on the list: a kill midway leaves a
    // folder the next creation sweeps, never one that takes its name.
    auto made = begin_server_folder(home, name);
    if (!made) return base::unexpected(plain(made.error().message()));
    // Points into made, which therefore has to stay alive and unmoved until the end; made also
    // holds the lock on the folder's mark.
    const fs::path* folder = &made->folder;

    std::string world = "world";
    if (const auto* copy = std::get_if<CopiedWorld>(&request.world)) {
        world = world_folder_name(copy->folder);
        report(fmt::format("Copying the world {}", base::display(copy->folder)));
        if (auto copied = copy_world_folder(copy->folder, *folder / world); !copied) {
            remove_folder(*folder);
            return base::unexpected(plain(fmt::format("Couldn't copy the world: {}", copied.error().message())));
        }
    }
    const auto used = used_ports(home);
    // Each search goes upward from its first port: if a listed server has 25565, this one gets
    // 25566 when that is free.
    const std::uint16_t game_port = pick_free_port(first_game_port, used);
    const std::uint16_t panel_port = pick_free_port(first_panel_port, used);
    report("Writing the server's settings");
    // init runs first, then config set. The first failure stops the loop and removes the folder
    // together with any world copied into it.
    for (const auto& args : {server_init_args(request, world, game_port), server_config_args(request, panel_port)}) {
        if (auto ran = run_server_program(home, *folder, args); !ran) {
            remove_folder(*folder);
            return base::unexpected(ran.error());
        }
    }
    Entry entry{name, *folder, std::nullopt};
    // Whole by now: a list that can't be saved leaves it as it is, unmarked.
    auto added = add_server_entry(home, entry);
    // The mark goes only after the entry was added. A kill between the two leaves a listed folder
    // with a mark, and the next sweep then removes just the mark.
    finish_server_folder(*made);
    if (!added) return base::unexpected(plain(added.error().message()));
    return entry;
}

}  // namespace servers
