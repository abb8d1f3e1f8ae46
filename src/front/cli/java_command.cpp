// `java list` and `java install`: Mojang's runtimes and the computer's.
#include <cstdio>

#include <fmt/format.h>

#include "base/text.hpp"
#include "cli/java_command.hpp"
#include "cli/output.hpp"
#include "cli/records.hpp"
#include "content/utilities.hpp"
#include "http_agent/http_agent.hpp"
#include "json/record.hpp"
#include "mojang/mojang.hpp"
#include "run_context/folders.hpp"

namespace cli {
namespace {

// Maps the runtime library's record to the one the command prints. A source other than mojang
// becomes Installed, so a source added to that enum later would be listed as installed until it
// gets a case here.
Runtime runtime_record(const mojang::JavaRuntime& runtime) {
    return Runtime{runtime.home, runtime.version, runtime.major,
                   runtime.source == mojang::RuntimeSource::mojang ? RuntimeSource::Mojang : RuntimeSource::Installed};
}

// Prints a single object, where java_list prints an array of the same records.
base::Result<void> print_record(const Runtime& runtime) {
    print_json_text(json::to_string_pretty(runtime));
    return {};
}

base::Result<void> java_list(const std::filesystem::path& launcher_home, bool as_json) {
    const auto runtimes = mojang::list_java(launcher_home, mojang::JavaSearch::from_environment());
    // Decided before the empty check, so with no runtimes the JSON reader still gets a list and
    // not the sentence below.
    if (as_json) {
        std::vector<Runtime> records;
        for (const auto& runtime : runtimes) records.push_back(runtime_record(runtime));
        print_json_text(json::to_string_pretty(records));
        return {};
    }
    if (runtimes.empty()) {
        print_text("No Java yet. Torvane downloads Mojang's when an instance needs it.\n");
        return {};
    }
    for (const auto& runtime : runtimes)
        print_text(fmt::format("Java {}  ({})\n  {}\n", runtime.version,
                               runtime.source == mojang::RuntimeSource::mojang ? "Mojang's, downloaded by Torvane"
                                                                                 : "installed",
                               base::display(runtime.home)));
    return {};
}

base::Result<void> java_install(const std::filesystem::path& launcher_home, std::string_view java, bool as_json) {
    // The run's own session once start-up hands one to the front ends; until
    // then a session of this command (no `proxy` setting, the environment's).
    http_agent::Session session;
    // Declared after the session and so destroyed before it, which a fetcher that refers to the
    // session needs. The view in java is copied into a string the request owns.
    const mojang::JavaInstall request{launcher_home, std::string(java), content::fetch_bytes_of(session)};
    // A failed install returns here, before the record or the ready line is printed.
    TORVANE_TRY_ASSIGN(auto runtime, mojang::install_java(request, progress_lines()));
    if (as_json) return print_record(runtime_record(runtime));
    print_text(fmt::format("Java {} is ready: {}\n", runtime.version, base::display(runtime.home)));
    return {};
}

}  // namespace

base::Result<void> run_java(const CliCommand::Java& command, const Invocation& call) {
    // A bare `java` has no subcommand and falls through to the list. The optional is tested first
    // because the variant inside it can't be read when it is empty.
    if (command.command && std::holds_alternative<JavaCommand::Install>(command.command->value))
        return java_install(call.folders.launcher_home(), std::get<JavaCommand::Install>(command.command->value).java,
                            call.json);
    return java_list(call.folders.launcher_home(), call.json);
}

}  // namespace cli
