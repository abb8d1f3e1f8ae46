/*
 * Carries out the `servers` subcommands by calling the hosting service and printing what it
 * returns, as one JSON value or as plain lines depending on `call.json`. run_servers picks the
 * handler for the parsed subcommand, and a handler whose service call fails returns that error
 * before it prints a result. The exception is `run`, which goes straight to the service and
 * formats nothing here.
 */
#include "cli/servers_command.hpp"
#include "base/shown.hpp"

#include <fmt/format.h>

#include "cli/output.hpp"
#include "game_builds/installed_builds.hpp"
#include "servers/hosting.hpp"

namespace cli {
namespace {

using S = ServersCommand;

base::Result<void> list(const Invocation& call) {
    const auto listed = servers::list_hosted_servers(call.folders.launcher_home());
    if (call.json) {
        print_json(hosted_server_list_json(listed));
        return {};
    }
    // Tested after the JSON branch, so a script reading JSON gets an empty array here, not this
    // hint.
    if (listed.empty()) {
        print_line("No server yet: torvane-launcher servers create --accept-eula");
        return {};
    }
    for (const auto& [entry, phase] : listed)
        print_line(fmt::format("{}  ({}): {}", base::shown_text(entry.name), base::shown_text(base::display(entry.dir)),
                               phase));
    return {};
}

base::Result<void> create(const S::Create& c, const Invocation& call) {
    servers::ServerCreation request;
    request.name = c.name;
    // The world to copy wins: a seed set along with it would be dropped. The command tree also
    // declares the two as conflicting.
    if (c.copy_world) request.world = servers::CopiedWorld{*c.copy_world};
    else request.world = servers::NewWorld{c.seed.value_or("")};
    request.game_mode = c.mode;
    request.difficulty = c.difficulty;
    request.players = c.players;
    request.max_players = c.max_players;
    // The two switches are inverted here: with neither `--open` nor `--offline`, both the
    // whitelist and online mode are on.
    request.whitelist = !c.open;
    request.online_mode = !c.offline;
    request.accept_eula = c.accept_eula;
    auto made = servers::create_hosted_server(call.folders, request, c.version, progress_lines());
    // Only the message is carried over into a new error; anything else the first one holds stops
    // here.
    if (!made) return base::fail(made.error().message);
    auto& created = *made;
    if (call.json) {
        json::Value object;
        object.set("name", created.name);
        object.set("dir", created.dir.string());
        print_json(std::move(object));
    } else {
        print_line(fmt::format("Created {} in {}", created.name, base::display(created.dir)));
    }
    return {};
}

base::Result<void> set_up(const S::SetUp& c, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto runtime, servers::set_up_server_programs(call.folders, c.version));
    if (call.json) print_json(json::Object{{"runtime", runtime}});
    else print_line(fmt::format("Servers run Torvane {}", runtime));
    return {};
}

base::Result<void> forget(const S::Forget& c, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto entry, servers::forget_hosted_server(call.folders.launcher_home(), c.server));
    if (call.json)
        print_json(json::Object{{"name", entry.name}, {"dir", entry.dir.string()}});
    else
        print_line(fmt::format("{} is off the list; its folder stays in {}", base::shown_text(entry.name),
                               base::shown_text(base::display(entry.dir))));
    return {};
}

}  // namespace

json::Value hosted_server_list_json(const std::vector<servers::ListedServer>& listed) {
    json::Array list;
    for (const auto& [entry, phase] : listed) {
        json::Value object;
        object.set("name", entry.name);
        object.set("dir", entry.dir.string());
        object.set("phase", phase);
        list.push_back(std::move(object));
    }
    return json::Value(std::move(list));
}

base::Result<void> run_servers(const CliCommand::Servers& command, const Invocation& call) {
    // A bare `servers` has no subcommand and is treated as `servers list`.
    const S subcommand = command.command.value_or(S{S::List{}});
    return std::visit(
        [&](const auto& c) -> base::Result<void> {
            using T = std::decay_t<decltype(c)>;
            // The last branch is meant for Forget. A further subcommand type would also land there
            // and fail to compile unless it converts to S::Forget, so give it a branch above.
            if constexpr (std::is_same_v<T, S::List>) return list(call);
            else if constexpr (std::is_same_v<T, S::Create>) return create(c, call);
            else if constexpr (std::is_same_v<T, S::SetUp>) return set_up(c, call);
            else if constexpr (std::is_same_v<T, S::Run>) return servers::run_hosted_server(call.folders.launcher_home(), c.server, c.args);
            else return forget(c, call);
        },
        subcommand.value);
}

}  // namespace cli
