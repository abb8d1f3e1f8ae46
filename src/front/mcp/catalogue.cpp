/*
 * Builds the JSON descriptions of the built-in tools: name, description and an input schema for
 * each. Small helpers make the property and tool objects, and the one public function appends the
 * tools in a fixed order, patching in the few extra keys the helpers do not set. It only
 * describes: nothing here runs a tool or checks an argument. The names and property keys must
 * therefore match the strings the tool functions read, since a key that differs is simply not
 * found there.
 */
#include "mcp/catalogue.hpp"

#include <string>

#include "cli/values.hpp"

namespace mcp {
namespace {

json::Value text_property(std::string_view description) {
    return json::Object{{"type", "string"}, {"description", description}};
}

json::Value flag_property(std::string_view description) {
    return json::Object{{"type", "boolean"}, {"description", description}};
}

// Sets neither "required" nor "annotations", so by its schema a tool can be called with no
// arguments at all. A tool that needs either key adds it to the value returned from here, as play
// and server_command do.
json::Value tool(std::string_view name, std::string_view description, json::Value properties) {
    return json::Object{{"name", name},
                        {"description", description},
                        {"inputSchema", json::Object{{"type", "object"}, {"properties", std::move(properties)}}}};
}

}  // namespace

json::Value builtin_tool_catalogue() {
    // One object for both tools, so `server` speaks of `play` too.
    const json::Value version = text_property(
        "An installed version tag such as v2026.10.13. Default: the selected version (play: the instance's own first).");
    json::Array tools;
    // The keys are those play_request and play_tool look up. None is required: an empty call plays
    // the selected instance. "confirm" matters only when "arg" holds at least one string, which
    // play_tool refuses until confirm is the literal true.
    tools.push_back(tool(
        "play",
        "Start the Torvane client (a game window on the player's screen) under agent control: the game_* tools then "
        "play it. Returns once it has started; game_wait_ready waits for the world. CLI: torvane-launcher play",
        json::Object{
            {"version", version},
            {"instance", text_property("The instance to play, by name or id (instance_list). Default: the selected one.")},
            {"world", text_property("Open or create this world (a folder under saves) at once.")},
            {"creative", flag_property("Creative mode for a new world.")},
            {"join", text_property("Join a friend's world with its invite code. Only when the player asks.")},
            {"server", text_property("Join this server at once: an address, or a server of the instance's list "
                                     "(multiplayer_list) by name or position. Only when the player asks.")},
            {"offscreen", flag_property("Render without showing a window (game_screenshot still works).")},
            {"arg", json::Object{{"type", "array"},
                                 {"items", json::Object{{"type", "string"}}},
                                 {"description", "Extra game arguments, passed through as-is (for example \"--server-thread\")."}}},
            {"confirm", flag_property("true once the player agreed to what arg runs")},
        }));
    // The game runs with words of the caller's choosing only with the player's word.
    tools.back().set("annotations", json::Object{{"destructiveHint", true}});
    // `version` is copied into the property list here as it was for play, since an initializer
    // list copies its elements; both tools therefore show the same text. Agreement to the EULA is
    // described by two separate flags, accept_eula and confirm, and the link in the text comes
    // from cli::values so that it is kept in one place.
    tools.push_back(tool("server",
                         "Start a Torvane dedicated server. It runs until server_stop or the end of this MCP session. "
                         "Requires agreeing to the Minecraft EULA. CLI: torvane-launcher server",
                         json::Object{
                             {"version", version},
                             {"dir", text_property("The server's folder. Default: the launcher's server folder.")},
                             {"accept_eula", flag_property("Agree to the Minecraft EULA (" + std::string(cli::values::eula_url) +
                                                           ") on the player's behalf. Only with their consent.")},
                             {"confirm", flag_property("true once the player agreed to the Minecraft EULA")},
                         }));
    // Held in a local first because its schema still needs a "required" list, which tool() does
    // not write.
    json::Value command = tool("server_command",
                               "Send a console command to the server started with server (for example \"list\" or \"say "
                               "hello\"), and return the lines it printed in reply.",
                               json::Object{{"command", json::Object{{"type", "string"}}}});
    // find gives a pointer into `command`, so set changes the schema in place. It can be
    // dereferenced unchecked because tool() puts an "inputSchema" into each value it builds. This
    // has to come before the move into the list.
    command.find("inputSchema")->set("required", json::Array{json::Value("command")});
    tools.push_back(std::move(command));
    // The maximum equals ManagedProcess::log_limit, the most lines a log holds, but is written out
    // by hand: change both together. The bounds tell the caller what to send and enforce nothing
    // here.
    tools.push_back(tool("server_log", "The most recent lines of the server's console.",
                         json::Object{{"lines", json::Object{{"type", "integer"},
                                                             {"minimum", 1},
                                                             {"maximum", 2000},
                                                             {"description", "How many lines (default 50)."}}}}));
    // The 30 seconds are only words here. ManagedProcess::stop gets its grace from its caller, so
    // a different grace there needs a new text here.
    tools.push_back(tool("server_stop",
                         "Stop the server started with server cleanly (it saves the world), killing it if it does not "
                         "stop within 30 seconds.",
                         json::Object{}));
    tools.push_back(tool("account_list",
                         "The Microsoft accounts signed in to the launcher (names and UUIDs, never tokens), which one the "
                         "game plays as (none = offline), and how a sign-in started with account_sign_in is going. CLI: "
                         "torvane-launcher account list",
                         json::Object{}));
    // The answer comes before the player has finished, so the text points to account_list, whose
    // "sign_in" entry shows the later progress.
    tools.push_back(tool("account_sign_in",
                         "Start signing in a Microsoft account: returns a link and a code the player enters in their "
                         "browser. The sign-in finishes in the background; check it with account_list. Only when the "
                         "player asks to sign in. CLI: torvane-launcher account sign-in",
                         json::Object{}));
    return tools;
}

}  // namespace mcp
