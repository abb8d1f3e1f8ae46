// The web panel a running server serves on this computer: its endpoint file,
// the calls the launcher makes, and the status it reads from it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"

namespace servers {

struct PanelEndpoint {
    std::string address;  // host and port
    std::string token;
};

struct PanelPlayer {
    std::string name;
    std::string uuid;
    std::optional<std::uint64_t> ping;
    bool operator==(const PanelPlayer&) const = default;
};

struct ServerStatus {
    std::string phase = "stopped";
    std::optional<std::uint64_t> engine_uptime_seconds;
    std::uint64_t crashes = 0;
    std::optional<std::string> last_crash;
    std::optional<double> tps;
    std::optional<double> mspt;
    std::vector<PanelPlayer> players;
    std::optional<std::uint64_t> max_players;
    std::optional<std::uint64_t> rss_bytes;
    std::optional<double> cpu_percent;
    bool paused = false;
    std::optional<std::string> installed;
    std::optional<std::string> available;
    std::optional<std::string> busy;
    std::optional<std::pair<std::string, bool>> last;  // the text, and whether it went well
    static ServerStatus stopped() { return {}; }
    bool operator==(const ServerStatus&) const = default;
};

struct PanelLogs {
    std::vector<std::string> lines;
    std::uint64_t next = 0;
    bool operator==(const PanelLogs&) const = default;
};

// .torvane/api.json with text "address" and "token".
std::optional<PanelEndpoint> read_panel_endpoint(const std::filesystem::path& folder);
// One request on an agent of its own: no proxy, no user agent, `limit` in all.
// The token goes only to an address on this computer.
base::Result<json::Value> panel_request(const PanelEndpoint& endpoint, std::string_view method,
                                            std::string_view path, const std::optional<json::Value>& body,
                                            std::chrono::milliseconds limit = std::chrono::seconds(10));
// One player per element of the status's `sample`.`game`.`players` array, none
// skipped; a member of the wrong type counts as absent. Empty for anything but an array.
std::vector<PanelPlayer> panel_players(const json::Value& players);
ServerStatus parse_server_status(const json::Value& value);
std::optional<ServerStatus> panel_status(const PanelEndpoint& endpoint);
ServerStatus query_server_status(const std::filesystem::path& folder);
std::optional<PanelLogs> read_panel_logs(const PanelEndpoint& endpoint, std::uint64_t since);
base::Result<std::vector<std::string>> panel_send_command(const PanelEndpoint& endpoint, std::string_view line);
// The one-time link; only an http or https link is handed out.
base::Result<std::string> panel_login_link(const PanelEndpoint& endpoint);
// Asks the server to stop; any answer or failure is ignored. The quit gives
// it a shorter limit than the panel's own.
void panel_stop(const PanelEndpoint& endpoint, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace servers
