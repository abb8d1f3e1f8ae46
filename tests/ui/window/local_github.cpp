#include "local_github.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string_view>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace window_test {
namespace {

// The order of the members matters: `overrides` is initialised from `github` and `folder`, so both
// must be declared before it.
struct Local {
    support::TempDir folder;
    support::FakeGithub github;
    std::filesystem::path overrides = github.overrides_file(folder.path());
    std::atomic<int> merged{0};
};

// Made on first use and kept until the process exits, so references from `local_github()` stay
// valid between tests.
Local& local() {
    static Local made;
    return made;
}

}  // namespace

support::FakeGithub& local_github() { return local().github; }

std::map<std::string, std::string> with_local_github(std::map<std::string, std::string> env) {
    auto& here = local();
    const auto named = env.find("TORVANE_ENDPOINT_OVERRIDES");
    if (named == env.end() || named->second.empty()) {
        env["TORVANE_ENDPOINT_OVERRIDES"] = here.overrides.string();
        return env;
    }
    auto theirs = platform::read_text(named->second);
    auto mine = platform::read_text(here.overrides);
    if (!theirs || !mine) throw std::runtime_error("the endpoint overrides do not read: " + named->second);
    auto merged = json::parse(*theirs);
    auto local_hosts = json::parse(*mine);
    if (!merged || !merged->as_object() || !local_hosts) throw std::runtime_error(named->second + " is not an object");
    auto& entries = *merged->as_object();
    for (const auto& [prefix, replacement] : *local_hosts->as_object()) {
        const bool covered = std::ranges::any_of(entries, [&](const auto& entry) {
            return entry.first.view().starts_with(prefix.view()) || prefix.view().starts_with(entry.first.view());
        });
        if (!covered) entries.emplace_back(std::string(prefix.view()), replacement);
    }
    // The counter gives each merge its own file, so a later call does not rewrite one that a
    // running program was given.
    const auto file = here.folder / ("overrides-" + std::to_string(here.merged++) + ".json");
    if (!platform::write_atomically(file, json::to_string(*merged))) throw std::runtime_error("could not write " + file.string());
    env["TORVANE_ENDPOINT_OVERRIDES"] = file.string();
    return env;
}

std::map<std::string, std::string> past_first_start(std::map<std::string, std::string> env) {
    // `try_emplace` leaves a value the caller has set as it is.
    env.try_emplace("TORVANE_TEST_FIRST_START", "skip");
    return env;
}

support::Ran run_program(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env) {
    return support::run_program(program, args, with_local_github(past_first_start(env)));
}

std::vector<support::Ran> run_together(const std::string& program, const std::vector<std::vector<std::string>>& runs,
                                       const std::map<std::string, std::string>& env) {
    return support::run_together(program, runs, with_local_github(past_first_start(env)));
}

}  // namespace window_test
