#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "game_builds/game_builds.hpp"
#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "i18n/i18n.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using namespace runtime_slot;
using run_context::ChildCommand;

namespace {

void put(const fs::path& path, std::string_view text = "") {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// The messages of one run, and a wait for its finished message.
class Collector {
public:
    // The returned function keeps a pointer to this Collector, which must therefore outlive the
    // run. Tests that start a program with it wait for the finished message before the Collector
    // goes out of scope.
    ProgramSender sender() {
        return [this](ProgramMessage message) {
            std::lock_guard guard(lock_);
            messages_.push_back(std::move(message));
            changed_.notify_all();
        };
    }
    // Waits without a time limit, and only for a finished message that is the last one: a message
    // sent after it would keep the wait from ending. The messages are copied under the lock and
    // not cleared, so this can be called again and returns at once.
    std::vector<ProgramMessage> finished() {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return !messages_.empty() && messages_.back().finished; });
        return messages_;
    }
    // Waits for the end of the run first, then skips messages that carry no line.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& m : finished())
            if (m.line) out.push_back(*m.line);
        return out;
    }
    // The reason travels in the finished message itself; nullopt means that the program ended
    // normally.
    std::optional<std::string> failure() { return finished().back().failure; }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<ProgramMessage> messages_;
};

class Runtime : public ::testing::Test {
protected:
    // Must stay the first member: the paths below are built from it in order of declaration, and
    // it is destroyed after them.
    support::TempDir dir;
    fs::path home = dir / "launcher";
    fs::path game_home = dir / "game";
    fs::path build = home / "versions" / "v2026.1.1";
    fs::path record = dir / "record.json";
    fs::path release = dir / "release";

    void SetUp() override {
        fs::create_directories(build);
        fs::create_directories(game_home);
        fs::copy_file(STAND_IN_CLIENT, build / platform::client_program);
        put(build / "research-lock.json", "{}");
        put(build / "data" / "pack.bin", "pack");
        // Lies under .local so that a test can see this folder being left out of the slot.
        put(build / ".local" / "torvane-client" / "26.3" / "torvane-resources.json", "[]");
        put(build / ".installed");
    }
    // The client command as the back end builds it, recording into `record`.
    ChildCommand client(std::vector<std::pair<std::string, std::string>> extra = {}) {
        ChildCommand command{build / platform::client_program, {"--resources", "r"}, game_home, {}};
        command.set(std::string(source_variable), build.string());
        command.set("TORVANE_HOME", game_home.string());
        command.set("STAND_IN_RECORD", record.string());
        // Applied last, so a test can override a variable set above as well as add one.
        for (auto& [name, value] : extra) command.set(name, value);
        return command;
    }
    RunOptions options() { return RunOptions{home, {{"PATH", "/usr/bin:/bin"}}, std::chrono::milliseconds(5)}; }
    json::Value recorded() { return json::parse(platform::read_text(record).value()).value(); }
};

}  // namespace

TEST_F(Runtime, ACommandWithoutTheSourcePassesUnchangedAndMakesNoFolder) {
    ChildCommand plain{"/bin/true", {"a"}, game_home, {}};
    // The game home is set on purpose: what keeps these commands out of a slot is the missing
    // source variable alone. It is tried both never set and explicitly removed.
    plain.set("TORVANE_HOME", game_home.string());
    ChildCommand removed = plain;
    removed.remove(std::string(source_variable));
    for (const auto& command : {plain, removed}) {
        EXPECT_EQ(runtime_slot_command(home, command), command);
        auto prepared = prepare_runtime_command(home, command).value();
        EXPECT_EQ(prepared.command, command);
        // Without a slot there is nothing to hold, so no guard comes back.
        EXPECT_FALSE(prepared.guard);
    }
    EXPECT_FALSE(fs::exists(home / "run"));
}

// Converting a command that already points into its slot changes nothing. The slot's name depends
// on the game home after normalising, so game/../game leads to the same slot as game, while
// another home gets a different one.
TEST_F(Runtime, SlotCommandIsStableAndPerHome) {
    const auto once = runtime_slot_command(home, client());
    EXPECT_EQ(runtime_slot_command(home, once), once);
    EXPECT_EQ(once.program, slot_folder(home, game_home) / "game" / platform::client_program);
    EXPECT_EQ(once.arguments, client().arguments);
    EXPECT_EQ(once.value_of(slot_variable), slot_folder(home, game_home).string());
    EXPECT_EQ(slot_folder(home, game_home).filename().string().size(), 64u);
    EXPECT_NE(slot_folder(home, game_home), slot_folder(home, dir / "other"));
    EXPECT_EQ(slot_folder(home, game_home), slot_folder(home, dir / "game" / ".." / "game"));
}

TEST_F(Runtime, SlotFoldersOutsideTheRunFolderOrWronglyNamedAreRefused) {
    const std::string digits(63, 'a');
    // One fault in each: 63 characters instead of 64, a 64th character that is no hexadecimal
    // digit, and a well-formed name outside the run folder.
    for (const fs::path& slot : {home / "run" / digits, home / "run" / (digits + "g"), dir / "elsewhere" / (digits + "a")}) {
        ChildCommand command = client();
        command.set(std::string(slot_variable), slot.string());
        auto prepared = prepare_runtime_slot(home, command);
        ASSERT_FALSE(prepared);
        EXPECT_EQ(prepared.error().message(), "invalid input parameter");
    }
    // A slot that is a link is refused too.
    const fs::path slot = slot_folder(home, game_home);
    fs::create_directories(home / "run");
    // The link has the right name and place, and its target exists, so it is being a link that
    // gets it refused. Following it would put the copied build into the target.
    fs::create_directory_symlink(dir.path(), slot);
    auto prepared = prepare_runtime_command(home, client());
    ASSERT_FALSE(prepared);
    // prepare_runtime_command puts the program in front of the bare error that
    // prepare_runtime_slot returned in the loop above.
    EXPECT_EQ(prepared.error().message(),
              "Could not run " + base::display(slot / "game" / platform::client_program) + ": invalid input parameter");

    // The refusal is the window's language, filled by placeholder name.
    constexpr i18n::Language french = 1;
    // Copied into a string, because the catalogue is replaced on the next line and has to be put
    // back afterwards.
    const std::string before(i18n::catalogue(french));
    // The translation swaps the two placeholders, which shows that they are filled by name and not
    // by position. The unknown {x} stays in the text as written.
    i18n::testing::replace_catalogue(french, R"({"Could not run {program}: {error}": "{error} {x} : {program}"})");
    i18n::set_language(french);
    auto translated = prepare_runtime_command(home, client());
    // Language and catalogue are shared by the whole process, so both are restored before the
    // assertions: a failing ASSERT would leave the test here and pass the changes on to later
    // tests.
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(french, before);
    ASSERT_FALSE(translated);
    EXPECT_EQ(translated.error().message(),
              "invalid input parameter {x} : " + base::display(slot / "game" / platform::client_program));
}

TEST_F(Runtime, TheSlotHoldsTheBuildWithoutItsLocalFolderAndRunsTheClientFromThere) {
    EXPECT_FALSE(runtime_slot_in_use(home, build));  // no run/ folder
    const fs::path game = slot_folder(home, game_home) / "game";
    // Left over from an earlier use of the slot; it must be gone after the start.
    put(game / "stale.txt", "old");
    put(dir / "victim", "kept");
    fs::create_symlink(dir / "victim", game / platform::client_program);  // replaced, never written through
    fs::create_directory_symlink(dir.path(), build / "linked");

    Collector collector;
    const fs::path release_file = dir / "release";
    // The client stays up until release_file appears, which keeps the slot busy for the checks up
    // to the put that creates it.
    auto running = run_program_streaming(true, client({{"STAND_IN_WAIT_FOR", release_file.string()}}),
                                         collector.sender(), options());
    ASSERT_TRUE(running) << running.error().message();
    while (!fs::exists(record)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(runtime_slot_in_use(home, build));

    // Comparing the complete set catches leftovers as well as omissions: stale.txt and .local must
    // be missing, and the rest of the build present.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(game)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{std::string(platform::client_program), ".installed", "data", "linked", "research-lock.json"}));
    // A link in the build is copied as a link, not followed into its target.
    EXPECT_TRUE(fs::is_symlink(game / "linked"));
    EXPECT_FALSE(fs::is_symlink(game / platform::client_program));
    EXPECT_EQ(platform::read_text(dir / "victim").value(), "kept");
    EXPECT_EQ(platform::read_text(game / "data" / "pack.bin").value(), "pack");
    // The slot remembers its build by canonical path, stored as a plain JSON string.
    EXPECT_EQ(json::parse(platform::read_text(slot_folder(home, game_home) / "source.json").value()).value(),
              json::Value(fs::canonical(build).string()));

    // The client sees the slot's copy as its program, but its working folder is the game home and
    // not the slot.
    const auto seen = recorded();
    EXPECT_EQ(*seen.find("argv")->as_array()->front().as_string(), (game / platform::client_program).string());
    EXPECT_EQ(*seen.find("cwd")->as_string(), fs::canonical(game_home).string());
    EXPECT_EQ(*seen.find("env")->find("TORVANE_WINDOWS_RUNTIME_SLOT")->as_string(),
              slot_folder(home, game_home).string());

    // A second start for the same home is refused while the first runs.
    Collector second;
    // The same game home gives the same slot, which the first client still holds.
    auto again = run_program_streaming(true, client(), second.sender(), options());
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().message().starts_with("Could not run " +
                                                    base::display(game / platform::client_program) + ": "))
        << again.error().message();

    // Removing the running build is refused.
    const run_context::Folders folders(nullptr, {home, game_home});
    // The client runs from the copy, yet the build it was copied from counts as running and must
    // not be removed.
    EXPECT_EQ(game_builds::remove_game_version(folders, "v2026.1.1", build_removal(home)).error().message(),
              "v2026.1.1 is running. Quit it first.");

    put(release_file);
    EXPECT_EQ(collector.failure(), std::nullopt);
    // failure() returned only after the finished message, so the slot has to be free by the time
    // that message is sent.
    EXPECT_FALSE(runtime_slot_in_use(home, build));
    EXPECT_FALSE(runtime_slot_in_use(home, home / "versions" / "other"));
}

TEST_F(Runtime, TheSlotsRecordIsWrittenOnlyWhenItsBuildChanges) {
    const fs::path source = slot_folder(home, game_home) / "source.json";
    // Replacing a file gives it another inode, so an unchanged number shows that the record was
    // left alone. A missing file gives 0, which is ruled out before the first comparison.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(source.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto prepare = [&](const fs::path& from) {
        ChildCommand command = client();
        command.set(std::string(source_variable), from.string());
        // The prepared command is a temporary, so its guard is gone when the statement ends and
        // the next call can take the slot again. A failing ASSERT_TRUE returns from the lambda
        // alone, not from the test.
        ASSERT_TRUE(prepare_runtime_command(home, command));
    };
    prepare(build);
    const auto first = inode();
    ASSERT_NE(first, 0u);
    prepare(build);
    EXPECT_EQ(inode(), first);

    const fs::path other = home / "versions" / "v2026.2.0";
    // An identical build under another path. The game home is unchanged, so the slot is too, and
    // only the record's content has to differ.
    fs::copy(build, other, fs::copy_options::recursive);
    prepare(other);
    EXPECT_NE(inode(), first);
    EXPECT_EQ(json::parse(platform::read_text(source).value()).value(), json::Value(fs::canonical(other).string()));
}

TEST_F(Runtime, TheSlotsClientIsReplacedWithoutWritingThroughAnyOtherName) {
    const fs::path game = slot_folder(home, game_home) / "game";
    put(dir / "other-name", "kept");
    fs::create_directories(game);
    // Both names now share one file. Opening the slot's client for writing would change other-name
    // as well, so the old name has to be removed or replaced instead.
    fs::create_hard_link(dir / "other-name", game / platform::client_program);
    ASSERT_TRUE(prepare_runtime_command(home, client()));
    EXPECT_EQ(platform::read_text(dir / "other-name").value(), "kept");
    EXPECT_EQ(platform::read_bytes(game / platform::client_program).value(),
              platform::read_bytes(build / platform::client_program).value());
}

// The slot must be found busy from the running program itself, because the guard from the first
// preparation is already released and the client is started directly, without
// run_program_streaming.
TEST_F(Runtime, AClientStillRunningFromItsSlotWithoutALauncherKeepsTheSlotBusy) {
    const fs::path program = slot_folder(home, game_home) / "game" / platform::client_program;
    ASSERT_TRUE(prepare_runtime_command(home, client()));  // its guard gone, as when the window has quit
    platform::Command orphan;
    orphan.argv = {program.string()};
    orphan.environment = {{"STAND_IN_RECORD", record.string()}, {"STAND_IN_WAIT_FOR", release.string()}};
    auto running = platform::start(std::move(orphan));
    ASSERT_TRUE(running) << running.error().message();
    while (!fs::exists(record)) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    auto again = prepare_runtime_command(home, client());
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().message().starts_with("Could not run " + base::display(program) + ": "))
        << again.error().message();
    // Lets the client end, then waits for it, so that no process outlives the temporary folder.
    put(release);
    EXPECT_TRUE(running->wait()->status.success());
}

TEST_F(Runtime, OutputLinesAndHowTheProgramEnded) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        std::vector<std::string> lines;
        std::optional<std::string> failure;
    };
    // A carriage return before the newline is dropped, and a last line without a newline still
    // arrives. Bytes that are not valid UTF-8 are replaced one by one: \xff and \xfe become two
    // replacement characters, three bytes each.
    const Case cases[] = {
        {{{"STAND_IN_PRINT", "a\r\nb"}}, {"a", "b"}, std::nullopt},
        {{{"STAND_IN_PRINT", "x\n"}, {"STAND_IN_EXIT", "3"}}, {"x"}, "Exited with exit code: 3"},
        {{{"STAND_IN_SIGNAL", "11"}}, {}, "Exited with signal 11 (SIGSEGV)"},
        {{{"STAND_IN_PRINT", "ok\nbad \xff\xfe line\nafter\n"}}, {"ok", "bad \xEF\xBF\xBD\xEF\xBF\xBD line", "after"}, std::nullopt},
    };
    for (const auto& c : cases) {
        Collector collector;
        ChildCommand command{build / platform::client_program, {}, game_home, {}};
        for (auto& [name, value] : c.env) command.set(name, value);
        auto running = run_program_streaming(false, command, collector.sender(), options());
        ASSERT_TRUE(running);
        EXPECT_EQ(collector.lines(), c.lines);
        EXPECT_EQ(collector.failure(), c.failure);
        const auto messages = collector.finished();
        // A waiter relies on this message to stop waiting, so it has to come exactly once, however
        // the program ended.
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](auto& m) { return m.finished; }), 1);
        EXPECT_TRUE(std::all_of(messages.begin(), messages.end(), [](auto& m) { return !m.tag; }));
    }
}

// A failed start is reported by the return value alone. No finished message follows, so a caller
// must check the result before waiting for one.
TEST_F(Runtime, AMissingProgramIsNotStartedAndSendsNothing) {
    Collector collector;
    bool sent = false;
    ChildCommand command{dir / "missing-program", {}, game_home, {}};
    auto running = run_program_streaming(false, command, [&](ProgramMessage) { sent = true; }, options());
    ASSERT_FALSE(running);
    EXPECT_TRUE(running.error().message().starts_with("Could not start " + base::display(dir / "missing-program") + ": "))
        << running.error().message();
    EXPECT_FALSE(sent);
}

TEST_F(Runtime, AStoppedProgramFinishesWithItsSignal) {
    Collector collector;
    // Nothing creates this file, so the client can end only by being stopped.
    auto running = run_program_streaming(false, client({{"STAND_IN_WAIT_FOR", (dir / "never").string()}}),
                                         collector.sender(), options());
    ASSERT_TRUE(running);
    running->process->stop();
    EXPECT_EQ(collector.failure(), "Exited with signal 9 (SIGKILL)");
    // A killed client frees its slot just like one that ended by itself.
    EXPECT_FALSE(runtime_slot_in_use(home, build));
}
