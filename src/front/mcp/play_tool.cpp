// `play`: the instance's client under agent control, returned once its
// control file answers.
#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/core.h>

#include "mcp/arguments.hpp"
#include "mcp/tools.hpp"
#include "play/play.hpp"

namespace mcp {
namespace {

// The tool's arguments as the play service's request: an agent's start.
play::Request play_request(const McpSession& session, const json::Value& arguments) {
    play::Request request;
    request.instance = string_argument(arguments, "instance");
    request.version = string_argument(arguments, "version");
    request.world = string_argument(arguments, "world");
    request.creative = flag_argument(arguments, "creative");
    request.join = string_argument(arguments, "join");
    request.server = string_argument(arguments, "server");
    // Items that are not strings are skipped, and an "arg" that is not an array counts as absent.
    // play_tool's confirm check uses the same test, so the two must change together.
    if (const auto* extra = arguments.find("arg"); extra && extra->is_array())
        for (const auto& item : *extra->as_array())
            if (const auto* text = item.as_string()) request.arguments.push_back(*text);
    request.agent = play::AgentStart{game_tools::agent_control_args(game_tools::places(session.folders, session.waits)),
                                     flag_argument(arguments, "offscreen")};
    return request;
}

// The game opens or creates the world as a folder under saves: a name that is
// a path would have it write a world anywhere the player may write.
bool plain_folder_name(std::string_view name) {
    // The length 3 is given because the set ends in a NUL, at which a plain literal would be cut
    // short. "my.world" passes; "..", "a/b" and "a\b" do not.
    return name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

// Checks the arguments, prepares and starts the client, then polls until the game answers, the
// child ends or the time runs out. The session's client slot changes only in the last step, or on
// a timeout, so a call refused or failed earlier leaves it as it was.
Outcome play_tool(McpSession& session, const json::Value& arguments) {
    if (session.client && session.client->run_state().running) return {true, "The client is already running."};
    const auto* extra = arguments.find("arg");
    // True only when at least one item would reach the game: an empty array or [1] needs no
    // confirm, ["--server-thread"] does.
    const bool words = extra && extra->is_array() &&
                       std::ranges::any_of(*extra->as_array(), [](const json::Value& item) { return item.is_string(); });
    if (const auto* confirm = arguments.find("confirm"); words && !(confirm && *confirm == json::Value(true)))
        return {true, "play with arg has the launcher run what you chose: ask the player, then call it with confirm: true"};
    if (const auto world = string_argument(arguments, "world"); world && !plain_folder_name(*world))
        return {true, *world + " is not a world's name: give the name of a folder under saves"};
    // Made at the first play and kept in the session, so later plays share the same index.
    if (!session.registry) session.registry = play::run_registry();
    auto prepared =
        play::prepare(play::Context{.folders = session.folders, .registry = session.registry}, play_request(session, arguments));
    if (!prepared) return {true, prepared.error().message()};
    const std::string tag = prepared->tag;
    auto started = start_managed(session, true, std::move(prepared->command));
    if (!started) return {true, started.error().message()};
    const auto places = game_tools::places(session.folders, session.waits);
    const auto deadline = std::chrono::steady_clock::now() + session.waits.client_ready;
    for (;;) {
        // Asked before the run state and the deadline, so a game that became ready during the last
        // sleep still counts as started.
        if (game_tools::agent_game_ready(places)) break;
        const auto state = started->run_state();
        const auto log = [&] { return joined_lines(started->recent_lines(20)); };
        // exit_text is empty after exit code 0, hence the value_or. The child has ended, so it is
        // not put in the slot and the next play can start at once.
        if (!state.running) return {true, "The client stopped: " + state.exit_text.value_or("") + "\n" + log()};
        if (std::chrono::steady_clock::now() > deadline) {
            // Kept in the slot, still running, so a second play does not start a second game.
            auto text = "The client did not open its control socket within 2 minutes.\n" + log();
            if (session.client) session.client->release();
            session.client = std::move(*started);
            return {true, std::move(text)};
        }
        std::this_thread::sleep_for(session.waits.poll);
    }
    // The check at the top let only an ended client through, so what is released here is the
    // handle of a finished run. The new one must be stored: the slot is what makes a second play
    // answer that the client is already running.
    if (session.client) session.client->release();
    session.client = std::move(*started);
    return {false, "Started the " + tag + " client. The game_* tools play it; game_wait_ready waits until the world is ready."};
}

}  // namespace mcp
