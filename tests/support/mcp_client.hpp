// A line-at-a-time client of `torvane-launcher mcp`: writes one request,
// reads its one answer, and can end the input to watch the server finish.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json/value.hpp"
#include "platform/process.hpp"
#include "platform/streams.hpp"

namespace support {

class McpClient {
public:
    // Starts `program args` with exactly `env` (plus PATH, LANG and the sanitizers' options).
    McpClient(const std::string& program, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env);
    ~McpClient();

    // Writes the line as it is and gives the next answer line, or none at the end of output.
    std::optional<std::string> exchange(const std::string& line);
    void write(const std::string& line);
    std::optional<std::string> read();
    // A tools/call with id `id`; the whole answer as JSON.
    json::Value call(int id, const std::string& name, const json::Value& arguments);
    // The text and isError of a tools/call answer.
    static std::pair<std::string, bool> tool_text(const json::Value& answer);
    // Ends the input and waits for the server to exit: its status and what it put on standard error.
    platform::Finished finish();

private:
    std::optional<platform::Process> process_;
    platform::FileDescriptor input_, output_;
    std::optional<platform::LineReader> reader_;
};

// The environment a launcher under test gets beyond its data roots.
std::map<std::string, std::string> base_environment();

}  // namespace support
