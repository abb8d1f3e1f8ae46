/*
 * Checks how a game's command is put together from its launch options and the tools present, how a
 * pre-launch command goes in front of it, and what a post-exit command is given. The option cases
 * compare the built command as data. The pre-launch and post-exit tests also run one, because exit
 * codes and shell expansion show only then. The tools are passed in, so the results don't depend
 * on the machine.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "launch/start.hpp"
#include "platform/process.hpp"

namespace {

// The base command carries one variable set and one removed, so the option cases can show that
// both changes survive in front of the added ones.
run_context::ChildCommand game() {
    run_context::ChildCommand c;
    c.program = "/games/java";
    c.arguments = {"-Xmx4096M", "Main"};
    c.folder = "/games/inst";
    c.set("INST_NAME", "J");
    c.remove("GONE");
    return c;
}

// No TORVANE_WINDOWS_RUNTIME_SOURCE in tests: the slot leaves a command alone.
const std::filesystem::path home = "/nonexistent/launcher";

TEST(StartGame, OptionsAroundTheGame) {
    // The nvidia flag is left off, so a dedicated card is asked for with DRI_PRIME; the nvidia
    // case sets it and gets the other three variables instead.
    launch::LinuxTools all{true, true, true, false};
    struct Case {
        const char* what;
        launch_options::Options options;
        launch::LinuxTools tools;
        std::vector<std::string> words;  // program first
        std::vector<run_context::EnvironmentChange> added;
    };
    launch_options::Options tools_on;
    tools_on.gamemode = tools_on.mangohud = tools_on.dedicated_gpu = true;
    launch_options::Options wrapped;
    wrapped.wrapper = "prime-run --x";
    wrapped.gamemode = true;
    launch_options::Options vars;
    // Given as B then A, but expected in name order.
    vars.env = {{"B", "2"}, {"A", "1"}};
    launch_options::Options nvidia_card;
    nvidia_card.dedicated_gpu = true;
    // Gamemode goes outermost, then mangohud or the wrapper, then the game. The first word becomes
    // the program and the old program moves into the arguments. A wrapper is split at its blanks,
    // and an option whose tool is absent is dropped without an error.
    const Case cases[] = {
        {"defaults", {}, all, {"/games/java", "-Xmx4096M", "Main"}, {}},
        {"variables only", vars, {}, {"/games/java", "-Xmx4096M", "Main"}, {{"A", "1"}, {"B", "2"}}},
        {"tools absent", tools_on, {}, {"/games/java", "-Xmx4096M", "Main"}, {}},
        {"tools present", tools_on, all, {"gamemoderun", "mangohud", "/games/java", "-Xmx4096M", "Main"},
         {{"DRI_PRIME", "1"}}},
        {"wrapper", wrapped, all, {"gamemoderun", "prime-run", "--x", "/games/java", "-Xmx4096M", "Main"}, {}},
        {"nvidia", nvidia_card, {false, false, true, true}, {"/games/java", "-Xmx4096M", "Main"},
         {{"__NV_PRIME_RENDER_OFFLOAD", "1"}, {"__VK_LAYER_NV_optimus", "NVIDIA_only"},
          {"__GLX_VENDOR_LIBRARY_NAME", "nvidia"}}},
    };
    for (const auto& c : cases) {
        auto out = launch::start_game_process(home, game(), c.options, c.tools);
        std::vector<std::string> words = {out.program.string()};
        words.insert(words.end(), out.arguments.begin(), out.arguments.end());
        EXPECT_EQ(words, c.words) << c.what;
        EXPECT_EQ(out.folder, std::filesystem::path("/games/inst")) << c.what;
        // The environment is compared in order: the game's own changes first, then those of the
        // options.
        auto want = game().environment;
        want.insert(want.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(out.environment, want) << c.what;
    }
}

// The script runs for real: the game's words reach it as words, and a failing
// pre-launch command stops the game with its own status.
TEST(StartGame, PreLaunchRunsFirstThroughTheShell) {
    run_context::ChildCommand c;
    c.program = "/bin/echo";
    // The $(id) must come out as typed: the shell passes the game's words on without expanding
    // them.
    c.arguments = {"game", "$(id)", "a b"};
    launch_options::Options ok;
    ok.pre_launch = "  echo before  ";
    auto command = launch::start_game_process(home, c, ok, {});
    EXPECT_EQ(command.program, std::filesystem::path("/bin/sh"));
    auto run = run_context::process_command(command);
    run.out = run.err = platform::Stdio::Pipe;
    auto ran = platform::run(run);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->out, "before\ngame $(id) a b\n");

    launch_options::Options failing;
    // The exit ends only the pre-launch command's own shell; the script around it lives on to
    // print the message and return the 3. Empty output shows that the game never started.
    failing.pre_launch = "exit 3";
    run = run_context::process_command(launch::start_game_process(home, c, failing, {}));
    run.out = run.err = platform::Stdio::Pipe;
    ran = platform::run(run);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->status.code, 3);
    EXPECT_EQ(ran->out, "");
    EXPECT_EQ(ran->err, "The pre-launch command failed (exit 3), so the game did not start.\n");
}

TEST(StartGame, WindowsLineQuoting) {
    // The outer quotes are there for cmd, which with /S strips the first and last quote and keeps
    // the rest, so the quotes around the program path need no escaping.
    EXPECT_EQ(launch::windows_pre_launch_argument("backup.bat", {"C:\\Program Files\\java.exe", "-cp", "x"}),
              "/D /S /C \"backup.bat && \"C:\\Program Files\\java.exe\" -cp x\"");
    // A backslash just before a quote is doubled, or it would escape that quote. The one after C:
    // stays single.
    EXPECT_EQ(launch::quote_windows_word("C:\\my dir\\"), "\"C:\\my dir\\\\\"");
    EXPECT_EQ(launch::quote_windows_word("a\\\"b"), "\"a\\\\\\\"b\"");
    // Without the pair of quotes an empty word would vanish from the command line.
    EXPECT_EQ(launch::quote_windows_word(""), "\"\"");
}

TEST(PostExit, ShellWithTheHookVariablesThenTheOptions) {
    launch_options::Options spaces;
    // Blanks alone count as no command.
    spaces.post_exit = "   ";
    EXPECT_FALSE(launch::post_exit_command(spaces, "/i", {{"INST_ID", "i"}}));
    launch_options::Options o;
    o.post_exit = " exit 2 ";
    o.env = {{"X", "1"}};
    auto command = launch::post_exit_command(o, "/i", {{"INST_ID", "i"}});
    ASSERT_TRUE(command);
    EXPECT_EQ(command->arguments, (std::vector<std::string>{"-c", "exit 2"}));
    EXPECT_EQ(command->environment, (std::vector<run_context::EnvironmentChange>{{"INST_ID", "i"}, {"X", "1"}}));
    testing::internal::CaptureStderr();
    // This one really starts, so it gets a folder that exists, unlike the /i above, which is only
    // stored.
    launch::run_instance_post_exit(o, "/", {{"INST_ID", "i"}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The post-exit command failed (exit code: 2).\n");
}

}  // namespace
