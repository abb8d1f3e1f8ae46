// The entry's dispatch frame with stand-in back ends: which runner serves a
// command, when session files go, and the start-up pass of two commands.

#include <gtest/gtest.h>

#include "cli/cli.hpp"
#include "cli/output.hpp"

namespace {

struct Calls {
    int mcp = 0;
    int removed = 0;
    int handled = 0;
};

// No data roots are touched by these stand-ins.
const run_context::Folders no_folders(nullptr, {});

// Builds a complete set of back ends whose effects are counters and fixed answers. `no_ai` is
// captured by value and `calls` by reference, so returning the hooks from here leaves nothing
// pointing at a local.
cli::EntryHooks hooks(Calls& calls, bool no_ai) {
    cli::EntryHooks h(no_folders);
    h.no_ai_enabled = [no_ai] { return no_ai; };
    h.run_mcp_server = [&calls]() -> base::Result<void> {
        ++calls.mcp;
        return {};
    };
    h.remove_session_files = [&calls] { ++calls.removed; };
    using Links = cli::CliCommand::Links;
    // One handler gives both outcomes: `links` prints a line and succeeds, `links --json` fails.
    // The count goes up before that choice, so both are counted. No other command gets a handler,
    // which the tests use for the "not available" error.
    h.runner.on<Links>([&calls](const Links&, const cli::Invocation& call) -> base::Result<void> {
        ++calls.handled;
        if (call.json) return base::fail("The links could not be fetched.");
        cli::progress_to_stdout("https://example.invalid");
        return {};
    });
    // In a pair the prepared version comes first and the one that lent its resources second:
    // {"v2", "v1"} is printed as "Prepared v2 with the resources of v1."
    h.runner.check_installed_versions = [](const cli::Invocation&) {
        return std::vector<std::pair<std::string, std::string>>{{"v2", "v1"}, {"v3", "v1"}};
    };
    return h;
}

struct Entered {
    cli::EntryResult result;
    std::string out;
    std::string err;
};

// Both captures must start before the command line runs and be collected after it, as GoogleTest
// allows one capture per stream at a time.
Entered enter(std::vector<std::string_view> args, cli::EntryHooks& h) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Entered r{cli::run_command_line(args, h), "", ""};
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

TEST(Dispatch, CommandsRunThroughTheirHandlerAndSessionFilesGoEitherWay) {
    Calls calls;
    auto h = hooks(calls, false);
    Entered ok = enter({"links"}, h);
    EXPECT_EQ(ok.result.exit_code, 0);
    EXPECT_TRUE(ok.result.handled);
    EXPECT_EQ(ok.out, "https://example.invalid\n");
    EXPECT_EQ(calls.removed, 1);

    Entered failed = enter({"links", "--json"}, h);
    EXPECT_EQ(failed.result.exit_code, 1);
    EXPECT_EQ(failed.err, "error: The links could not be fetched.\n");
    EXPECT_EQ(calls.removed, 2);

    // `play` has no handler here, so it fails with 1 and `handled` stays at 2, yet the session
    // files are still removed.
    Entered missing = enter({"play"}, h);
    EXPECT_EQ(missing.result.exit_code, 1);
    EXPECT_EQ(calls.removed, 3);
    EXPECT_EQ(calls.handled, 2);
}

TEST(Dispatch, McpRunsItsServerAndNoAiRefusesWithoutTouchingSessions) {
    Calls calls;
    auto open = hooks(calls, false);
    EXPECT_EQ(enter({"mcp"}, open).result.exit_code, 0);
    EXPECT_EQ(calls.mcp, 1);
    // Unlike ordinary commands, `mcp` leaves session files in place even when it succeeds.
    EXPECT_EQ(calls.removed, 0);

    auto closed = hooks(calls, true);
    for (auto name : {"mcp", "agent-config"}) {
        Entered r = enter({name}, closed);
        EXPECT_EQ(r.result.exit_code, 1);
        EXPECT_EQ(r.err, "error: AI features are off: turn off No AI in the launcher's settings\n");
    }
    // The count is still 1 from the open run, so the refusal came before the server was started.
    EXPECT_EQ(calls.mcp, 1);
    EXPECT_EQ(calls.removed, 0);
}

TEST(Dispatch, NoCommandLeavesItToTheWindow) {
    Calls calls;
    auto h = hooks(calls, false);
    for (auto args : std::vector<std::vector<std::string_view>>{{}, {"--json"}}) {
        Entered r = enter(args, h);
        // An unhandled result with no output tells the caller to go on to the window. A mistyped
        // command, below, counts as handled and exits with 2.
        EXPECT_FALSE(r.result.handled);
        EXPECT_EQ(r.out + r.err, "");
    }
    Entered usage = enter({"nope"}, h);
    EXPECT_TRUE(usage.result.handled);
    EXPECT_EQ(usage.result.exit_code, 2);
    EXPECT_EQ(calls.removed, 0);
}

TEST(Dispatch, StartUpPassOfVersionsPrintsOnlyWithoutJson) {
    Calls calls;
    auto h = hooks(calls, false);
    Entered text = enter({"versions"}, h);
    EXPECT_EQ(text.err,
              "Prepared v2 with the resources of v1.\nPrepared v3 with the resources of v1.\n"
              "error: `versions` is not available in this build yet\n");
    Entered json = enter({"update", "--json"}, h);
    EXPECT_EQ(json.err, "error: `update` is not available in this build yet\n");
    EXPECT_EQ(json.out, "");
    // `links` is not one of the commands with a start-up pass, so standard error stays empty.
    Entered other = enter({"links"}, h);
    EXPECT_EQ(other.err, "");
}

}  // namespace
