// The top-level record of a parsed command line.

#include "cli/read.hpp"

namespace cli {
namespace {

using reading::optional_group;
using reading::Reader;
using C = CliCommand;

// The braced record is complete before this body runs, so `r` has already noted each id it read.
// `done` can then compare those ids with the command's own arguments and turn the first missing
// value into the error.
template <class V>
base::Result<CliCommand> as(Reader& r, V v) {
    auto done = r.done(std::move(v));
    TORVANE_TRY(done);
    return CliCommand{std::move(*done)};
}

// For a command that holds a group. Without a subcommand the optional stays empty and the handler
// picks a default: a bare `rust` becomes a record with no inner command, which is run as its
// status. A failure inside the group's own reading is passed up unchanged.
template <class Variant, class Record>
base::Result<CliCommand> grouped(const Matches& m) {
    auto group = optional_group<Record>(m);
    TORVANE_TRY(group);
    return CliCommand{Variant{std::move(*group)}};
}

// Each field is read by its name, in declaration order: a field left out,
// misnamed or out of order does not compile, or fails the reading.
#define READ(Variant, ...)                               \
    [](const Matches& m) -> base::Result<CliCommand> {   \
        [[maybe_unused]] Reader r(m);                     \
        using V = C::Variant;                             \
        return as(r, V{__VA_ARGS__});                     \
    }
// `F(tag)` becomes `.tag = r.get<decltype(V::tag)>("tag")`, so the field's declared type selects
// how the value is read and whether its absence is an error.
#define F TORVANE_FIELD

// The size must equal the number of rows: a surplus row does not compile, but a missing one leaves
// an empty entry with a null reader.
const std::array<reading::Entry<CliCommand>, 35> commands = {{
    {"completions", READ(Completions, F(shell))},
    {"versions", READ(Versions, F(installed))},
    {"install", READ(Install, F(tag))},
    {"remove", READ(Remove, F(tag))},
    {"import-build", READ(ImportBuild, F(path), F(version), F(trust_unsigned))},
    {"prepare", READ(Prepare, F(minecraft), F(download), F(version))},
    {"play", READ(Play, F(version), F(instance), F(world), F(creative), F(join),
                  F(server), F(arg), F(account))},
    {"server", READ(Server, F(dir), F(version), F(accept_eula))},
    {"native-cache", READ(NativeCache, F(clear))},
    {"native-build", READ(NativeBuild, F(folder), F(server_output), F(instance),
                          F(version), F(update), F(trust_native_code),
                          F(allow_version_mismatch), F(ignore_pins), F(profile))},
    {"notes", READ(Notes, F(tag))},
    {"links", READ(Links)},
    {"account", grouped<C::Account, AccountCommand>},
    {"settings", READ(Settings, F(key), F(value))},
    {"game-args", READ(GameArgs, F(args))},
    {"share-log", READ(ShareLog, F(instance))},
    {"unshare-log", READ(UnshareLog, F(shared))},
    {"logs", READ(Logs, F(lines), F(crash))},
    {"update", READ(Update, F(check))},
    {"desktop-entry", READ(DesktopEntry, F(remove))},
    {"data", grouped<C::Data, DataCommand>},
    {"instance", grouped<C::Instance, InstanceCommand>},
    {"worlds", grouped<C::Worlds, WorldsCommand>},
    {"packs", grouped<C::Packs, PacksCommand>},
    {"java", grouped<C::Java, JavaCommand>},
    {"screenshots", grouped<C::Screenshots, ScreenshotsCommand>},
    {"multiplayer", grouped<C::Multiplayer, MultiplayerCommand>},
    {"modpack", grouped<C::Modpack, ModpackCommand>},
    {"mods", grouped<C::Mods, ModsCommand>},
    {"rust", grouped<C::Rust, RustCommand>},
    {"servers", grouped<C::Servers, ServersCommand>},
    {"mcp", READ(Mcp)},
    {"agent-config", READ(AgentConfig, F(client), F(test))},
    {"no-ai", READ(NoAi, F(state))},
    {"benchmark", READ(Benchmark, F(repeats))},
}};

#undef F
#undef READ

}  // namespace

// For `rust install`, the root's subcommand selects the `rust` row, whose reader then looks up
// `install` in the group's own table.
base::Result<CliCommand> read_cli_command(const Matches& root) { return reading::read_group(commands, root); }

}  // namespace cli
