/*
 * Finds and runs a client's command-line tool, tests the launcher's own MCP server, and reads and
 * saves the No AI switch. Adding a client resolves the tool to a path, runs it with a time limit
 * and turns each outcome into a translated sentence. The server test instead feeds a whole
 * JSON-RPC session to a child process and picks the tool count out of its output. Failures come
 * back as values, an AddResult or a base::Result.
 */
#include <fmt/core.h>

#include "agents/agents.hpp"
#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "i18n/i18n.hpp"
#include "instances/play.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/constants.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"

namespace agents {
namespace fs = std::filesystem;

// Order matters: the search tries these names in turn within each folder, so on Windows an .exe is
// preferred to a .cmd beside it.
std::vector<std::string> agent_program_file_names(std::string_view program) {
#if defined(_WIN32)
    return {std::string(program) + ".exe", std::string(program) + ".cmd"};
#else
    return {std::string(program)};
#endif
}

SearchPlaces search_places() { return {platform::env::bytes("PATH"), platform::home_folder()}; }

fs::path find_agent_program(std::string_view program, const SearchPlaces& places) {
    std::vector<fs::path> folders;
    if (places.path_variable) {
        std::string_view rest = *places.path_variable;
        // Splits on colons, handling the last entry before leaving: "/a::/b" gives "/a", "." and
        // "/b". When no colon is left, substr with npos takes the whole rest. A variable that is
        // set but empty still gives one ".", while an unset one adds nothing.
        for (;;) {
            const auto colon = rest.find(':');
            const auto entry = rest.substr(0, colon);
            // An empty entry stands for the working folder, as the shell reads it.
            folders.emplace_back(entry.empty() ? fs::path(".") : fs::path(entry));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // Without a home folder its places are left out, not taken from the working folder.
    const auto under_home = [&](const char* sub) {
        if (places.home) folders.push_back(*places.home / sub);
    };
    // These come after the PATH entries, so a tool the player's PATH already names wins over a
    // copy in an install folder.
    for (const char* sub : {".local/bin", ".claude/local", ".npm-global/bin", ".bun/bin", ".cargo/bin"}) under_home(sub);
    folders.emplace_back("/opt/homebrew/bin");
    folders.emplace_back("/usr/local/bin");
    under_home("AppData/Roaming/npm");
    // The folder order outranks the file name order: any accepted name in an earlier folder is
    // returned before a later folder is looked at.
    for (const auto& folder : folders)
        for (const auto& name : agent_program_file_names(program))
            if (platform::is_executable_file(folder / name)) return folder / name;
    // Nothing matched, so the bare name is returned and the caller learns of the missing tool when
    // it tries to start it.
    return fs::path(program);
}

AddResult run_agent_add_command(const AddCommand& add, const SearchPlaces& places, std::chrono::milliseconds limit) {
    platform::Command command;
    command.argv = {find_agent_program(add.program, places).string()};
    // Each argument stays its own element, without the shell quoting used for the displayed
    // command.
    command.argv.insert(command.argv.end(), add.args.begin(), add.args.end());
    command.environment = platform::current_environment();
    // With null input, a tool that asks a question reads end of file instead of waiting on the
    // launcher's own input.
    command.in = platform::Stdio::Null;
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    auto finished = platform::run(std::move(command), limit);
    // The page shows these sentences as they are, so they are in the player's language here.
    const std::string_view program = add.program;
    if (!finished) {
        // A missing program gets its own sentence because the player can still copy the config;
        // other start errors are shown with the system's message.
        if (finished.error().os_code() == ENOENT)
            return {false, i18n::translate_with("{program} is not installed here (or not on the PATH): copy the config instead.",
                                                {{"program", program}})};
        const std::string error = finished.error().message();
        return {false, i18n::translate_with("Could not run {program}: {error}", {{"program", program}, {"error", error}})};
    }
    // A tool that never ends (a prompt it waits on) is not waited for forever.
    if (finished->timed_out)
        return {false, i18n::translate_with("{program} did not finish within a minute.", {{"program", program}})};
    if (!finished->status.success()) {
        // Error output is preferred, and standard output is used when the tool wrote nothing to
        // the error stream.
        const std::string output = std::string(base::unicode::trim(finished->err.empty() ? finished->out : finished->err));
        return {false, i18n::translate_with("{program} said: {output}", {{"program", program}, {"output", output}})};
    }
    return {true, i18n::translate_with("Added. Restart {program} if it is open, then ask it: \"Say hello from Torvane\".",
                                       {{"program", program}})};
}

// Runs one short session: initialize with id 1, the initialized notification, which has no id and
// so gets no reply, then tools/list with id 2. The count is read after the process has ended
// successfully, so a server that answers but exits with a failure does not pass.
base::Result<std::size_t> test_mcp_server(const fs::path& launcher, std::chrono::milliseconds limit) {
    // One message per line is how MCP's stdio transport frames its messages, so the writer's
    // output must hold no line break of its own.
    const auto line = [](const json::Value& message) {
        json::Writer writer;
        writer.value(message);
        return writer.take() + "\n";
    };
    platform::Command command;
    command.argv = {launcher.string(), "mcp"};
    command.environment = platform::current_environment();
    command.in = platform::Stdio::Pipe;
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    // The whole input is prepared before the start, without waiting for the reply to initialize;
    // the server has to work through the messages in order.
    command.input =
        line(json::Object{{"jsonrpc", "2.0"},
                          {"id", 1},
                          {"method", "initialize"},
                          {"params", json::Object{{"protocolVersion", "2025-06-18"},
                                                  {"capabilities", json::Object{}},
                                                  {"clientInfo", json::Object{{"name", "torvane-launcher-test"}, {"version", "1"}}}}}}) +
        line(json::Object{{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}) +
        line(json::Object{{"jsonrpc", "2.0"}, {"id", 2}, {"method", "tools/list"}, {"params", json::Object{}}});
    auto started = platform::start(std::move(command));
    if (!started) return base::fail(fmt::format("Could not start {}: {}", base::display(launcher), started.error().message()));
    auto finished = started->wait(limit);
    if (!finished) {
        // The wait gave no result, so the child is ended here before returning instead of being
        // left running.
        started->end();
        return base::fail("The MCP server did not finish within a minute.");
    }
    if (!finished->status.success()) return base::fail(std::string(base::unicode::trim(finished->err)));
    for (const auto text : base::split_lines(finished->out)) {
        auto value = json::parse(text);
        // A line that is not JSON, such as stray log output, is passed over rather than failing
        // the test.
        if (!value) continue;
        const auto* id = value->find("id");
        // Skips notifications and the reply to id 1. The null and number checks must come before
        // the dereference, since an id may be absent or a string.
        if (!id || !id->as_u64() || *id->as_u64() != 2) continue;
        const auto* result = value->find("result");
        const auto* tools = result ? result->find("tools") : nullptr;
        // An empty tools array counts as an answer and gives 0. A reply to id 2 without such an
        // array, for instance an error reply, ends the search and leads to the failure below.
        if (tools && tools->is_array()) return tools->as_array()->size();
        break;
    }
    return base::fail("The MCP server did not list its tools.");
}

// Reading and saving both go through game_home(), so they must keep using the same folder for a
// saved switch to be seen.
bool no_ai_enabled(const run_context::Folders& folders) { return instances::read_no_ai(folders.game_home()); }

base::Result<void> save_no_ai(const run_context::Folders& folders, bool on) {
    if (auto saved = instances::write_no_ai(folders.game_home(), on); !saved)
        return base::fail("Could not save No AI: " + saved.error().message());
    return {};
}

}  // namespace agents
