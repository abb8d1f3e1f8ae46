/*
 * Checks how the default browser's registered name, start command or desktop entry becomes a
 * program and a private-window switch, and how a link is then opened with them. The first tests
 * feed tables of strings to the parsing steps. The fixture then joins those steps: entry() writes
 * desktop files under a temporary folder, and source() gives find_private_browser an id and the
 * folders to search. The last test runs a small shell script in the browser's place and compares
 * the arguments and environment it received.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "private_window/private_window.hpp"
#include "support/scoped.hpp"
#include "platform/files.hpp"

namespace fs = std::filesystem;
using private_window::BrowserKind;

namespace {

// A name matches on a part of it, whatever the letter case: "MSEdgeHTM" and "EdgeChrome" both give
// Edge. A name with no known part gives no kind at all rather than a default one.
TEST(BrowserKind, FirstNamedBrowserInTheFixedOrder) {
    struct Case { std::string_view name; std::optional<BrowserKind> kind; std::string_view flag; };
    const Case cases[] = {
        {"MSEdgeHTM", BrowserKind::Edge, "--inprivate"},
        {"ChromeHTML", BrowserKind::Chrome, "--incognito"},
        {"FirefoxURL-308046B0AF4A39CB", BrowserKind::Firefox, "--private-window"},
        {"firefox-esr.desktop", BrowserKind::Firefox, "--private-window"},
        {"chromium.desktop", BrowserKind::Chromium, "--incognito"},
        {"brave-browser.desktop", BrowserKind::Brave, "--incognito"},
        {"OperaStable", BrowserKind::Opera, "--private"},
        {"vivaldi-stable.desktop", BrowserKind::Vivaldi, "--incognito"},
        {"EdgeChrome", BrowserKind::Edge, "--inprivate"},  // "edge" is looked for before "chrome"
        {"IE.HTTP", std::nullopt, ""},
        {"org.gnome.Epiphany.desktop", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(private_window::browser_kind(c.name), c.kind) << c.name;
        // private_switch takes a kind, so for unknown browsers the empty flag in the table is
        // never compared.
        if (c.kind) {
            EXPECT_EQ(private_window::private_switch(*c.kind), c.flag) << c.name;
        }
    }
}

// A quoted command yields what stands between the quotes, or everything up to the end when the
// closing quote is missing. An unquoted one is cut after the first ".exe" in any letter case, with
// leading spaces dropped. Empty quotes, or no ".exe" at all, give no program.
TEST(CommandProgram, QuotedOrUpToTheFirstExe) {
    struct Case { std::string_view command; std::optional<std::string> program; };
    const Case cases[] = {
        {R"("C:\Program Files\Google\Chrome\chrome.exe" --single-argument %1)", R"(C:\Program Files\Google\Chrome\chrome.exe)"},
        {R"(  C:\Apps\Browser.EXE -osint -url "%1")", R"(C:\Apps\Browser.EXE)"},
        {R"("C:\unterminated)", R"(C:\unterminated)"},
        {R"("" --x)", std::nullopt},
        {"browser --url", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(private_window::command_program(c.command), c.program) << c.command;
}

TEST(ExecProgram, FirstArgumentOfTheExecLine) {
    EXPECT_EQ(private_window::exec_program("/usr/lib/firefox-esr/firefox-esr %u"), "/usr/lib/firefox-esr/firefox-esr");
    EXPECT_EQ(private_window::exec_program(R"("/opt/my browser/brave" --x %U)"), "/opt/my browser/brave");
    // Four backslashes in the file come out as one, since the value is unescaped twice: once as a
    // desktop entry string (four to two) and once as a quoted argument (two to one).
    EXPECT_EQ(private_window::exec_program(R"("/opt/a\\\\b" %U)"), "/opt/a\\b");
    // A field code such as %u stands for the link, so a line holding nothing else names no
    // program.
    EXPECT_EQ(private_window::exec_program("%u"), std::nullopt);
    // Unlike command_program, an open quote is an error here and not read up to the end.
    EXPECT_EQ(private_window::exec_program(R"("/unterminated)"), std::nullopt);
}

class FakeBrowsers : public ::testing::Test {
protected:
    void entry(const std::string& id, const std::string& text) {
        fs::create_directories(dir / "apps");
        ASSERT_TRUE(platform::write_atomically(dir / "apps" / id, text));
    }
    // The id is captured by value because the lambda is called after this parameter is gone. The
    // first folder does not exist, so each successful lookup also shows that the search goes on to
    // the next one.
    private_window::BrowserSource source(std::optional<std::string> id) {
        return {[id] { return id; }, {dir / "missing", dir / "apps"}};
    }
    support::TempDir dir;
};

TEST_F(FakeBrowsers, TheDefaultBrowsersEntryGivesProgramAndKind) {
    // The Exec under the action group comes first in the file and must be passed over; only the
    // one in [Desktop Entry] counts, and spaces around "=" are allowed.
    entry("firefox-esr.desktop", "[Desktop Action new]\nExec=/wrong\n[Desktop Entry]\nName=Firefox\nExec = /usr/bin/firefox-esr %u\n");
    entry("org.gnome.Epiphany.desktop", "[Desktop Entry]\nExec=epiphany %U\n");
    entry("chromium.desktop", "[Desktop Entry]\nName=No Exec\n");
    EXPECT_EQ(private_window::find_private_browser(source("firefox-esr.desktop\n")),
              std::nullopt);  // the caller trims; an id with a line break is no file name
    EXPECT_EQ(private_window::find_private_browser(source("firefox-esr.desktop")),
              (private_window::PrivateBrowser{"/usr/bin/firefox-esr", BrowserKind::Firefox}));
    // The entry is found and has a program, but without a known kind there is no private switch to
    // pass, so the result is empty.
    EXPECT_EQ(private_window::find_private_browser(source("org.gnome.Epiphany.desktop")), std::nullopt);
    EXPECT_EQ(private_window::find_private_browser(source("chromium.desktop")), std::nullopt);
    // Seen from the apps folder this path leads to an entry that exists, so the empty result comes
    // from refusing an id with a path in it.
    EXPECT_EQ(private_window::find_private_browser(source("../apps/firefox-esr.desktop")), std::nullopt);
    EXPECT_EQ(private_window::find_private_browser(source(std::nullopt)), std::nullopt);
}

TEST_F(FakeBrowsers, OpeningChecksTheLinkFirstThenStartsTheBrowserWithTwoArguments) {
    // The program does not exist. A refused link must therefore report the link and not the
    // missing file, which fixes the order of the two checks.
    const private_window::PrivateBrowser none_such{dir / "no-browser", BrowserKind::Firefox};
    for (std::string_view url : {"http://example.com", "HTTPS://example.com", "ftp://x"}) {
        auto refused = private_window::open_private_window_with(none_such, url);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), "not an https link");
    }
    EXPECT_EQ(private_window::open_private_window_with(std::nullopt, "https://x").error().message(), "no browser");
    auto missing = private_window::open_private_window_with(none_such, "https://x");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "No such file or directory (os error 2)");

    // A stand-in browser that records its arguments, one per line, and whether
    // the launcher's secrets reached it.
    support::ScopedEnv env({{"TORVANE_GITHUB_TOKEN", "secret"}});
    const fs::path browser = dir / "browser";
    // The script writes to a temporary name and renames it, so the polling loop below cannot read
    // a half-written file. "${VAR-no token}" falls back only when the variable is unset; one
    // passed on as empty would give an empty line and fail.
    ASSERT_TRUE(platform::write_atomically(
        browser, "#!/bin/sh\nprintf '%s\\n' \"$@\" \"${TORVANE_GITHUB_TOKEN-no token}\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n"));
    fs::permissions(browser, fs::perms::owner_all);
    // "&" and "$(id)" mean something to a shell, so they arrive unchanged only if the link is
    // passed as one plain argument.
    const std::string url = "https://login.live.com/?a=1&b=$(id)";
    ASSERT_TRUE(private_window::open_private_window_with(private_window::PrivateBrowser{browser, BrowserKind::Edge}, url));
    const fs::path args = dir / "browser.args";
    // The script may still be running when the call returns, so wait up to 500 times 10 ms, about
    // five seconds.
    for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto recorded = platform::read_bytes(args);
    ASSERT_TRUE(recorded) << recorded.error().message();
    EXPECT_EQ(*recorded, "--inprivate\n" + url + "\nno token\n");
}


}  // namespace
