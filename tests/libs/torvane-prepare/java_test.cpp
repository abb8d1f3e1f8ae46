// Finding a Java: fake JDK homes whose tools are shell scripts printing a
// `-version` text, so every candidate's note and the order they are tried
// in can be seen; and running java through the log with its limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "support/minecraft_install.hpp"
#include "support/scoped.hpp"
#include "torvane-prepare/java.hpp"
#include "torvane-prepare/orderings.hpp"

namespace prep = torvane_prepare;
namespace java = torvane_prepare::java;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

void put_script(const fs::path& path, const std::string& body) {
    support::put_file(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
}

// A home whose java prints `java_version` (as OpenJDK words it, on standard
// error) and whose javac prints "javac {javac_version}"; none leaves the tool out.
fs::path fake_home(const fs::path& home, std::optional<std::string> java_version,
                   std::optional<std::string> javac_version) {
    fs::create_directories(home / "bin");
    if (java_version)
        put_script(home / "bin/java", fmt::format("echo 'openjdk version \"{}\" 2023-10-17' >&2", *java_version));
    if (javac_version) put_script(home / "bin/javac", fmt::format("echo 'javac {}'", *javac_version));
    return home;
}

java::Places places_of(std::vector<fs::path> roots) {
    java::Places places;
    places.installed_roots = std::move(roots);
    return places;
}

// Every folder of a home's path counts toward the majors it mentions, the
// temporary folder's random name too: one naming none of `majors`, or none
// when even the temporary root names one.
std::unique_ptr<support::TempDir> folder_naming_none(std::initializer_list<std::int64_t> majors) {
    for (int tries = 0; tries < 50; ++tries) {
        auto dir = std::make_unique<support::TempDir>();
        if (std::ranges::none_of(majors, [&](std::int64_t major) { return prep::mentions_number(dir->path(), major); }))
            return dir;
    }
    return nullptr;
}

TEST(JavaSearch, EveryCandidatesTroubleIsNamedInOrder) {
    support::TempDir dir;
    const fs::path jvm = dir / "jvm";
    fake_home(jvm / "jdk1.8.0_392", "1.8.0_392", "1.8.0_392");
    auto places = places_of({jvm});
    places.java_home = (dir / "no-java").native();
    fs::create_directories(dir / "no-java");
    // Tools that cannot be started are named with where they came from too.
    fs::create_directories(dir / "no-exec/bin");
    for (const char* tool : {"java", "javac"}) support::put_file(dir / "no-exec/bin" / tool, "");

    auto found = java::find(17, {dir / "no-exec"}, places);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().message(),
              fmt::format("Java 17 is needed (javac, e.g. Eclipse Temurin 17). Install it, or set JAVA_HOME to it, "
                          "and try again. Found: JAVA_HOME ({0}/no-java/bin) has no compatible Java tools; Minecraft's "
                          "Java: {0}/no-exec/bin/javac: Permission denied (os error 13); an installed "
                          "JDK: javac 8 ({1}/jdk1.8.0_392/bin/javac).",
                          dir.path().native(), jvm.native()));
    // A runtime needs no javac, so java itself is asked.
    auto runtime = java::find_runtime(17, {}, places);
    ASSERT_FALSE(runtime);
    EXPECT_NE(runtime.error().message().find(fmt::format("an installed JDK: java 8 ({}/jdk1.8.0_392/bin/java)", jvm.native())),
              std::string::npos)
        << runtime.error().message();

    // Nothing at all to try.
    auto none = java::find(17, {}, java::Places{});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(),
              "Java 17 is needed (javac, e.g. Eclipse Temurin 17). Install it, or set JAVA_HOME to it, and try again. "
              "No javac was found.");
}

TEST(JavaSearch, ANewerJavaPassesAndMatchingFoldersComeFirst) {
    const auto dir = folder_naming_none({13, 17, 21, 25, 26});
    ASSERT_TRUE(dir) << "the temporary folder names a major asked";
    const fs::path jvm = *dir / "jvm";
    fake_home(jvm / "jdk-17.0.9+9", "17.0.9", "17.0.9");
    fake_home(jvm / "jdk-21.0.5+11", "21.0.5", "21.0.5");
    fake_home(jvm / "zulu-25-ea", "25-ea", "25-ea");
    const auto places = places_of({jvm});
    struct Case {
        std::int64_t major;
        fs::path home;
    };
    const Case cases[] = {
        {21, jvm / "jdk-21.0.5+11"},  // names 21: before the descending order's zulu-25-ea
        {17, jvm / "jdk-17.0.9+9"},
        {13, jvm / "zulu-25-ea"},     // none names 13: descending order, and 25-ea passes
        {25, jvm / "zulu-25-ea"},
    };
    for (const auto& c : cases) {
        auto found = java::find(c.major, {}, places);
        ASSERT_TRUE(found) << c.major << ": " << found.error().message();
        EXPECT_EQ(found->java, c.home / "bin/java") << c.major;
        EXPECT_EQ(found->javac, c.home / "bin/javac") << c.major;
        EXPECT_EQ(found->home(), c.home) << c.major;
    }
    auto too_new = java::find(26, {}, places);
    ASSERT_FALSE(too_new);
    EXPECT_NE(too_new.error().message().find(fmt::format("an installed JDK: javac 25 ({}/zulu-25-ea/bin/javac)", jvm.native())),
              std::string::npos);
}

// A root named for a major stands for every home in it: its newer Java comes
// before a home named for the major in a root that sorts before it.
TEST(JavaSearch, AParentFolderNamingTheMajorCountsForItsHomes) {
    support::TempDir dir;
    fake_home(dir / "jvm/jdk-21.0.5", "21.0.5", "21.0.5");
    fake_home(dir / "sdk-21/current", "25", "25");
    auto found = java::find(21, {}, places_of({dir / "jvm", dir / "sdk-21"}));
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_EQ(found->home(), dir / "sdk-21/current");
}

TEST(JavaSearch, JavaHomeThenPathThenExtraHomesAndJavacFailsFirst) {
    support::TempDir dir;
    // javac 17 where 21 is wanted fails before java (which would pass) is asked.
    fake_home(dir / "home", "21", "17");
    // A PATH entry whose javac lies in a folder not named bin adds nothing;
    // one that links into a real home's bin gives that home.
    fs::create_directories(dir / "odd");
    put_script(dir / "odd/javac", "echo 'javac 21'");
    fake_home(dir / "linked-jdk", "21", "21");
    fs::create_directories(dir / "path-bin/bin");
    fs::create_symlink(dir / "linked-jdk/bin/javac", dir / "path-bin/bin/javac");
    // Minecraft's Java prints junk, then a failing one.
    fs::create_directories(dir / "mc/bin");
    put_script(dir / "mc/bin/java", "echo 'no words here'");
    put_script(dir / "mc/bin/javac", "echo 'javac'");
    fs::create_directories(dir / "broken/bin");
    put_script(dir / "broken/bin/java", "echo 'bad things' >&2; exit 3");
    put_script(dir / "broken/bin/javac", "echo 'javac 21'");

    java::Places places;
    places.java_home = (dir / "home").native();
    places.path = fmt::format("{}::{}", (dir / "odd").native(), (dir / "path-bin/bin").native());
    auto found = java::find(21, {dir / "mc", dir / "broken"}, places);
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_EQ(found->javac, dir / "linked-jdk/bin/javac");

    places.path.reset();
    auto failed = java::find(21, {dir / "mc", dir / "broken"}, places);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(),
              fmt::format("Java 21 is needed (javac, e.g. Eclipse Temurin 21). Install it, or set JAVA_HOME to it, and "
                          "try again. Found: JAVA_HOME: javac 17 ({0}/home/bin/javac); Minecraft's Java: "
                          "{0}/mc/bin/javac -version printed no version: javac; Minecraft's Java: "
                          "{0}/broken/bin/java -version failed (exit code: 3): bad things.",
                          dir.path().native()));
}

TEST(JavaSearch, AHungProbeIsGivenUpAndTheOptionVariablesNeverReachJava) {
    support::TempDir dir;
    fs::create_directories(dir / "hung/bin");
    put_script(dir / "hung/bin/java", "exec sleep 60");
    // Passes only when none of the user's JVM options nor the token reached it.
    fs::create_directories(dir / "clean/bin");
    put_script(dir / "clean/bin/java",
               "if [ -n \"$JAVA_TOOL_OPTIONS$_JAVA_OPTIONS$JDK_JAVA_OPTIONS$TORVANE_GITHUB_TOKEN\" ]; then exit 9; fi\n"
               "echo 'openjdk version \"17\"'");
    support::ScopedEnv env({{"JAVA_TOOL_OPTIONS", "-Xmx1m"}, {"_JAVA_OPTIONS", "-Xmx1m"}, {"JDK_JAVA_OPTIONS", "-Xmx1m"},
                            {"TORVANE_GITHUB_TOKEN", "secret"}});
    java::Places places;
    places.probe_limit = 1s;
    const auto before = std::chrono::steady_clock::now();
    auto found = java::find_runtime(17, {dir / "hung", dir / "clean"}, places);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_EQ(found->java, dir / "clean/bin/java");
    auto hung_only = java::find_runtime(17, {dir / "hung"}, places);
    ASSERT_FALSE(hung_only);
    EXPECT_NE(hung_only.error().message().find(
                  fmt::format("Minecraft's Java: {}/hung/bin/java -version did not finish in 1 s", dir.path().native())),
              std::string::npos)
        << hung_only.error().message();
}

TEST(JavaSearch, AToolIsAskedAgainOnlyOnceItChanged) {
    support::TempDir dir;
    const fs::path asked = dir / "asked";
    auto asking_home = [&](const fs::path& home, const std::string& version) {
        fs::create_directories(home / "bin");
        put_script(home / "bin/java", fmt::format("echo \"$0\" >> '{}'\necho 'openjdk version \"{}\"' >&2",
                                                  asked.native(), version));
        return home;
    };
    const auto times_asked = [&] { return support::read_file(asked).size(); };
    auto places = places_of({dir / "jvm"});
    places.java_home = asking_home(dir / "old", "1.8.0_392").native();
    const fs::path newer = asking_home(dir / "jvm/jdk-17", "17.0.9");
    places.probe_stamps = dir / "work/java.stamps";
    // The programs were written just now, in the tick the table would be dated.
    const auto trust_the_table = [&] {
        fs::last_write_time(*places.probe_stamps, fs::file_time_type::clock::now() + std::chrono::hours(1));
    };

    auto first = java::find_runtime(17, {}, places);
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->java, newer / "bin/java");
    const auto both = times_asked();
    ASSERT_GT(both, 0u);
    trust_the_table();
    auto again = java::find_runtime(17, {}, places);
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(again->java, first->java);
    // What the too-old one reported still names it when nothing passes.
    auto none = java::find_runtime(21, {}, places);
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().message().find(fmt::format("JAVA_HOME: java 8 ({}/old/bin/java)", dir.path().native())),
              std::string::npos)
        << none.error().message();
    EXPECT_NE(none.error().message().find("an installed JDK: java 17"), std::string::npos) << none.error().message();
    EXPECT_EQ(times_asked(), both) << "nothing was asked again";

    asking_home(newer, "21.0.5");
    auto changed = java::find_runtime(21, {}, places);
    ASSERT_TRUE(changed) << changed.error().message();
    EXPECT_GT(times_asked(), both);
}

TEST(JavaSearch, VersionWords) {
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"1.8.0_392", 8}, {"\"21.0.2\"", 21}, {"25-ea", 25}, {"17", 17}, {"1", 0}, {"1.x", 0},
        {"", 0},          {"abc", 0},         {"99999999999", 0}, {"21+35", 21}, {"\"1.7_80\"", 7},
    };
    for (auto [word, major] : cases) EXPECT_EQ(java::read_major(word), major) << word;
}

TEST(JavaRun, TheLogHoldsBothStreamsAndFailuresAreNamed) {
    support::TempDir dir;
    const fs::path log_path = dir / "run.log";
    platform::FileDescriptor log(::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    fs::create_directories(dir / "home/bin");
    // Records its words and where it ran; stdin is the null device.
    put_script(dir / "home/bin/java", "echo \"$@\"; pwd >&2; read line && echo read; exit ${CODE:-0}");
    java::Jdk jdk{dir / "home/bin/javac", dir / "home/bin/java"};
    ASSERT_TRUE(jdk.run_java({"-cp", "a b", "Main"}, dir.path(), log));
    EXPECT_EQ(support::read_file(log_path),
              fmt::format("-XX:TieredStopAtLevel=1 -XX:+UseSerialGC -cp a b Main\n{}\n", dir.path().native()));

    support::ScopedEnv code({{"CODE", "4"}});
    auto failed = jdk.run_java({}, std::nullopt, log);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "java failed (exit code: 4)");
    auto missing = jdk.run_javac(17, {}, log);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message().starts_with("Cannot start javac: ")) << missing.error().message();

    put_script(dir / "home/bin/javac", "echo \"$@\"; exec sleep 60");
    auto stopped = jdk.run_javac(17, {"A.java"}, log, 300ms);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().message(), "javac took over an hour and was stopped");
    EXPECT_NE(support::read_file(log_path).find(
                  "-J-XX:TieredStopAtLevel=1 -J-XX:+UseSerialGC --release 17 -proc:none A.java\n"),
              std::string::npos);
}

TEST(JavaRuntimes, HomesOfTheOfficialLaunchersRuntimeFolder) {
    support::TempDir dir;
    const fs::path runtime = dir / "runtime";
    fake_home(runtime / "java-runtime-delta/linux/java-runtime-delta", "17", std::nullopt);
    fake_home(runtime / "java-runtime-alpha/linux/java-runtime-alpha/jre.bundle/Contents/Home", "16", std::nullopt);
    fake_home(runtime / "java-runtime-alpha/mac-os/java-runtime-alpha", "16", std::nullopt);
    fs::create_directories(runtime / "jre-legacy/linux/jre-legacy/bin");  // no java
    support::put_file(runtime / "stray.txt", "");
    EXPECT_EQ(java::runtime_java_homes(runtime),
              (std::vector<fs::path>{runtime / "java-runtime-alpha/linux/java-runtime-alpha/jre.bundle/Contents/Home",
                                     runtime / "java-runtime-alpha/mac-os/java-runtime-alpha",
                                     runtime / "java-runtime-delta/linux/java-runtime-delta"}));
    EXPECT_TRUE(java::runtime_java_homes(dir / "missing").empty());
}

}  // namespace
