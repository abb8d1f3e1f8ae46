// The running game's own tools: its control file and probe, and the relay
// through the game build's control program, itself an MCP server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "platform/process.hpp"
#include "platform/streams.hpp"
#include "run_context/folders.hpp"
#include "torvane-mcp/waits.hpp"

namespace game_tools {

// Where the game is told, or looked for, and how long a probe may take.
struct Places {
    std::filesystem::path launcher_file;  // game-control.json in the launcher home
    std::filesystem::path player_file;    // TORVANE_CONTROL, else the temporary folder's
    std::chrono::milliseconds connect_wait{500};
    std::chrono::milliseconds answer_wait{2000};
};
Places places(const run_context::Folders& folders, const torvane_mcp::Waits& waits);

// "--control-socket" and the launcher file, for a client the launcher starts.
std::vector<std::string> agent_control_args(const Places& places);
// Whether the game behind the file takes its token. Only a file this user
// alone can have written is read, so nobody else can plant a "game".
bool probe_game_control(const std::filesystem::path& file, const Places& places);
// Nothing there yet (the game writes it later), or a file this user alone can
// have written: what may be handed to the control program.
bool usable_control_file(const std::filesystem::path& file);
bool agent_game_ready(const Places& places);
// The launcher file when it answers, else the player file when it answers,
// else the launcher file.
std::filesystem::path find_game_control_file(const Places& places);

// The control program's tool list (its "tools" value) as the launcher offers
// it: each tool named "game_{name}" and described "In the running game (start
// it with play): {description}", other keys kept; "launch" is the launcher's
// own play and is left out. Not an array: no tools.
json::Array rename_game_tools(const json::Value* tools);

// A started control program with the game's tool list, renamed as above.
class GameRelay {
public:
    static base::Result<GameRelay> open(const run_context::Folders& folders, const Places& places, std::string tag,
                                            std::filesystem::path control_file);
    GameRelay(GameRelay&& other) noexcept { *this = std::move(other); }
    GameRelay& operator=(GameRelay&&) noexcept;
    ~GameRelay();

    const json::Array& tools() const { return tools_; }
    const std::string& tag() const { return tag_; }
    // Forwards `game_{x}` as `x`; opens a new relay in place first when the
    // chosen control file has changed.
    base::Result<json::Value> call_tool(std::string_view name, const json::Value& arguments);

private:
    GameRelay() = default;
    base::Result<json::Value> request(std::string_view method, json::Value params);
    base::Result<void> send(const json::Value& message);
    void close();

    const run_context::Folders* folders_ = nullptr;
    Places places_;
    std::optional<platform::Process> child_;
    platform::FileDescriptor input_, output_;
    std::optional<platform::LineReader> reader_;
    std::string tag_;
    std::filesystem::path control_file_;
    std::uint64_t next_id_ = 0;
    json::Array tools_;
};

// The text an unreachable game's item becomes.
extern const char* const not_under_control;

}  // namespace game_tools
