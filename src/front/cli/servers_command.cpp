#include "cli/servers_command.hpp"
#include "base/shown.hpp"

#include <fmt/format.h>

#include "backend/installed_builds.hpp"
#include "cli/output.hpp"
#include "servers/hosting.hpp"
#include "servers/panel.hpp"

namespace cli {
namespace fs = std::filesystem;
namespace {

using S = ServersCommand;

base::Error problem_error(const servers::ServerProblem& problem) { return base::Error(problem.message); }

base::Result<servers::Entry> named_server(const fs::path& home, const std::string& text) {
    auto found = servers::find_server(servers::load_servers(home), text);
    if (!found) return base::fail(fmt::format("No server called {}: `torvane-launcher servers` lists them", text));
    return *found;
}

base::Result<void> list(const Invocation& call) {
    const auto entries = servers::load_servers(call.folders.launcher_home());
    if (call.json) {
        print_json(hosted_server_list_json(entries));
        return {};
    }
    if (entries.empty()) {
        print_line("No server yet: torvane-launcher servers create --accept-eula");
        return {};
    }
    for (const auto& entry : entries)
        print_line(fmt::format("{}  ({}): {}", base::shown_text(entry.name), base::shown_text(base::display(entry.dir)),
                               servers::query_server_status(entry.dir).phase));
    return {};
}

base::Result<void> create(const S::Create& c, const Invocation& call) {
    std::optional<std::string> tag;
    if (auto resolved = backend::resolve_game_version(call.folders, c.version)) tag = *resolved;
    servers::ServerCreation request;
    request.name = c.name;
    if (c.copy_world) request.world = servers::CopiedWorld{*c.copy_world};
    else request.world = servers::NewWorld{c.seed.value_or("")};
    request.game_mode = c.mode;
    request.difficulty = c.difficulty;
    request.players = c.players;
    request.max_players = c.max_players;
    request.whitelist = !c.open;
    request.online_mode = !c.offline;
    request.accept_eula = c.accept_eula;
    auto created = servers::create_server(call.folders, request, tag, progress_to_stderr);
    if (!created) return base::fail(problem_error(created.error()));
    if (call.json) {
        json::Value object;
        object.set("name", created->name);
        object.set("dir", created->dir.string());
        print_json(std::move(object));
    } else {
        print_line(fmt::format("Created {} in {}", created->name, base::display(created->dir)));
    }
    return {};
}

base::Result<void> set_up(const S::SetUp& c, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto tag, backend::resolve_game_version(call.folders, c.version));
    TORVANE_TRY(servers::ensure_server_programs(call.folders, tag));
    print_line(fmt::format("Servers run Torvane {}",
                           servers::installed_server_runtime(call.folders.launcher_home()).value_or(tag)));
    return {};
}

base::Result<void> run(const S::Run& c, const Invocation& call) {
    const fs::path home = call.folders.launcher_home();
    TORVANE_TRY_ASSIGN(auto entry, named_server(home, c.server));
    auto command = servers::server_command(home, entry.dir, c.args);
    if (!command) return base::fail(problem_error(command.error()));
    command->in = command->out = command->err = platform::Stdio::Inherit;
    TORVANE_TRY_ASSIGN(auto process, platform::start(std::move(*command)));
    auto finished = process.wait();
    if (!finished) return base::fail("torvane-server: the wait ended early");
    if (finished->status.success()) return {};
    return base::fail(fmt::format("torvane-server exited with {}", platform::status_text(finished->status)));
}

base::Result<void> forget(const S::Forget& c, const Invocation& call) {
    const fs::path home = call.folders.launcher_home();
    TORVANE_TRY_ASSIGN(auto entry, named_server(home, c.server));
    TORVANE_TRY(servers::remove_server_entry(home, entry.dir));
    print_line(fmt::format("{} is off the list; its folder stays in {}", base::shown_text(entry.name),
                           base::shown_text(base::display(entry.dir))));
    return {};
}

}  // namespace

json::Value hosted_server_list_json(const std::vector<servers::Entry>& entries) {
    json::Array list;
    for (const auto& entry : entries) {
        json::Value object;
        object.set("name", entry.name);
        object.set("dir", entry.dir.string());
        object.set("phase", servers::query_server_status(entry.dir).phase);
        list.push_back(std::move(object));
    }
    return json::Value(std::move(list));
}

base::Result<void> run_servers(const CliCommand::Servers& command, const Invocation& call) {
    const S subcommand = command.command.value_or(S{S::List{}});
    return std::visit(
        [&](const auto& c) -> base::Result<void> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, S::List>) return list(call);
            else if constexpr (std::is_same_v<T, S::Create>) return create(c, call);
            else if constexpr (std::is_same_v<T, S::SetUp>) return set_up(c, call);
            else if constexpr (std::is_same_v<T, S::Run>) return run(c, call);
            else return forget(c, call);
        },
        subcommand.value);
}

}  // namespace cli
