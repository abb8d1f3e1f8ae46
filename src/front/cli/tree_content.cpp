// The data, worlds, packs, java, screenshots, multiplayer, modpack, rust and
// servers groups.

#include <string>

#include "cli/groups.hpp"
#include "cli/values.hpp"

namespace cli {
namespace {

// Shown on the `list` commands of worlds, packs, screenshots and multiplayer; the other commands
// there take `--instance` without help text.
constexpr std::string_view inst_help = "The instance (default: the selected one)";

// Shared by `packs on`, `off` and `remove`, which fall back to the default when no kind is given.
// `packs list` declares its own `--kind` without a default, so that no kind stays distinct from a
// chosen one.
Arg pack_kind() { return opt("kind").choices(values::pack_kinds).def(values::default_pack_kind); }

// The host comes from values, so the text is put together at run time. The result is passed as a
// string_view to command, which copies it before the temporary string is destroyed; the view must
// not be kept longer than that.
std::string rust_install_about() {
    std::string about = "Download the pinned toolchain from ";
    about += values::rust_download_host;
    about += " (once), checked by SHA-256";
    return about;
}

}  // namespace

// The subcommand list sits in a lambda that group calls only when `whole` is true; a shallow tree
// gets the name and about with an empty list, and none of the strings or vectors inside are made.
// The other groups below work the same way.
Command data_group(bool whole) {
    // `kinds` takes every remaining word, so `data allow crashes bugs` gives one argument with two
    // values. The kinds named in the help are plain text to this tree, not declared choices. The
    // text of `bug` is a single value, so a report of several words has to be quoted in the shell.
    return group(
        "data",
        "Opt-in data collection (docs/telemetry.md): what is allowed, what would be sent, and deleting it; all "
        "off until you allow a kind",
        whole, [] { return Commands{
            command("status", "What is allowed, the install ID and how many items wait (the default)"),
            command("allow", "Turn kinds on: performance, crashes, bugs, benchmarks, or all",
                    {pos("kinds").req().many()}),
            command("deny", "Turn kinds off: performance, crashes, bugs, benchmarks, or all",
                    {pos("kinds").req().many()}),
            command("show", "Print exactly what would be sent"),
            command("delete", "Delete everything sent from here, and what waits, and take a new install ID"),
            command("send", "Send what is waiting now"),
            command("bug", "Send a bug report you write; it is printed first, as it would leave",
                    {pos("text").req(), flag("log", "Add the end of the game's log (scrubbed, without chat)"),
                     flag("yes", "Send without asking")}),
            command("benchmark", "Upload a benchmark report (docs/benchmark-report.md); it is printed first",
                    {pos("file").path().req(), flag("yes")}),
        }; });
}

// Positionals are listed in the order they are typed: `worlds datapack-add Home pack.zip` gives
// world `Home` and file `pack.zip`. Swapping the entries would change the command line.
Command worlds_group(bool whole) {
    return group(
        "worlds", "An instance's single-player worlds: list them, back one up, copy or delete it",
        whole, [] { return Commands{
            command("list", "The worlds: name, mode, version, last played and size (the default)",
                    {opt("instance", inst_help)}),
            command("backup", "Zip a world into the instance's backups/ folder, as the game's Make Backup does",
                    {pos("world", "Its folder or name").req(), opt("instance")}),
            command("copy", "Copy a world beside it, as \"<name> (1)\"", {pos("world").req(), opt("instance")}),
            command("delete", "Move a world to the system's trash", {pos("world").req(), opt("instance")}),
            command("datapack-list", "A world's data packs, and which are on", {pos("world").req(), opt("instance")}),
            command("datapack-add", "Copy a data pack zip into a world (the game turns it on when the world opens)",
                    {pos("world").req(), pos("file").path().req(), opt("instance")}),
            command("datapack-remove", "Move a world's data pack to the system's trash",
                    {pos("world").req(), pos("pack", "Its file name, with or without .zip").req(), opt("instance")}),
        }; });
}

Command packs_group(bool whole) {
    // The chained setters return a reference to a temporary Arg, and the braces copy it into the
    // vector before the temporary ends, so the reference is not left dangling.
    return group(
        "packs", "An instance's resource and shader packs: list, add, turn on or off, remove",
        whole, [] { return Commands{
            command("list", "The resource and shader packs, and which are on (the default)",
                    {opt("kind", "Only this kind").choices(values::pack_kinds), opt("instance", inst_help)}),
            command("add", "Copy a pack file in: a resource pack .zip, a shader pack .zip or a .tvshader",
                    {pos("file").path().req(), opt("instance")}),
            command("on", "Turn a pack on (a resource pack goes on top; a shader pack replaces the one that was on)",
                    {pos("pack", "Its file name or title").req(), pack_kind(), opt("instance")}),
            command("off", "Turn a pack off", {pos("pack").req(), pack_kind(), opt("instance")}),
            command("remove", "Turn a pack off and move it to the system's trash",
                    {pos("pack").req(), pack_kind(), opt("instance")}),
        }; });
}

Command java_group(bool whole) {
    // `java` stays plain text because it may be a number such as 21 or a component name such as
    // java-runtime-delta; a numeric kind would refuse the second.
    return group(
        "java", "Java for Minecraft: Java Edition instances: list the runtimes, download Mojang's",
        whole, [] { return Commands{
            command("list", "The Java runtimes Torvane downloaded from Mojang and the ones installed on this computer"),
            command("install",
                    "Download Mojang's Java runtime: a major (8, 16, 17, 21, 25) or a component name from a "
                    "version's JSON (java-runtime-delta)",
                    {pos("java").req()}),
        }; });
}

Command screenshots_group(bool whole) {
    return group("screenshots", "The screenshots F2 took in an instance: list, delete",
                 whole, [] { return Commands{
                     command("list", "The screenshots, the newest first, with their files (the default)",
                             {opt("instance", inst_help)}),
                     command("delete", "Move a screenshot to the system's trash",
                             {pos("screenshot", "Its file name, with or without .png").req(), opt("instance")}),
                 }; });
}

Command multiplayer_group(bool whole) {
    // `server` is text since it may be a position, a name or an address. `--name` has its default
    // in the help alone, so the record itself fills in nothing when it is left out.
    return group(
        "multiplayer", "The servers in an instance's Multiplayer list (servers.dat): list, add, remove",
        whole, [] { return Commands{
            command("list", "The servers of the game's Multiplayer screen (the default)", {opt("instance", inst_help)}),
            command("add", "Add a server to the list",
                    {pos("address", "Its address, as in the game's Add Server (host or host:port)").req(),
                     opt("name", "Its name in the list (default: Minecraft Server)"), opt("instance")}),
            command("remove", "Remove a server from the list: its position from 1, name or address",
                    {pos("server").req(), opt("instance")}),
        }; });
}

Command modpack_group(bool whole) {
    // `--version` on `port` and `play` has no default value in the record, so leaving it out stays
    // distinct from naming a version. `pack` is the folder name that `list` shows, not the path
    // given to `import`.
    return group(
        "modpack",
        "Modpacks: import a Java pack, see its coverage report, port what this computer can and play it as its "
        "own profile (docs/modpacks.md)",
        whole, [] { return Commands{
            command("list", "The imported packs and their coverage (the default)"),
            command("import", "Import a .mrpack, a CurseForge zip or an instance folder, and write its coverage report",
                    {pos("path").path().req()}),
            command("port", "Get the jars of what this computer can port and carry them over",
                    {pos("pack", "The pack's folder name, as list shows it").req(),
                     opt("from", "A folder with your own jars (an installed instance, a downloads folder)").path(),
                     opt("version", "The installed version the ports are for (default: the selected one)")}),
            command("play", "Play a ported pack as its own profile", {pos("pack").req(), opt("version")}),
            command("remove", "Remove an imported pack: its jars, ports and the profile's saves", {pos("pack").req()}),
        }; });
}

Command rust_group(bool whole) {
    return group(
        "rust",
        "The portable Rust toolchain native mods compile with (docs/native-mods.md): the launcher's own, in its "
        "data folder, never installed on the system",
        whole, [] { return Commands{
            command("status", "Whether it is installed, its version and whether this computer can link with it"),
            command("install", rust_install_about()),
            command("remove", "Delete the toolchain and the native builds' Cargo home"),
        }; });
}

// The defaults of `create` are stored as text and repeat what its about says, so change both
// together. `max_players` is typed `--max-players`, and its default "10" has to be digits that fit
// 32 bits. `seed` and `copy_world` have no default, so the handler can tell whether they were
// given.
Command servers_group(bool whole) {
    // The option with id `players` is typed `--player`, once per person: `--player Ann --player
    // Ben` gives two values. Its placeholder stays PLAYERS, since named changes the long name
    // alone. For `run`, words after `--` go to `args`, even those beginning with a dash: `servers
    // run Home -- status` gives server `Home` and args `status`. At least one such word is
    // required. `--check-accounts` is hidden from help but still declared, and it conflicts with
    // `--offline`.
    return group(
        "servers",
        "Servers hosted with torvane-server (the Servers page): list them, create one, or run any torvane-server "
        "command on one",
        whole, [] { return Commands{
            command("list", "The servers, their folder and whether they run"),
            command("create",
                    "Create a server; with no options it is a new world, survival, normal, 10 players, friends only",
                    {opt("name").def("My server"),
                     opt("seed", "The new world's seed (default: random)").conflicts_with({"copy_world"}),
                     opt("copy_world", "Start from a copy of this world folder (one of your saves)").path(),
                     opt("mode").choices(values::game_modes).def("survival"),
                     opt("difficulty").choices(values::difficulties).def("normal"),
                     opt("max_players").u32().def("10"), flag("open", "Let anyone in (no whitelist)"),
                     flag("offline",
                          "Do not check players' Minecraft accounts (offline mode: anyone can use any name)"),
                     flag("check_accounts", "Kept for old scripts: account checking is now the default")
                         .conflicts_with({"offline"})
                         .hide(),
                     opt("players", "Who may join (repeatable); the first becomes an operator").named("player").many(),
                     opt("version",
                         "The installed version whose programs and game files servers use, if none are set up yet"),
                     flag("accept_eula", eula_help())}),
            command("set-up", "Copy an installed, prepared version's programs and game files for the servers (again)",
                    {opt("version")}),
            command("run",
                    "Run a torvane-server command on a server, for example: servers run \"My server\" -- status",
                    {pos("server", "The server's name or folder").req(),
                     pos("args").req().many().only_after_separator().allow_hyphen()}),
            command("forget", "Take a server off the list (its folder stays)", {pos("server").req()}),
        }; });
}

}  // namespace cli
