/*
 * Runs the control program as a child process and talks to it in JSON-RPC, one message per line
 * over its standard input and output. Opening a relay starts the child, does the initialize
 * handshake and stores the renamed tool list; a later call strips the prefix and forwards the
 * request. Requests run one at a time: each writes its message, then reads until the matching
 * answer comes. The relay owns the child, so closing, destroying or overwriting it kills the
 * process.
 */
#include <system_error>
#include <utility>

#include "base/unicode.hpp"
#include "build_info/build_info.hpp"
#include "game_tools/game_tools.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/constants.hpp"
#include "torvane-mcp/torvane-mcp.hpp"

namespace game_tools {

const char* const not_under_control =
    "The game is not running under agent control. Start it with play, then game_wait_ready, or ask the player to "
    "turn on Agent Control in the game they started (Options > Torvane Settings > AI Agent).";

base::Result<GameRelay> GameRelay::open(const run_context::Folders& folders, const Places& places, std::string tag,
                                            std::filesystem::path control_file) {
    // Needs the tag intact, as do the error text below; the tag is moved into the relay only
    // further down.
    const auto program = folders.version(tag) / platform::control_program;
    // With an error code the existence check doesn't throw; a lookup that fails counts as no
    // program.
    std::error_code ec;
    if (!std::filesystem::exists(program, ec))
        return base::fail(fmt::format("{} has no {}", tag, platform::control_program));
    // The fallback file reaches the control program unprobed: one that someone
    // else could have written would point it at their port.
    if (!usable_control_file(control_file))
        return base::fail(fmt::format(
            "{} isn't used as the game's control file: it must be your own file that nobody else can change.",
            base::display(control_file)));
    platform::Command command;
    command.argv = {program.string(), "--socket", control_file.string(), "mcp"};
    command.environment = platform::current_environment();
    command.in = platform::Stdio::Pipe;
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Null;
    command.keep_input_open = true;
    auto started = platform::start(std::move(command));
    if (!started)
        return base::fail(fmt::format("Could not start {}: {}", base::display(program), started.error().message()));

    GameRelay relay;
    // Only the address is kept, and call_tool uses it to open a new relay, so the folders must
    // outlive this relay.
    relay.folders_ = &folders;
    relay.places_ = places;
    // Both pipe ends are taken out before the process object is moved into child_, since started
    // is not to be used after that move.
    relay.input_ = started->take_input();
    relay.output_ = started->take_output();
    relay.child_.emplace(std::move(*started));
    if (!relay.input_.is_open()) return base::fail("no stdin");
    if (!relay.output_.is_open()) return base::fail("no stdout");
    // The reader gets the bare descriptor while output_ keeps ownership, so output_ must stay open
    // as long as the reader is used.
    relay.reader_.emplace(relay.output_.get(), torvane_mcp::max_line_bytes);
    relay.tag_ = std::move(tag);
    relay.control_file_ = std::move(control_file);

    // A failure below drops `relay`, which kills and reaps the child.
    TORVANE_TRY(relay.request(
        "initialize", json::Object{{"protocolVersion", "2025-06-18"},
                                   {"capabilities", json::Object{}},
                                   {"clientInfo", json::Object{{"name", "torvane-launcher"}, {"version", build_info::version}}}}));
    // A notification carries no id and gets no answer, so it goes through send; request would wait
    // for a reply that never comes. It must follow the initialize answer and precede the tool
    // list.
    TORVANE_TRY(relay.send(json::Object{{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}));
    TORVANE_TRY_ASSIGN(auto listed, relay.request("tools/list", json::Object{}));
    // Listed under the names the calls strip again, so every listed tool can be called.
    relay.tools_ = rename_game_tools(listed.find("tools"));
    return relay;
}

// Also does the work of the move constructor, which starts from default members, so close finds no
// child there. When a live relay is overwritten, its own child has to end before the fields are
// replaced.
GameRelay& GameRelay::operator=(GameRelay&& other) noexcept {
    if (this != &other) {
        close();
        folders_ = other.folders_;
        places_ = std::move(other.places_);
        child_ = std::move(other.child_);
        // A moved-from optional still holds a value. Without this reset the destructor of the
        // source would go on to kill and wait on a child it no longer owns.
        other.child_.reset();
        input_ = std::move(other.input_);
        output_ = std::move(other.output_);
        // The reader stays valid after the move because the descriptor it reads is now held by
        // output_ here.
        reader_ = std::move(other.reader_);
        other.reader_.reset();
        tag_ = std::move(other.tag_);
        control_file_ = std::move(other.control_file_);
        // The counter moves along with the child, so ids keep rising on the same connection and a
        // late answer can't match a new request.
        next_id_ = other.next_id_;
        tools_ = std::move(other.tools_);
    }
    return *this;
}

GameRelay::~GameRelay() { close(); }

// Can run again on a closed or moved-from relay: with no child there is nothing to kill. The wait
// after the kill reaps the process, so none is left as a zombie.
void GameRelay::close() {
    if (child_) {
        child_->kill();
        (void)child_->wait();
        child_.reset();
    }
    input_.reset();
    output_.reset();
    reader_.reset();
}

base::Result<void> GameRelay::send(const json::Value& message) {
    json::Writer writer;
    writer.value(message);
    std::string line = writer.take();
    // The newline ends the message for the other side, which reads line by line.
    line.push_back('\n');
    if (auto written = platform::write_all(input_.get(), line); !written)
        return base::fail("torvane-ctl stopped: " + written.error().message());
    return {};
}

// Builds a new array and leaves the input alone. A tool named "status" comes out as "game_status",
// and call_tool later cuts those five characters off again.
json::Array rename_game_tools(const json::Value* tools) {
    json::Array renamed;
    if (!tools || !tools->is_array()) return renamed;
    // A missing key and a value that isn't a string both give an empty text, so such a tool is
    // listed as plain "game_".
    const auto text_of = [](const json::Value& tool, std::string_view key) {
        const auto* v = tool.find(key);
        return v && v->is_string() ? std::string(v->as_string()->view()) : std::string();
    };
    for (const auto& tool : *tools->as_array()) {
        // Not an object: nothing to name, nothing a call could reach.
        if (!tool.is_object()) continue;
        const std::string name = text_of(tool, "name");
        if (name == "launch") continue;
        json::Object copy;
        bool named = false, described = false;
        // Members are copied in their original order, with the two rewritten ones staying in their
        // places.
        for (const auto& member : *tool.as_object()) {
            const std::string_view key = member.first.view();
            if (key == "name") {
                copy.emplace_back("name", "game_" + name);
                named = true;
            } else if (key == "description") {
                copy.emplace_back("description", "In the running game (start it with play): " + text_of(tool, "description"));
                described = true;
            } else {
                copy.emplace_back(key, member.second);
            }
        }
        // Tools lacking either key get it appended, so each listed tool has both a name and a
        // description.
        if (!named) copy.emplace_back("name", "game_" + name);
        if (!described) copy.emplace_back("description", "In the running game (start it with play): ");
        renamed.emplace_back(std::move(copy));
    }
    return renamed;
}

// Ids start at 1: the handshake uses 1, the tool list 2 and the first forwarded call 3. The loop
// has no time limit of its own; it ends with a matching answer, the end of the output or an
// oversized line.
base::Result<json::Value> GameRelay::request(std::string_view method, json::Value params) {
    const std::uint64_t id = ++next_id_;
    TORVANE_TRY(send(json::Object{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}));
    for (;;) {
        auto line = reader_->next();
        if (!line) return base::fail("torvane-ctl stopped");
        // Its bytes are gone, so whatever it answered cannot be told apart.
        if (reader_->refused())
            return base::fail(fmt::format("torvane-ctl answered with more than {} MiB in one message",
                                          torvane_mcp::max_line_bytes >> 20));
        auto value = json::parse(*line);
        // Lines that aren't JSON, notifications and answers to other ids are passed over, so they
        // don't break the exchange.
        if (!value) continue;
        const auto* answered = value->find("id");
        if (!answered || !answered->as_u64() || *answered->as_u64() != id) continue;
        // A protocol error becomes a failed result here. A tool that ran and failed arrives as a
        // normal result with isError set, which call_tool looks at.
        if (const auto* error = value->find("error")) {
            const auto* message = error->find("message");
            return base::fail(message && message->is_string() ? *message->as_string() : std::string("error"));
        }
        const auto* result = value->find("result");
        return result ? *result : json::Value();
    }
}

namespace {

// A game out of reach answers with a "connection" item; the agent is told
// how to put it under control instead.
void explain_unreachable_game(json::Value& result) {
    // Only a result with isError exactly true and an array of content is touched; others pass
    // through unchanged.
    const auto* failed = result.find("isError");
    auto* content = result.find("content");
    if (!failed || *failed != json::Value(true) || !content || !content->is_array()) return;
    for (const auto& item : *content->as_array()) {
        const auto* text = item.find("text");
        if (!text || !text->is_string()) continue;
        // The item's text is itself JSON in a string, so it is parsed a second time to reach its
        // kind. Plain text fails to parse and is left alone.
        auto inner = json::parse(*text->as_string());
        if (!inner) continue;
        if (const auto* kind = inner->find("kind"); kind && *kind == json::Value("connection")) {
            json::Writer writer;
            writer.value(json::Object{{"error", not_under_control}, {"kind", "state"}});
            *content = json::Array{json::Object{{"type", "text"}, {"text", writer.take()}}};
            // Replacing the content destroys the array being looped over, so the loop must stop
            // here. The isError mark stays set.
            return;
        }
    }
}

}  // namespace

base::Result<json::Value> GameRelay::call_tool(std::string_view name, const json::Value& arguments) {
    // The prefix is five characters long, so this check also guarantees that the substr(5) below
    // stays in range.
    if (!name.starts_with("game_")) return base::fail("not a game tool");
    // The choice is made anew for each call, so a game started by the player after the relay
    // opened is still found.
    auto chosen = find_game_control_file(places_);
    if (chosen != control_file_) {
        // The new relay is fully open before the old one is given up. If opening fails, the error
        // is returned and the current child and tool list stay as they were.
        TORVANE_TRY_ASSIGN(auto fresh, open(*folders_, places_, tag_, std::move(chosen)));
        *this = std::move(fresh);
    }
    TORVANE_TRY_ASSIGN(auto result, request("tools/call", json::Object{{"name", name.substr(5)}, {"arguments", arguments}}));
    explain_unreachable_game(result);
    return result;
}

}  // namespace game_tools
