#pragma once
// Every wait of an MCP session and its tools, in one record so tests can
// shorten them.

#include <chrono>

namespace torvane_mcp {

using std::chrono::milliseconds;

struct Waits {
    milliseconds client_ready{120000};  // play: until the game's control file answers
    milliseconds server_start{3000};    // server: before the first report
    milliseconds server_reply{700};     // server_command: before the reply is read
    milliseconds stop_grace{30000};     // server_stop and the session's end
    milliseconds sign_in_code{30000};   // account_sign_in: until a code is shown
    milliseconds probe_connect{500};    // a control file's port
    milliseconds probe_answer{2000};
    milliseconds poll{100};
    milliseconds child_limit{60000};    // an agent's add command, the self-test
};

}  // namespace torvane_mcp
