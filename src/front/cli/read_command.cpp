// The top-level record of a parsed command line.

#include "cli/read.hpp"

namespace cli {
namespace {

using reading::optional_group;
using reading::Reader;
using C = CliCommand;

template <class V>
base::Result<CliCommand> as(Reader& r, V v) {
    auto done = r.done(std::move(v));
    TORVANE_TRY(done);
    return CliCommand{std::move(*done)};
}

template <class Variant, class Record>
base::Result<CliCommand> grouped(const Matches& m) {
    auto group = optional_group<Record>(m);
    TORVANE_TRY(group);
    return CliCommand{Variant{std::move(*group)}};
}

#define READ(Variant, ...)                                      \
    [](const Matches& m) -> base::Result<CliCommand> {    \
        [[maybe_unused]] Reader r(m);                          \
        return as(r, C::Variant{__VA_ARGS__});                 \
    }

const std::array<reading::Entry<CliCommand>, 35> commands = {{
    {"completions", READ(Completions, r.choice<Shell>("shell", values::shells))},
    {"versions", READ(Versions, r.flag("installed"))},
    {"install", READ(Install, r.text("tag"))},
    {"remove", READ(Remove, r.text("tag"))},
    {"import-build", READ(ImportBuild, r.path("path"), r.opt("version"), r.flag("trust_unsigned"))},
    {"prepare", READ(Prepare, r.opt_path("minecraft"), r.flag("download"), r.opt("version"))},
    {"play", READ(Play, r.opt("version"), r.opt("instance"), r.opt("world"), r.flag("creative"), r.opt("join"),
                  r.opt("server"), r.list("arg"), r.opt("account"))},
    {"server", READ(Server, r.opt_path("dir"), r.opt("version"), r.flag("accept_eula"))},
    {"native-cache", READ(NativeCache, r.flag("clear"))},
    {"native-build", READ(NativeBuild, r.opt_path("folder"), r.opt_path("server_output"), r.opt("instance"),
                          r.opt("version"), r.flag("update"), r.flag("trust_native_code"),
                          r.flag("allow_version_mismatch"), r.flag("ignore_pins"), r.opt("profile"))},
    {"notes", READ(Notes, r.opt("tag"))},
    {"links", READ(Links)},
    {"account", grouped<C::Account, AccountCommand>},
    {"settings", READ(Settings, r.opt("key"), r.opt("value"))},
    {"game-args", READ(GameArgs, r.opt("args"))},
    {"share-log", READ(ShareLog, r.opt("instance"))},
    {"unshare-log", READ(UnshareLog, r.text("shared"))},
    {"logs", READ(Logs, r.number("lines"), r.flag("crash"))},
    {"update", READ(Update, r.flag("check"))},
    {"desktop-entry", READ(DesktopEntry, r.flag("remove"))},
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
    {"agent-config", READ(AgentConfig, r.opt("client"), r.flag("test"))},
    {"no-ai", READ(NoAi, r.opt("state"))},
    {"benchmark", READ(Benchmark, r.number("repeats"))},
}};

#undef READ

}  // namespace

base::Result<CliCommand> read_cli_command(const Matches& root) { return reading::read_group(commands, root); }

}  // namespace cli
