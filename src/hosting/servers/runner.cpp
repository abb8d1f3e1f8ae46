// The server program run once per operation: its command line, a short run
// read whole, and the JSON answers of its settings and backups commands.
#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "servers/servers.hpp"

namespace servers {
namespace fs = std::filesystem;

namespace detail {
// The log's length before a run. Callers take it before starting the program and pass it to
// explain_server_failure, so older log lines are not blamed on this run. With no log yet the
// answer is 0, and whatever the run writes counts as new.
std::uint64_t log_size(const fs::path& folder) {
    auto info = platform::entry_info(folder / "logs" / "supervisor.log");
    return info && info->kind == platform::EntryKind::File ? info->size : 0;
}
}  // namespace detail

fs::path server_runtime_dir(const fs::path& launcher_home) { return launcher_home / "server-runtime"; }

// Looked up again on each call, so programs set up meanwhile are found without a restart. Links
// are followed; a folder of that name or a link leading nowhere gives none.
std::optional<fs::path> installed_server_program(const fs::path& launcher_home) {
    const fs::path program = server_runtime_dir(launcher_home) / "current" / platform::server_program;
    auto info = platform::followed_entry_info(program);
    if (info && info->kind == platform::EntryKind::File) return program;
    return std::nullopt;
}

ServerResult<platform::Command> server_command(const fs::path& launcher_home, const fs::path& folder,
                                               const std::vector<std::string>& args) {
    auto program = installed_server_program(launcher_home);
    if (!program) return base::unexpected(ServerProblem{std::string(not_set_up_text), std::nullopt, 0});
    platform::Command command;
    // The folder option comes before the command: {"config", "--json"} becomes program, --dir,
    // folder, config, --json.
    command.argv = {program->string(), "--dir", folder.string()};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    command.environment = platform::inherited_environment();
    return command;
}

ServerResult<std::string> run_server_program(const fs::path& launcher_home, const fs::path& folder,
                                             const std::vector<std::string>& args) {
    // Must be read before the run starts, or the run's own log lines would fall before the offset
    // and be missed.
    const std::uint64_t offset = detail::log_size(folder);
    auto command = server_command(launcher_home, folder, args);
    if (!command) return base::unexpected(command.error());
    // With no input, a program that asks a question gets end of file instead of waiting forever
    // for an answer.
    command->in = platform::Stdio::Null;
    command->out = command->err = platform::Stdio::Pipe;
    auto finished = platform::run(std::move(*command));
    if (!finished)
        return base::unexpected(ServerProblem{
            fmt::format("Couldn't run torvane-server: {}", finished.error().message()), std::nullopt, 0});
    // Standard error is dropped on success, so warnings there cannot spoil the JSON that callers
    // parse.
    if (finished->status.success()) return std::move(finished->out);
    return base::unexpected(
        explain_server_failure(launcher_home, fmt::format("{}\n{}", finished->out, finished->err), folder, offset));
}

// A run that fails and output that does not parse both give none, without a reason. The check for
// server.toml comes first, so no process is started for a folder that lacks it.
std::optional<json::Value> read_server_config(const fs::path& launcher_home, const fs::path& folder) {
    auto info = platform::followed_entry_info(folder / "server.toml");
    if (!info || info->kind != platform::EntryKind::File) return std::nullopt;
    auto output = run_server_program(launcher_home, folder, {"config", "--json"});
    if (!output) return std::nullopt;
    auto value = json::parse(base::unicode::trim(*output));
    if (!value) return std::nullopt;
    return std::move(*value);
}

// The pair ("world.game_mode", "creative") becomes "world.game_mode=creative". Each pair stays one
// argument, even when its value holds spaces.
std::vector<std::string> config_set_args(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> args;
    for (const auto& [key, value] : pairs) args.push_back(fmt::format("{}={}", key, value));
    return args;
}

ServerResult<Applied> set_server_config(const fs::path& launcher_home, const fs::path& folder,
                                        const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Two pairs make: config set a=1 b=2 --json.
    std::vector<std::string> args = {"config", "set"};
    std::ranges::move(config_set_args(pairs), std::back_inserter(args));
    args.emplace_back("--json");
    auto output = run_server_program(launcher_home, folder, args);
    if (!output) return base::unexpected(output.error());
    auto applied = parse_applied_json(base::unicode::trim(*output));
    // The program has already reported success here, so an answer that cannot be decoded does not
    // mean the settings were left unchanged.
    if (!applied) return base::unexpected(ServerProblem{applied.error().text(), std::nullopt, 0});
    return std::move(*applied);
}

// A failed run keeps the explained problem with its kind; an undecodable answer carries only the
// decoder's text.
ServerResult<std::vector<Backup>> list_server_backups(const fs::path& launcher_home, const fs::path& folder) {
    auto output = run_server_program(launcher_home, folder, {"backups", "--json"});
    if (!output) return base::unexpected(output.error());
    auto backups = parse_backups_json(base::unicode::trim(*output));
    if (!backups) return base::unexpected(ServerProblem{backups.error().text(), std::nullopt, 0});
    return std::move(*backups);
}

}  // namespace servers
