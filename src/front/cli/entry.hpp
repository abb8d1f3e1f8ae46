#pragma once
// The command-line entry and the runner's dispatch frame.

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "cli/command.hpp"
#include "cli/parse.hpp"
#include "run_context/folders.hpp"

namespace http_agent {
class Session;
}

namespace cli {

// What one run of a top-level command is given.
struct Invocation {
    const run_context::Folders& folders;  // the run's data roots
    const Command& root;              // the whole tree, for the commands that describe it
    const CliCommand& command;
    const Matches& matches;  // the top-level command's own parse result
    bool json;               // the global `--json` switch
    // The run's HTTP session; none in tests that start no start-up (a
    // command then makes its own).
    std::shared_ptr<http_agent::Session> http = nullptr;
    bool no_ai = false;  // the No AI switch as start-up read it
    // When the runner began the command: a native build shows its progress as time since then.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

using TopLevel = decltype(CliCommand::value);
inline constexpr std::size_t top_level_count = std::variant_size_v<TopLevel>;

namespace detail {
template <class C, class Variant>
struct PlaceIn;
template <class C, class... Ts>
struct PlaceIn<C, std::variant<Ts...>> {
    static constexpr std::size_t count = (std::size_t{std::is_same_v<C, Ts>} + ...);
    static constexpr std::size_t index = [] {
        std::size_t i = 0;
        (void)((std::is_same_v<C, Ts> ? false : (++i, true)) && ...);
        return i;
    }();
};
}  // namespace detail

// One of the top-level commands' records (`CliCommand::DesktopEntry`, ...).
template <class C>
concept TopLevelCommand = detail::PlaceIn<C, TopLevel>::count == 1;

template <TopLevelCommand C>
using HandlerFor = std::function<base::Result<void>(const C&, const Invocation&)>;

// The entries of a runner's full table: a command with its handler, or
// commands whose back end is not part of this build yet.
template <TopLevelCommand C>
struct Bound {
    HandlerFor<C> handler;
};
template <TopLevelCommand... C>
struct NotBuilt {};

template <TopLevelCommand C, class F>
Bound<C> serve(F handler) {
    return Bound<C>{HandlerFor<C>(std::move(handler))};
}

namespace detail {
template <class Entry>
struct Named;
template <class C>
struct Named<Bound<C>> {
    using types = std::tuple<C>;
};
template <class... C>
struct Named<NotBuilt<C...>> {
    using types = std::tuple<C...>;
};
template <class T, class Tuple>
struct TimesIn;
template <class T, class... Us>
struct TimesIn<T, std::tuple<Us...>> {
    static constexpr std::size_t value = (std::size_t{0} + ... + std::size_t{std::is_same_v<T, Us>});
};
template <class Tuple, class Variant>
struct EachOnce;
template <class Tuple, class... Ts>
struct EachOnce<Tuple, std::variant<Ts...>> {
    static constexpr bool value = std::tuple_size_v<Tuple> == sizeof...(Ts) && ((TimesIn<Ts, Tuple>::value == 1) && ...);
};
}  // namespace detail

class Runner {
public:
    using Handler = std::function<base::Result<void>(const Invocation&)>;

    // A table naming every top-level command exactly once; one left out or
    // named twice does not compile.
    template <class... Entries>
    static Runner every_command(Entries... entries) {
        using Named = decltype(std::tuple_cat(std::declval<typename detail::Named<Entries>::types>()...));
        static_assert(detail::EachOnce<Named, TopLevel>::value,
                      "every top-level command is bound or listed as not built, exactly once");
        Runner runner;
        (runner.add(std::move(entries)), ...);
        return runner;
    }

    // One handler, for tests that stand in for a back end.
    template <TopLevelCommand C>
    void on(HandlerFor<C> handler) {
        handlers_[detail::PlaceIn<C, TopLevel>::index] = [h = std::move(handler)](const Invocation& call) {
            return h(std::get<C>(call.command.value), call);
        };
    }

    // Empty when the command's back end is not built.
    const Handler& handler_of(const CliCommand& command) const { return handlers_[command.value.index()]; }

    // The start-up pass of `versions` and `update`, before the command's own
    // steps: (version, the version whose resources it was given) pairs.
    std::function<std::vector<std::pair<std::string, std::string>>(const Invocation&)> check_installed_versions;

private:
    template <class C>
    void add(Bound<C> bound) {
        on<C>(std::move(bound.handler));
    }
    template <class... C>
    void add(NotBuilt<C...>) {}

    std::array<Handler, top_level_count> handlers_;
};

// A runner holding the handlers of every command this build can run.
Runner built_in_runner();

struct EntryHooks {
    explicit EntryHooks(const run_context::Folders& run_folders) : folders(run_folders) {}
    const run_context::Folders& folders;
    std::function<bool()> no_ai_enabled;
    std::function<base::Result<void>()> run_mcp_server;
    std::function<void()> remove_session_files;
    std::shared_ptr<http_agent::Session> http;
    Runner runner;
};

struct EntryResult {
    bool handled = false;  // false: no command was given, the window opens
    int exit_code = 0;
};

inline constexpr std::string_view no_ai_refusal = "AI features are off: turn off No AI in the launcher's settings";

// Whether a line names a command or `help` (`args` without the program name):
// any other line is answered from the top level of the tree and runs nothing.
bool names_command(std::span<const std::string_view> args);

// `args` without the program name.
EntryResult run_command_line(std::span<const std::string_view> args, EntryHooks& hooks);

// Runs one parsed command through the handlers.
base::Result<void> run(const run_context::Folders& folders, const Command& root, const Parsed& parsed,
                           const CliCommand& command, Runner& runner,
                           std::shared_ptr<http_agent::Session> http = nullptr, bool no_ai = false);

}  // namespace cli
