// The root and the top-level commands that hold no subcommands.

#include <string>

#include "build_info/build_info.hpp"
#include "cli/groups.hpp"
#include "cli/tree.hpp"
#include "cli/values.hpp"

namespace cli {
namespace {

using namespace std::string_literals;

// The text is an ordinary argument of command(), not part of a lambda, so it is built on each
// build_tree() call whatever `whole` is. The promises in it, on what is taken out and how long the
// link lasts, describe the upload code and must be changed together with it.
std::string share_log_about() {
    // The `s` suffix makes the first piece a std::string, without which the + would have no string
    // to start from. Wrapping the host in std::string() also covers a string_view, which operator+
    // does not accept before C++26.
    return "Upload an instance's latest.log to "s + std::string(values::paste_host) +
           " (a paste service for Minecraft logs) and print its link, for a bug report: only when the "
           "player asks. The home folder, the user name and the account names are taken out first; the "
           "link expires after 90 days unread";
}

// The help names the first languages only: the value itself is judged by
// the settings, which take every language the window offers.
constexpr std::string_view settings_about =
    "Show the launcher's settings, or set one (the Settings page): selected-version TAG, "
    "game-architecture auto|x64|arm64, minecraft-dir PATH, minecraft-jar PATH (a client jar to prepare "
    "from), server-dir PATH (\"default\" resets a folder or the jar), install-new-versions on|off, "
    "prune-old-versions on|off (delete old versions after an install, keeping the selected one, the ones "
    "instances use and the newest few), keep-versions N (how many of the newest to keep; \"default\" is "
    "2), opening-animation on|off, proxy http://host:port|socks5://host:port (\"default\" removes it), "
    "while-playing stay|minimize|hide (what the window does while the game runs), language "
    "system|en|fr|ru|de|zh|es|uk|pl (the window's language; system follows the computer's), accent "
    "violet|blue|teal|green|amber|red|pink|#rrggbb|DEGREES (a named accent, any colour, or any hue), "
    "background PATH (a picture behind Home; \"default\" shows Torvane's landscape), native-cache-gib N "
    "(combined native compilation cache limit in GiB, default 30; 0 disables automatic cleanup), "
    "native-profile performance|dev|release (the profile native mods build with: performance is "
    "incremental, dev rebuilds a mod quickest for a slow game, release is slowest to build and slightly "
    "faster to play)";

// The shell completions and the releases: list, install, remove, or a build of your own.
void add_version_commands(std::vector<Command>& subs, bool whole) {
    // The argument list sits in a lambda here and in the commands below, so no Arg is made until
    // command() calls it. The name and the about text are passed directly and exist either way.
    subs.push_back(command("completions", "Write a shell completion script to stdout", whole, [] {
        return Args{pos("shell").choices(values::shells).req()};
    }));
    // Without the flag this lists releases, which needs the network; with it, only what is on this
    // computer.
    subs.push_back(command("versions", "List Torvane releases, or the installed versions", whole, [] {
        return Args{flag("installed", "Only the versions installed here (no network)")};
    }));
    // TAG has no choices, because releases appear over time and can't be listed in the code.
    // "latest" travels as plain text like any tag, so whoever handles the command has to recognise
    // it.
    subs.push_back(command(
        "install", "Download and install a release (a tag such as v2026.10.13, or \"latest\")",
        whole, [] {
            return Args{pos("tag").req()};
        }));
    // Unlike `install`, the help offers no "latest" here: the version to delete has to be named.
    subs.push_back(command("remove", "Remove an installed version", whole, [] {
        return Args{pos("tag").req()};
    }));
    subs.push_back(command(
        "import-build",
        "Install a game program you have, such as a torvane-client built on your fork's Actions, as its "
        "own version on an installed release or Nightly's game files, and select it. Nothing signed it: "
        "it runs with your rights, and updates never replace it",
        whole, [] {
            // `version` has no def(), since its fallback depends on what is installed: the
            // selected version, or else the newest. `trust_unsigned` is not required by the
            // declaration, so its absence reaches the code that runs the import.
            return Args{
                pos("path", "The program (torvane-client, torvane-client.exe on Windows), or a zip holding it")
                    .path()
                    .req(),
                opt("version",
                    "The installed release or Nightly whose game files it plays with (default: the selected one, "
                    "else the newest)"),
                flag("trust_unsigned",
                    "You picked this build yourself and trust it with full access to this computer"),
            };
        }));
}

// Preparing the game files, playing, and a dedicated server.
void add_game_commands(std::vector<Command>& subs, bool whole) {
    subs.push_back(command(
        "prepare", "Prepare a version's resources from your own Minecraft install, or from Mojang",
        whole, [] {
            // `minecraft` and `download` are two answers to the same question, where the files
            // come from, so each excludes the other. Giving neither is allowed and starts the
            // search its help describes: first the jar or folder chosen in the launcher, then the
            // launchers' default folders.
            return Args{
                opt("minecraft",
                    "The game folder of the official launcher, Prism Launcher, MultiMC, the Modrinth App, "
                    "ATLauncher or GDLauncher, or a Minecraft client jar file itself (default: the jar or folder "
                    "chosen in the launcher, then every launcher's default)")
                    .path()
                    .conflicts_with({"download"}),
                flag("download",
                    "Download Minecraft from Mojang for the signed-in account instead of using an install")
                    .conflicts_with({"minecraft"}),
                opt("version", "The installed version (default: the selected one)"),
            };
        }));
    subs.push_back(command(
        "play", "Start the client (offline without a signed-in Microsoft account)",
        whole, [] {
            // `server` excludes both `world` and `join`, and each of those names `server` back, so
            // the rule reads the same from either side; keep the pairs matched when adding a way
            // to start. `arg` needs allow_hyphen() because its values usually begin with a dash:
            // in `--arg --server-thread` the second word would otherwise be taken for an option of
            // the launcher. many() lets it be repeated, one game argument each time.
            return Args{
                opt("version"),
                opt("instance",
                    "The instance to play (its name or id; default: the selected one). A Java instance starts its "
                    "Minecraft: Java Edition, downloaded with its Java the first time"),
                opt("world", "Open or create this world (a folder under saves) at once").conflicts_with({"server"}),
                flag("creative", "Creative mode for a new world"),
                opt("join", "Join a friend's world with its invite code").conflicts_with({"server"}),
                opt("server", "Join this server at once: an address, or a server of the list by name or position")
                    .conflicts_with({"world", "join"}),
                opt("arg",
                    "An extra argument for the game, passed through as-is (repeatable), for example "
                    "--server-thread")
                    .many()
                    .allow_hyphen(),
                opt("account",
                    "Play this launch as this signed-in account (its name or UUID), without changing the one "
                    "`account select` picked: several games can play as several accounts at once")
                    .shown_as("WHO"),
            };
        }));
    // eula_help() is called inside the lambda, so that text is built only along with the
    // arguments. It is defined further down, outside the unnamed namespace, and needs its earlier
    // declaration from a header to be usable here.
    subs.push_back(command("server", "Run a dedicated server here; type commands into its console", whole, [] {
        return Args{
            opt("dir", "The server's folder (default: the one the launcher uses)").path(),
            opt("version"),
            flag("accept_eula", eula_help()),
        };
    }));
}

// The native mods' compilation cache and builds.
void add_native_commands(std::vector<Command>& subs, bool whole) {
    // Run without the flag, it only reports the size and the limit. The limit itself is changed
    // through the `native-cache-gib` setting.
    subs.push_back(command(
        "native-cache",
        "Show the native compilation cache's size and limit as JSON. Installed games and saves are never "
        "removed; builds must be idle",
        whole, [] {
            return Args{
                flag("clear", "Clear only fast/release compiler outputs. The next changed build recompiles"),
            };
        }));
    subs.push_back(command(
        "native-build",
        "Native mods (docs/native-mods.md): compile mixin bundles on the Torvane revision they pin, else "
        "the one the instance plays, with the launcher's own Rust, as the version the instance then plays. "
        "Not sandboxed: the mods' code runs with your rights",
        whole, [] {
            // Two separate choices are guarded here. `server_output` builds into a folder instead
            // of for an instance, so it excludes `instance` and needs `folder`: an export with no
            // mod folder is refused, although the folder is optional otherwise. `version` and
            // `update` both pick the base of the build, so they exclude each other. `profile` has
            // choices but no def(), because its default is the native-profile setting; a fixed
            // default here would hide whether the player chose one.
            return Args{
                pos("folder",
                    "A mod folder (torvane-mixin.toml, or an unpacked .tvnmod), or a folder of them (default: the "
                    "native mods installed and turned on in the instance)")
                    .path(),
                opt("server_output",
                    "Export mode: build a standalone dedicated-server engine into this folder instead of an "
                    "instance's build. Needs a mod FOLDER; no instance is read or changed, and no launcher config "
                    "is written")
                    .path()
                    .shown_as("DIR")
                    .conflicts_with({"instance"})
                    .requires_arg({"folder"}),
                opt("instance",
                    "The instance whose installed native mods to build, and which then plays the build (default: "
                    "the selected one)")
                    .conflicts_with({"server_output"}),
                opt("version",
                    "The installed version whose game files the build reuses, and whose commit it builds on when "
                    "no mod pins one (default: the one the instance plays, so a rebuild stays on its Torvane)")
                    .conflicts_with({"update"}),
                flag("update",
                    "Move to the newest installed release or Nightly instead of the Torvane the instance plays (a "
                    "full rebuild)")
                    .conflicts_with({"version"}),
                flag("trust_native_code", "You read the mods' source and trust it with full access to this computer"),
                flag("allow_version_mismatch",
                    "Build mods made for different Torvane versions together anyway, on the newest of them"),
                flag("ignore_pins",
                    "Build every mod on the commit of the version the build starts from, even the mods that pin "
                    "another Torvane commit (they may not apply or compile there)"),
                opt("profile",
                    "The build profile: performance (the default: incremental, quick to rebuild), dev (quickest "
                    "to rebuild a mod, slow game) or release (thin LTO: slowest to build, slightly faster game). "
                    "Default: the native-profile setting")
                    .choices(values::build_profiles),
            };
        }));
}

// Patch notes, links, accounts, settings, the game's arguments and logs, updates and the desktop entry.
void add_setting_commands(std::vector<Command>& subs, bool whole) {
    subs.push_back(command("notes", "Show a release's patch notes (default: the newest)", whole, [] {
        return Args{pos("tag")};
    }));
    // The short form of command(): with no arguments to declare there is no list to put off, so
    // neither `whole` nor a lambda is needed.
    subs.push_back(command("links", "Show the Discord, sponsor and website links"));
    // The one group added from this helper instead of build_tree(), which places it between
    // `links` and `settings` in the root's list.
    subs.push_back(account_group(whole));
    // Only the key is held to a fixed list. `settings language` shows that setting and `settings
    // language de` sets it; the value gets suggestions that depend on the key before it, not
    // choices. A new key therefore has to appear in values::setting_keys as well as in the help
    // text above.
    subs.push_back(command("settings", settings_about, whole, [] {
        return Args{
            pos("key").choices(values::setting_keys),
            pos("value", "The new value (with KEY)").requires_arg({"key"}).suggest_after(values::setting_values),
        };
    }));
    subs.push_back(command(
        "game-args",
        "Show or set the extra arguments the game starts with (for example --server-thread); quotes group a "
        "word with spaces in it",
        whole, [] {
            // One value holds the whole line, so several arguments go in as a single quoted
            // string, as in `game-args "--one --two"`; this differs from `play`, where `arg` is
            // repeated. allow_hyphen() is needed because that string normally begins with a dash.
            return Args{pos("args", "Omit to show the current arguments").allow_hyphen()};
        }));
    subs.push_back(command("share-log", share_log_about(), whole, [] {
        return Args{opt("instance", "The instance (default: the selected one)")};
    }));
    // The id and the token are taken as one word, exactly as share-log printed them, so the output
    // of that command and the parsing of this one must agree on the colon.
    subs.push_back(command("unshare-log", "Delete a log shared with share-log: the \"<id>:<token>\" it printed",
                           whole, [] { return Args{pos("shared").req()}; }));
    subs.push_back(command(
        "logs",
        "Print the end of the game's log (logs/latest.log in the game folder), or its newest crash report",
        whole, [] {
            // The default is written as text, "100", so it must itself be a valid u64. With no
            // options the last 100 lines of the log are printed.
            return Args{
                opt("lines", "How many lines of latest.log").u64().def("100"),
                flag("crash", "The newest crash report instead"),
            };
        }));
    subs.push_back(command("update", "Look for a newer Torvane release and launcher, and install them", whole, [] {
        return Args{flag("check", "Only report what is available")};
    }));
    // The command is declared on every platform, with no #if around it; that it is meant for Linux
    // is said only in the help.
    subs.push_back(command(
        "desktop-entry",
        "Linux: put Torvane in the applications menu (an entry and the icon, under $XDG_DATA_HOME), or "
        "take it out with --remove",
        whole, [] {
            return Args{flag("remove", "Remove the entry and the icon, and stop adding them back")};
        }));
}

// The AI agents' server and its config, No AI, and the benchmark.
void add_agent_commands(std::vector<Command>& subs, bool whole) {
    // build_tree() looks up this command and `agent-config` by these exact names to hide them, so
    // a rename here has to be made there too.
    subs.push_back(command(
        "mcp", "Serve the Model Context Protocol on stdin and stdout, for AI agents (refused while No AI is on)"));
    subs.push_back(command(
        "agent-config",
        "How to connect an AI agent (Claude Code, Codex, Cursor, any MCP client) to `mcp`: the config to "
        "paste and the command that adds it (refused while No AI is on)",
        whole, [] {
            return Args{
                opt("client", "Only this client").choices(values::agent_clients),
                flag("test", "Start the MCP server as a client would and say whether it answered"),
            };
        }));
    // This one is not hidden while No AI is on, so the player can still find the way to turn it
    // off again.
    subs.push_back(command(
        "no-ai",
        "Show or set No AI: on hides and turns off every AI feature (the companion, agent control, "
        "torvane-ctl and both MCP servers); off, the default, makes them available",
        whole, [] {
            return Args{pos("state", "Omit to show the current state").choices(values::on_off)};
        }));
    subs.push_back(command(
        "benchmark",
        "Measure the launcher: starts (the first is the cold one), page switching, idle CPU and memory, the "
        "release list fetch; writes a benchmark report to benchmarks/ in its data folder",
        whole, [] {
            // The first start counts as the cold one, so the default of 5 gives one cold start and
            // four warm ones.
            return Args{opt("repeats", "How many times to start it").u64().def("5")};
        }));
}

}  // namespace

// Outside the unnamed namespace so that other sources can show the same wording. The address comes
// from values, which keeps the text and the address from drifting apart.
std::string eula_help() {
    return "Agree to the Minecraft EULA ("s + std::string(values::eula_url) + ")";
}

// Puts the tree together in a fixed order: the root and its flag, then every top-level command,
// then the hiding. `whole` is not used here but handed to the helpers and groups, which pass it to
// command() and group() with their lambdas. `no_ai` changes only what is marked hidden; the same
// commands are present either way. The result is returned by value, so the caller owns a tree of
// its own.
Command build_tree(bool no_ai, bool whole) {
    Command root = command(program_name,
                           "Installs, prepares and starts Torvane. Without a subcommand, opens the window.");
    // The root is made with command(), not group(), so it has to be marked by hand as holding
    // subcommands.
    root.group = true;
    Arg json = flag("json", "Print JSON instead of text, where a command has something to report");
    // Declared once on the root but meant to work below it too: the help of `account session`, for
    // example, tells the player to use `--json`. Set before the move on the next line, after which
    // the local Arg must not be used.
    json.global = true;
    root.args.push_back(std::move(json));

    auto& subs = root.subcommands;
    // Room for exactly what follows: 5 version commands, 3 for the game, 2 native, 10 from the
    // settings helper (with the account group), 11 groups and 4 for agents and the benchmark, 35
    // in all. It spares the vector from moving its Commands as it grows. A wrong number costs only
    // time or memory, since push_back still grows the vector when needed.
    subs.reserve(35);
    add_version_commands(subs, whole);
    add_game_commands(subs, whole);
    add_native_commands(subs, whole);
    add_setting_commands(subs, whole);
    subs.push_back(data_group(whole));
    subs.push_back(instance_group(whole));
    subs.push_back(worlds_group(whole));
    subs.push_back(packs_group(whole));
    subs.push_back(java_group(whole));
    subs.push_back(screenshots_group(whole));
    subs.push_back(multiplayer_group(whole));
    subs.push_back(modpack_group(whole));
    subs.push_back(mods_group(whole));
    subs.push_back(rust_group(whole));
    subs.push_back(servers_group(whole));
    add_agent_commands(subs, whole);

    // Has to come after add_agent_commands(): find() is dereferenced without a test, so both
    // commands must already be in the tree under these names. They stay there and are only marked
    // hidden; refusing to run them is a separate matter.
    if (no_ai) {
        root.find("mcp")->hidden = true;
        root.find("agent-config")->hidden = true;
    }
    return root;
}

// Returns a view, not a copy, so the text belongs to build_info and the caller has nothing to
// free.
std::string_view version_text() { return build_info::version; }

}  // namespace cli
