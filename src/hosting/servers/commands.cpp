// The `servers` commands: the list with each server's phase, creating a
// server, setting up the server programs, a run in the foreground and taking
// a server off the list.
#include <fmt/format.h>

#include "base/error.hpp"
#include "game_builds/installed_builds.hpp"
#include "platform/process.hpp"
#include "servers/hosting.hpp"
#include "servers/panel.hpp"

namespace servers {
namespace fs = std::filesystem;

namespace {

// Only the message survives; the problem's kind is dropped, as base::Result has no place for it
// here.
base::Error problem_error(const ServerProblem& problem) { return base::Error(problem.message); }

}  // namespace

std::vector<ListedServer> list_hosted_servers(const fs::path& launcher_home) {
    std::vector<ListedServer> listed;
    for (auto& entry : load_servers(launcher_home)) {
        // Asked before the entry is moved into the result: entry.dir can't be relied on after the
        // move.
        auto phase = query_server_status(entry.dir).phase;
        listed.push_back({std::move(entry), std::move(phase)});
    }
    return listed;
}

// The list is read afresh on each call. load_servers leaves out local entries whose folder is
// gone, so such a server counts as unknown here even if servers.json still names it.
base::Result<Entry> named_server(const fs::path& launcher_home, std::string_view text) {
    auto found = find_server(load_servers(launcher_home), text);
    if (!found) return base::fail(fmt::format("No server called {}: `torvane-launcher servers` lists them", text));
    return *found;
}

ServerResult<Entry> create_hosted_server(const run_context::Folders& folders, const ServerCreation& request,
                                         const std::optional<std::string>& version, const base::Progress& progress) {
    std::optional<std::string> tag;
    // A version that doesn't resolve is no error here: tag stays empty, and create_server asks for
    // one only when the server programs or their resources have to be set up.
    if (auto resolved = game_builds::resolve_game_version(folders, version)) tag = *resolved;
    return create_server(folders, request, tag, progress);
}

base::Result<std::string> set_up_server_programs(const run_context::Folders& folders,
                                                 const std::optional<std::string>& version) {
    TORVANE_TRY_ASSIGN(auto tag, game_builds::resolve_game_version(folders, version));
    TORVANE_TRY(ensure_server_programs(folders, tag));
    // An installed runtime is reported ahead of the tag just resolved, so the answer can differ
    // from the version asked for.
    return installed_server_runtime(folders.launcher_home()).value_or(tag);
}

base::Result<void> run_hosted_server(const fs::path& launcher_home, std::string_view server,
                                     const std::vector<std::string>& args) {
    TORVANE_TRY_ASSIGN(auto entry, named_server(launcher_home, server));
    auto command = server_command(launcher_home, entry.dir, args);
    if (!command) return base::fail(problem_error(command.error()));
    command->in = command->out = command->err = platform::Stdio::Inherit;
    TORVANE_TRY_ASSIGN(auto process, platform::start(std::move(*command)));
    auto finished = process.wait();
    if (!finished) return base::fail("torvane-server: the wait ended early");
    if (finished->status.success()) return {};
    // A nonzero wait_error is a system error number and gets the system's text; other unsuccessful
    // ends are worded by status_text.
    if (finished->status.wait_error != 0) return base::fail(base::system_text(finished->status.wait_error));
    return base::fail(fmt::format("torvane-server exited with {}", platform::status_text(finished->status)));
}

base::Result<Entry> forget_hosted_server(const fs::path& launcher_home, std::string_view server) {
    // Looked up before the removal, since the entry is still needed for the return value.
    TORVANE_TRY_ASSIGN(auto entry, named_server(launcher_home, server));
    TORVANE_TRY(remove_server_entry(launcher_home, entry.dir));
    return entry;
}

}  // namespace servers
