// One sentence, and a kind the pages can offer a fix for, from a failed run.
#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "platform/files.hpp"
#include "servers/servers.hpp"

namespace servers {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view prefix = "torvane-server: ";
// Used when the config can't be read or has no port, and again after 65535.
constexpr std::uint16_t default_port = 25565;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Only the text past `offset` counts, so messages of earlier runs aren't blamed for this one. With
// an offset of 120, a log of 150 bytes gives its last 30, and one of 120 or fewer gives nothing;
// substr would throw for an offset past the end.
std::string new_log_part(const fs::path& folder, std::uint64_t offset) {
    auto bytes = platform::read_bytes(folder / "logs" / "supervisor.log", UINT64_MAX);
    if (!bytes || bytes->size() <= offset) return {};
    return base::lossy_text(std::string_view(*bytes).substr(offset));
}

std::uint16_t configured_port(const fs::path& launcher_home, const fs::path& folder) {
    auto config = read_server_config(launcher_home, folder);
    if (!config) return default_port;
    const auto* server = config->find("server");
    const auto* port = server ? server->find("port") : nullptr;
    if (port && port->as_u64()) return static_cast<std::uint16_t>(*port->as_u64());
    return default_port;
}

// Reads backwards, so the latest line wins. A line with the prefix is taken from the output or the
// log; without one, the last line of the output that isn't blank is used, and unmarked log lines
// are passed over. The lines "start", "torvane-server: bad key", "bye" give "bad key".
std::string chosen_message(std::string_view joined, std::string_view given) {
    const auto all = base::split_lines(joined);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->size() >= prefix.size() && it->starts_with(prefix)) return std::string(it->substr(prefix.size()));
    const auto own = base::split_lines(given);
    for (auto it = own.rbegin(); it != own.rend(); ++it)
        if (!base::unicode::trim(*it).empty()) return std::string(*it);
    return "torvane-server failed without saying why";
}

}  // namespace

std::string capitalize_first(std::string_view text) {
    if (text.empty()) return {};
    std::string_view rest = text;
    const std::size_t before = rest.size();
    base::take_code_point(rest);
    // The first character may take several bytes: for "été" (5 bytes) 3 are left, so 2 are
    // uppercased together.
    const std::size_t length = before - rest.size();
    return base::unicode::to_upper(text.substr(0, length)) + std::string(rest);
}

// The first match wins, so the order ranks the causes: a text with both "already in use" and "the
// server stopped" is reported as a port clash with a free port to offer, and not as a failed
// start.
ServerProblem explain_server_failure(const fs::path& launcher_home, std::string_view output, const fs::path& folder,
                                     std::uint64_t log_offset) {
    // The line break keeps the output's last line and the log's first apart, as chosen_message
    // looks for the prefix at line starts.
    const std::string joined = fmt::format("{}\n{}", output, new_log_part(folder, log_offset));
    if (contains(joined, "already in use") || contains(joined, "Address in use") ||
        contains(joined, "Only one usage of each socket address")) {
        const std::uint16_t port = configured_port(launcher_home, folder);
        // 65535 has no next port: suggest the default range again.
        const std::uint16_t next = port == 65535 ? default_port : static_cast<std::uint16_t>(port + 1);
        return ServerProblem{fmt::format("Port {} is already used by another program (maybe another server). Use a "
                                         "free port instead: friends then add it to the address.",
                                         port),
                             ProblemKind::PortInUse, pick_free_port(next, {})};
    }
    if (contains(joined, "no prepared game files") || contains(joined, "not found next to the resources"))
        return ServerProblem{"The server needs the game files from your own Minecraft. Prepare them: it takes a few "
                             "minutes, once.",
                             ProblemKind::GameFilesMissing, 0};
    if (contains(joined, "EULA") && !contains(joined, "eula=true"))
        return ServerProblem{std::string(eula_needed_text), ProblemKind::EulaNeeded, 0};
    if (contains(joined, "isn't up after") || contains(joined, "the server stopped"))
        return ServerProblem{"The game didn't start. Its log below says why.", ProblemKind::DidNotStart, 0};
    return ServerProblem{capitalize_first(chosen_message(joined, output)), std::nullopt, 0};
}

}  // namespace servers
