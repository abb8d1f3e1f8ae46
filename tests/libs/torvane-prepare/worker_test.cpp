// The exporter worker's line protocol with the real JDK 17: the parity
// version's compiled PrepareWorker, told by TORVANE_TEST_WORKER how to misbehave.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "support/minecraft_install.hpp"
#include "support/prepare_fixture/prepare_fixture.hpp"
#include "support/scoped.hpp"
#include "torvane-prepare/worker.hpp"

namespace prep = torvane_prepare;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Holds the folder and game jar a worker needs. jar is built from dir, so dir must stay declared
// first; start() can be called repeatedly, giving a new worker each time.
struct WorkerWorld {
    support::TempDir dir;
    fs::path jar = dir / "server-game.jar";
    WorkerWorld() { support::put_file(jar, support::minecraft_install().server_game_jar); }
    base::Result<prep::Worker> start() const {
        // The label "server" also names the worker's own log, server-worker.log in the given
        // folder.
        return prep::Worker::start({prep::java::Jdk{support::real_jdk() / "bin/javac", support::real_jdk() / "bin/java"},
                                    dir.path(), "server", support::parity_bundle() / "server", jar.native()});
    }
};

TEST(ExporterWorker, RequestLinesArePureAsciiWithoutSpaces) {
    EXPECT_EQ(prep::worker_request("/tmp/é x.log", "VanillaHeightmapOracle", {"export", "a\"b\\c\n", "\xF0\x9F\x98\x80"}),
              R"(["/tmp/\u00e9 x.log","VanillaHeightmapOracle",["export","a\"b\\c\n","\ud83d\ude00"]])");
    EXPECT_EQ(prep::worker_request("l", "C", {}), R"(["l","C",[]])");
}

TEST(ExporterWorker, OneJvmServesEveryExportOfItsSlot) {
    WorkerWorld w;
    // Clears the variable before the start, because a child process receives its environment when
    // it is launched.
    support::ScopedEnv env({{"TORVANE_TEST_WORKER", std::nullopt}});
    auto worker = w.start();
    ASSERT_TRUE(worker) << worker.error().message();
    ASSERT_TRUE(worker->exchange("VanillaGameplayFactsExporter", {(w.dir / "a.json").native()}, w.dir / "a.log"));
    ASSERT_TRUE(worker->exchange("VanillaEntityTypesExporter", {(w.dir / "b.json").native()}, w.dir / "b.log"));
    EXPECT_EQ(support::read_file(w.dir / "a.json"), "{\"gravity\": 0.08}\n");
    EXPECT_EQ(support::read_file(w.dir / "b.json"), "{\"minecraft:pig\": {\"width\": 0.9}}\n");
    // Each exporter's output in its own log; the worker's own in server-worker.log.
    EXPECT_EQ(support::read_file(w.dir / "b.log"), "VanillaEntityTypesExporter wrote its files\n");
    EXPECT_TRUE(fs::exists(w.dir / "server-worker.log"));
    // An exporter that throws fails with the worker's reply as sent.
    auto failed = worker->exchange("VanillaGameplayFactsExporter", {}, w.dir / "c.log");
    ASSERT_FALSE(failed);
    // Only the beginning is compared; the rest is the text of the Java exception.
    EXPECT_TRUE(failed.error().message().starts_with("Exporter VanillaGameplayFactsExporter failed: \"java.lang."))
        << failed.error().message();
}

// A JVM told to log (as a busy machine makes it warn) never writes that log
// where the replies come: here it would say "[0.004s][info][gc] Using Serial".
TEST(ExporterWorker, TheJvmsOwnLogIsNoReply) {
    WorkerWorld w;
    support::ScopedEnv env({{"TORVANE_TEST_WORKER", std::nullopt}});
    const fs::path java = w.dir / "logging-java";
    // exec replaces the shell with the JVM, so the started process is the JVM itself, and the
    // quoted "$@" hands on each argument unchanged, spaces included.
    support::put_file(java, fmt::format("#!/bin/sh\nexec '{}' -Xlog:gc \"$@\"\n", (support::real_jdk() / "bin/java").native()));
    // Without the execute permission the script could not be launched as a program.
    fs::permissions(java, fs::perms::owner_all);
    auto worker = prep::Worker::start({prep::java::Jdk{support::real_jdk() / "bin/javac", java}, w.dir.path(), "server",
                                       support::parity_bundle() / "server", w.jar.native()});
    ASSERT_TRUE(worker) << worker.error().message();
    auto answer = worker->exchange("VanillaGameplayFactsExporter", {(w.dir / "a.json").native()}, w.dir / "a.log");
    EXPECT_TRUE(answer) << answer.error().message();
    EXPECT_EQ(support::read_file(w.dir / "a.json"), "{\"gravity\": 0.08}\n");
}

TEST(ExporterWorker, RepliesThatAreNoSuccessAndAWorkerThatGoes) {
    struct Case {
        const char* trouble;
        const char* message;
        std::chrono::milliseconds limit;
    };
    // A reply can be valid JSON and still no success, as the lone space is, or no JSON at all.
    // When the worker exits, its closed channel ends the wait; a hanging worker is ended by the
    // limit alone, hence the short 1500ms there.
    const Case cases[] = {
        {"space", "Exporter VanillaGameplayFactsExporter failed: \" \"", 60s},
        {"garbage", "Expecting value at byte 0", 60s},
        {"exit", "Exporter JVM stopped or timed out: channel is empty and sending half is closed", 60s},
        {"hang", "Exporter JVM stopped or timed out: timed out waiting on channel", 1500ms},
    };
    WorkerWorld w;
    for (const auto& c : cases) {
        // Set inside the loop and before the start, so each case gets a fresh JVM with its own
        // trouble.
        support::ScopedEnv env({{"TORVANE_TEST_WORKER", c.trouble}});
        auto worker = w.start();
        ASSERT_TRUE(worker) << worker.error().message();
        // Taken after the start, so the time the JVM needs to come up is not counted.
        const auto before = std::chrono::steady_clock::now();
        auto answer = worker->exchange("VanillaGameplayFactsExporter", {(w.dir / "x.json").native()}, w.dir / "x.log",
                                       c.limit);
        ASSERT_FALSE(answer) << c.trouble;
        EXPECT_EQ(answer.error().message(), c.message);
        // A worker that exits is noticed at once, not after the limit.
        EXPECT_LT(std::chrono::steady_clock::now() - before, 30s) << c.trouble;
    }
}

TEST(ExporterWorker, AJavaThatCannotStartIsTheSystemsText) {
    WorkerWorld w;
    auto worker = prep::Worker::start({prep::java::Jdk{w.dir / "none/javac", w.dir / "none/java"}, w.dir.path(), "client",
                                       w.dir / "classes", ""});
    // The failure comes from start() itself, not from the first exchange.
    ASSERT_FALSE(worker);
    EXPECT_EQ(worker.error().message(), "No such file or directory (os error 2)");
    // The Jdk is empty too, yet the error names the log file: the log is opened before Java is
    // launched, so a missing folder is reported first.
    auto nowhere = prep::Worker::start({prep::java::Jdk{}, w.dir / "missing", "client", w.dir / "classes", ""});
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().message(), (w.dir / "missing/client-worker.log").native() + ": No such file or directory (os error 2)");
}

}  // namespace
