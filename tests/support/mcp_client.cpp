/*
 * Runs a server as a child process with all three standard streams piped, and exchanges JSON-RPC
 * messages with it, one per line. exchange is a write followed by a read, and call builds a
 * tools/call request on top of it. finish ends the conversation and gives the exit status, after
 * which the client cannot be used again. Without it the destructor kills the process.
 */
#include "support/mcp_client.hpp"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace support {

std::map<std::string, std::string> base_environment() {
    std::map<std::string, std::string> env{{"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}};
    // Lets a server built with sanitizers follow the same options as the test; variables that are
    // not set are left out.
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TMPDIR"})
        if (const char* value = std::getenv(keep)) env[keep] = value;
    return env;
}

McpClient::McpClient(const std::string& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env) {
    // Without this, writing to a server that has already exited would end the test process. The
    // setting holds for the whole process and is not put back.
    std::signal(SIGPIPE, SIG_IGN);
    platform::Command command;
    command.argv = {program};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    for (const auto& [name, value] : base_environment()) command.environment[name] = value;
    // Runs after the base environment, so a caller's value replaces the base one of the same name.
    for (const auto& [name, value] : env) command.environment[name] = value;
    command.in = command.out = command.err = platform::Stdio::Pipe;
    command.keep_input_open = true;
    auto started = platform::start(std::move(command));
    if (!started) throw std::runtime_error("cannot start " + program + ": " + started.error().message());
    input_ = started->take_input();
    output_ = started->take_output();
    process_.emplace(std::move(*started));
    // The reader works on a descriptor that output_ owns, so output_ has to stay open while the
    // reader is in use.
    reader_.emplace(output_.get());
}

McpClient::~McpClient() {
    if (process_) process_->kill();
}

void McpClient::write(const std::string& line) { (void)platform::write_all(input_.get(), line + "\n"); }

std::optional<std::string> McpClient::read() { return reader_->next(); }

// Meant for requests: a JSON-RPC notification gets no answer, so the read would wait for a line
// that does not come.
std::optional<std::string> McpClient::exchange(const std::string& line) {
    write(line);
    return read();
}

json::Value McpClient::call(int id, const std::string& name, const json::Value& arguments) {
    json::Writer writer;
    writer.value(json::Object{{"jsonrpc", "2.0"},
                              {"id", id},
                              {"method", "tools/call"},
                              {"params", json::Object{{"name", name}, {"arguments", arguments}}}});
    auto answer = exchange(writer.take());
    if (!answer) throw std::runtime_error("the server ended before answering " + name);
    auto value = json::parse(*answer);
    if (!value) throw std::runtime_error("not JSON: " + *answer);
    return *value;
}

std::pair<std::string, bool> McpClient::tool_text(const json::Value& answer) {
    const auto* result = answer.find("result");
    // A JSON-RPC error has no "result" and is reported as a failed call. Otherwise the first
    // content item has to be a text item, and isError has to be present.
    if (!result) return {"(no result)", true};
    const auto& item = result->find("content")->as_array()->front();
    return {*item.find("text")->as_string(), *result->find("isError")->as_bool()};
}

platform::Finished McpClient::finish() {
    input_.reset();
    // Reads on until the output ends before waiting: a server blocked on a full pipe would never
    // exit.
    while (reader_->next()) {
    }
    auto finished = process_->wait();
    process_.reset();
    return finished ? std::move(*finished) : platform::Finished{};
}

}  // namespace support
