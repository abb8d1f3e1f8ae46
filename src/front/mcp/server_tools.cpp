/*
 * Starts a dedicated server for an agent and lets the agent talk to it. One process at a time is
 * held in session.server: server_tool puts it there once it has outlived a short wait, the command
 * and log tools borrow it, and server_stop_tool takes it out again. A server that ended by itself
 * stays held, so its log can be read until a stop or the next successful start. The tools answer
 * with an error mark and a text.
 */
#include <thread>

#include "base/error.hpp"
#include "mcp/arguments.hpp"
#include "mcp/tools.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "servers/hosting.hpp"

namespace mcp {
// The starter lambda borrows command and options by reference and moves the command out, so it
// must run once, and before this function returns.
base::Result<mcp::ManagedProcess> start_managed(const McpSession& session, bool client,
                                                        run_context::ChildCommand command) {
    runtime_slot::RunOptions options;
    options.launcher_home = session.folders.launcher_home();
    options.exit_poll = session.waits.poll;
    return mcp::ManagedProcess::start([&](mcp::ManagedProcess::Events events)
                                          -> base::Result<mcp::ManagedProcess::Started> {
        auto sender = [events = std::move(events)](runtime_slot::ProgramMessage message) {
            events(std::move(message.line), message.finished, std::move(message.failure));
        };
        TORVANE_TRY_ASSIGN(auto running, runtime_slot::run_program_streaming(client, std::move(command), sender, options));
        // The stop closure keeps its own copy of the process handle, because running goes away
        // when the lambda returns.
        return mcp::ManagedProcess::Started{std::move(running.input),
                                                [process = running.process] { process->stop(); }};
    });
}

Outcome server_tool(McpSession& session, const json::Value& arguments) {
    if (session.server && session.server->run_state().running) return {true, "A server is already running. Stop it first."};
    // The licence is the player's to accept: an agent passes on their answer, it never gives one.
    const bool accept_eula = flag_argument(arguments, "accept_eula");
    // confirm is compared with JSON true itself, so with accept_eula set a missing confirm or the
    // string "true" is refused. This comes before anything is prepared or accepted.
    if (const auto* confirm = arguments.find("confirm"); accept_eula && !(confirm && *confirm == json::Value(true)))
        return {true, "server with accept_eula agrees to the Minecraft EULA for the player: ask the player, then call it "
                      "with confirm: true"};
    const auto dir = string_argument(arguments, "dir");
    auto server = servers::dedicated_server(
        session.folders, {.version = string_argument(arguments, "version"),
                          .dir = dir ? std::optional<std::filesystem::path>(*dir) : std::nullopt,
                          .accept_eula = accept_eula});
    if (!server) return {true, server.error().message()};
    const auto folder = server->folder;
    const auto tag = server->tag;
    auto started = start_managed(session, false, std::move(server->command));
    if (!started) return {true, started.error().message()};
    // Gives a server that fails early the time to exit, so its exit text and last lines come back
    // as an error instead of "Started".
    std::this_thread::sleep_for(session.waits.server_start);
    const auto log = joined_lines(started->recent_lines(15));
    const auto state = started->run_state();
    if (!state.running) return {true, "The server stopped: " + state.exit_text.value_or("") + "\n" + log};
    // Held only from here on: the early returns above leave session.server as it was.
    session.server = std::move(*started);
    return {false, "Started the " + tag + " server in " + base::display(folder) + ".\n" + log};
}

Outcome server_command_tool(McpSession& session, const json::Value& arguments) {
    if (!session.server || !session.server->run_state().running)
        return {true, "No server is running. Start one with server."};
    // Counted by lines printed since, so a full log still shows the reply.
    const auto seen = session.server->lines_seen();
    auto command = string_argument(arguments, "command");
    if (!command) return {true, "command is required"};
    // Leading slashes are dropped, as a console takes commands without them: "/say hi" is sent as
    // "say hi". A command of nothing but slashes is sent as an empty line.
    const auto slashes = command->find_first_not_of('/');
    if (auto sent = session.server->send_line(slashes == std::string::npos ? std::string() : command->substr(slashes));
        !sent)
        return {true, sent.error().message()};
    // A fixed wait, not a wait for the reply: lines printed later are left for server_log.
    std::this_thread::sleep_for(session.waits.server_reply);
    const auto reply = session.server->lines_since(seen);
    return {false, reply.empty() ? std::string("(no output yet)") : joined_lines(reply)};
}

Outcome server_log_tool(McpSession& session, const json::Value& arguments) {
    if (!session.server) return {true, "No server was started in this session."};
    const auto count = count_argument(arguments, "lines").value_or(50);
    const char* state = session.server->run_state().running ? "running" : "stopped";
    return {false, std::string("[server ") + state + "]\n" +
                       joined_lines(session.server->recent_lines(static_cast<std::size_t>(count)))};
}

Outcome server_stop_tool(McpSession& session) {
    if (!session.server) return {true, "No server was started in this session."};
    // Taken out of the session first, so the slot is empty while the server stops. The local
    // object lives on and still gives its last lines afterwards.
    auto server = std::move(*session.server);
    session.server.reset();
    server.stop(session.waits.stop_grace, session.waits.poll);
    return {false, "The server stopped.\n" + joined_lines(server.recent_lines(5))};
}

}  // namespace mcp
