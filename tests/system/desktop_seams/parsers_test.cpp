/*
 * Feeds fixed text to the parsers behind the process checks, so Windows listings are tested
 * without running any program. parse_tasklist picks launcher ids out of CSV rows, and
 * parse_process_rows turns JSON into name and text pairs. blocking_process then decides from such
 * pairs and the data roots whether a move must wait, comparing names in the form normalised_name
 * gives them.
 */
#include <gtest/gtest.h>

#include "desktop_seams/desktop_seams.hpp"

namespace fs = std::filesystem;
using desktop_seams::ProcessRow;

namespace {

TEST(Tasklist, TakesOtherLaunchersOnceAscending) {
    const std::string_view output =
        "\r\n"
        "\"torvane-launcher.exe\",\"4120\",\"Console\",\"1\",\"88,104 K\"\r\n"
        "\"TORVANE-LAUNCHER.EXE\",\"77\",\"Console\",\"1\",\"10 K\"\r\n"
        "\"torvane-launcher.exe\",\"4120\",\"Console\",\"1\",\"88,104 K\"\r\n"
        "\"torvane-launcher.exe\",\"500\",\"Console\",\"1\",\"1 K\"\r\n"          // the caller
        "\"torvane-launcher-setup.exe\",\"9\",\"Console\",\"1\",\"1 K\"\r\n"
        "  \"torvane-launcher.exe\",\" +12 \",\"Console\",\"1\",\"1 K\"  \r\n"
        "\"torvane-launcher.exe\",\"-3\",\"Console\",\"1\",\"1 K\"\r\n"
        "\"torvane-launcher.exe\",\"4294967296\",\"Console\",\"1\",\"1 K\"\r\n"
        "\"torvane-launcher.exe\",\"12a\"\r\n"
        "INFO: No tasks are running which match the specified criteria.\r\n"
        "\"torvane-launcher.exe\"\r\n"
        "\"torvane-launcher.exe\",\"4294967295\"\xFF\r\n"
        "\"torvane-launcher.exe\",\"31\"";
    // Listing order is 4120, 77, 12, 31, and the result is sorted with the repeated 4120 taken
    // once. Names match in any letter case, " +12 " reads as 12, and the last row counts without a
    // line end. Ids that are negative, too large or not numbers drop their row without failing the
    // rest.
    EXPECT_EQ(desktop_seams::parse_tasklist(output, "torvane-launcher.exe", 500),
              (std::vector<std::uint32_t>{12, 31, 77, 4120}));
    EXPECT_TRUE(desktop_seams::parse_tasklist("", "torvane-launcher.exe", 1).empty());
}

TEST(ProcessRows, ReadsArraysLoneObjectsAndMissingMembers) {
    auto rows = desktop_seams::parse_process_rows(
        R"([{"Name":"javaw.exe","ExecutablePath":"C:\\Java\\javaw.exe","CommandLine":"javaw -jar x"},)"
        R"({"Name":"System Idle Process","ExecutablePath":null,"CommandLine":null},{"Name":7}])");
    ASSERT_TRUE(rows) << rows.error().message();
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].name, "javaw.exe");
    EXPECT_EQ((*rows)[0].text, "C:\\Java\\javaw.exe javaw -jar x");
    // The text is path, space, command line, so two nulls leave just the space.
    EXPECT_EQ((*rows)[1].text, " ");
    // A name that is not text reads as empty instead of failing the list.
    EXPECT_EQ((*rows)[2].name, "");

    // A single process may arrive as a bare object instead of an array, and is read as a list of
    // one.
    auto lone = desktop_seams::parse_process_rows(R"({"Name":"cargo.exe","CommandLine":"cargo build"})");
    ASSERT_TRUE(lone);
    ASSERT_EQ(lone->size(), 1u);
    EXPECT_EQ((*lone)[0].text, " cargo build");

    // Output that is not JSON must be an error, since an empty list would let a move go ahead.
    auto bad = desktop_seams::parse_process_rows("Get-CimInstance : Access denied");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message().rfind("Could not read running processes: ", 0), 0u);
    EXPECT_EQ(bad.error().message(), "Could not read running processes: expected value at line 1 column 1");
}

TEST(MoveRule, BlocksByNameAndByRootMention) {
    // Windows and POSIX roots are mixed on purpose: matching works on text, ignoring letter case
    // and the direction of slashes.
    const std::vector<fs::path> roots = {"C:\\Users\\Ann\\AppData\\Roaming\\Torvane", "/data/Game Root",
                                         "/data/builds"};
    struct Case { std::vector<ProcessRow> rows; std::optional<std::string> blocker; };
    // The client, server and prepare programs block wherever they run. Java and cargo block only
    // when their text mentions a root, and bash passes even then. With several blockers the first
    // row wins.
    const Case cases[] = {
        {{{"Torvane-Client.EXE", "D:\\elsewhere\\torvane-client.exe "}}, "torvane-client"},
        {{{"torvane-server", "/opt/server "}}, "torvane-server"},
        {{{"javaw.exe", "c:/users/ann/appdata/roaming/TORVANE/x/javaw.exe -jar"}}, "javaw"},
        {{{"java", "/usr/bin/java -cp /DATA/game root/lib"}}, "java"},
        {{{"javaw.exe", "D:\\Other\\javaw.exe -jar server.jar"}}, std::nullopt},
        {{{"java", "/usr/bin/java -jar other.jar"}}, std::nullopt},
        {{{"cargo", "/usr/bin/cargo build --manifest-path /data/builds/x/Cargo.toml"}}, "cargo"},
        {{{"rustc", "/usr/bin/rustc"}, {"torvane-mixins", "/data/builds/m"}}, "torvane-mixins"},
        {{{"bash", "/bin/bash /data/builds/run.sh"}}, std::nullopt},
        {{{"java", "/data/builds/j"}, {"torvane-prepare", "/x"}}, "java"},  // first in listing order
        {{{"C:\\Games\\torvane-prepare.exe", ""}}, "torvane-prepare"},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop_seams::blocking_process(c.rows, roots), c.blocker) << c.rows[0].text;

    // An empty root lies in every text.
    const std::vector<fs::path> empty_root = {""};
    EXPECT_EQ(desktop_seams::blocking_process({{"java", "/anything"}}, empty_root), "java");
    EXPECT_EQ(desktop_seams::blocking_message("javaw"),
              "Close games, servers and native builds before moving data (javaw is running).");
}

TEST(MoveRule, NormalisesNames) {
    struct Case { const char* name; const char* want; };
    // Keeps what follows the last slash of either kind, lowers the case and drops one ".exe" only,
    // so cargo.exe.exe becomes cargo.exe.
    const Case cases[] = {
        {"Torvane-Client.EXE", "torvane-client"}, {"C:\\x\\JAVAW.exe", "javaw"}, {"/usr/bin/java", "java"},
        {"cargo.exe.exe", "cargo.exe"}, {"", ""}, {"rustc.Exe", "rustc"},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop_seams::normalised_name(c.name), c.want) << c.name;
}

}  // namespace
