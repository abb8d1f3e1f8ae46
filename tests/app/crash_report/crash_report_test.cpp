/*
 * Checks the crash report from its plain text functions up to the installed fault hook. The
 * fixture puts in a recording hook first and each test then calls install, so a fault both writes
 * launcher-crash.txt below the root and reaches the recorder. Root, message display and clock come
 * in through the options, which keeps the text predictable and lets a test move the root later.
 * The last test faults in a child process and reads the report from the parent.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <unistd.h>

#include "crash_report/crash_report.hpp"
#include "platform/files.hpp"
#include "platform/threads.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

const char* const windows_advice =
    "This version of Windows is too old for the launcher's window: it needs Windows 10 version 1803 or later "
    "(DXGI 1.6). Update Windows in Settings > Update & Security, then open the launcher again.";
const char* const driver_advice =
    "The graphics driver couldn't start Direct3D 11 for the launcher's window. Update the graphics driver (from "
    "Intel, NVIDIA or AMD's site, not only Windows Update), then open the launcher again.";

const char* const opengl_advice =
    "The graphics driver couldn't start OpenGL for the launcher's window, even with the software renderer. Update "
    "the graphics driver (Mesa, or your card maker's driver), then open the launcher again.";

// The first text holds both DXGI and Direct3D and gets the Windows advice, so the DXGI marker has
// to be tried before the driver ones. A text without a marker gives an empty string, which the
// report takes as no advice.
TEST(Advice, FirstMatchingMarkerWinsCaseSensitively) {
    struct Case { const char* text; const char* advice; };
    const Case cases[] = {
        {"Creating DXGI factory failed; Direct3D too", windows_advice},
        {"no DirectX device", driver_advice},
        {"Direct3D 11 device lost", driver_advice},
        {"direct3d in lower case", ""},
        {"index out of range", ""},
        {"window: Failed to create OpenGL context", opengl_advice},
        {"window: GLX: no matching visual", opengl_advice},
        {"window: opengl in lower case", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(crash_report::advice_for(c.text), c.advice) << c.text;
}

// Empty advice drops the whole "What to do" paragraph with its blank line, so the fault text is
// followed directly by the backtrace.
TEST(ReportText, HasTheExactLayoutWithAndWithoutAdvice) {
    const crash_report::Build build{"1.4.4", "linux", "x86_64", "https://host/new?template=crash.yml", "host/repo"};
    EXPECT_EQ(crash_report::report_text(build, "2026-01-02 03:04:05", "panicked at a.cpp:1:2:\nboom", "", {"f1", "f2"}),
              "Torvane Offline Launcher 1.4.4 crashed\nTime: 2026-01-02 03:04:05\nSystem: linux x86_64\n\n"
              "panicked at a.cpp:1:2:\nboom\n\nBacktrace:\nf1\nf2\n\n"
              "Please attach this file to an issue: https://host/new?template=crash.yml\n");
    EXPECT_EQ(crash_report::report_text(build, "T", "F", "Do this.", {"f"}),
              "Torvane Offline Launcher 1.4.4 crashed\nTime: T\nSystem: linux x86_64\n\nF\n\n"
              "What to do: Do this.\n\nBacktrace:\nf\n\n"
              "Please attach this file to an issue: https://host/new?template=crash.yml\n");
    EXPECT_EQ(crash_report::message_text("", "/r/launcher-crash.txt", "host/repo"),
              "Lumeric Launcher crashed.\n\nThe report is in:\n/r/launcher-crash.txt\n\n"
              "Please attach it to an issue on host/repo.");
    EXPECT_EQ(crash_report::message_text("Advice.", "/r/x", "host/repo"),
              "Lumeric Launcher crashed.\n\nAdvice.\n\nThe report is in:\n/r/x\n\nPlease attach it to an issue on host/repo.");
}

class Hook : public ::testing::Test {
protected:
    void SetUp() override {
        // Neither folder exists yet, so the report can only appear if the hook creates the missing
        // parents.
        root = temp / "not" / "yet";
        // Must run before install, which has to find this recorder as the hook to pass faults on
        // to. The hook it replaces is returned and kept for TearDown.
        saved = platform::set_fault_hook([this](const platform::Fault& f) {
            std::lock_guard lock(passed_mutex);
            passed_on.push_back(f.message);
        });
    }
    // The recorder and the installed options hold a pointer to this fixture, so the old hook must
    // be back before the fixture is destroyed.
    void TearDown() override {
        platform::set_fault_hook(saved);
    }
    // The root is read through the fixture at each call and not copied, so changing it after
    // install takes effect at the next fault.
    crash_report::Options options() {
        return {[this] { return root; },
                [this](std::string_view caption, std::string_view text) { shown.emplace_back(caption, text); },
                [] { return std::string("2026-12-21 10:00:00"); }};
    }
    support::TempDir temp;
    fs::path root;
    platform::FaultHook saved;
    std::mutex passed_mutex;  // faults arrive from several threads at once
    std::vector<std::string> passed_on;
    std::vector<std::pair<std::string, std::string>> shown;
};

TEST_F(Hook, AFaultingThreadWritesTheReportAndPassesTheFaultOn) {
    crash_report::install(options());
    // The fault has to stay on the line right after this one: the report is compared with this
    // number plus one.
    const auto line = std::source_location::current().line() + 1;
    platform::start_thread("worker", [] { platform::fault("Direct3D device lost"); }).join();

    auto text = platform::read_text(root / "launcher-crash.txt");
    ASSERT_TRUE(text) << text.error().message();
    // Only the parts that differ by machine or build are loose: the processor, the path before the
    // file name, the column, the frames and the link's middle.
    const std::regex layout(
        "Torvane Offline Launcher 1\\.4\\.4 crashed\n"
        "Time: 2026-12-21 10:00:00\n"
        "System: linux (x86_64|aarch64)\n"
        "\n"
        "panicked at [^\n]*crash_report_test\\.cpp:" + std::to_string(line) + ":[0-9]+:\n"
        "Direct3D device lost\n"
        "\n"
        "What to do: The graphics driver couldn't start Direct3D 11[^\n]*\n"
        "\n"
        "Backtrace:\n"
        "([^\n]+\n)+"
        "\n"
        "Please attach this file to an issue: https://[^\n]*template=crash\\.yml\n");
    // regex_match has to cover the whole text, so extra lines before or after the layout fail too.
    EXPECT_TRUE(std::regex_match(*text, layout)) << *text;
    EXPECT_EQ(passed_on, std::vector<std::string>{"Direct3D device lost"});
    EXPECT_TRUE(shown.empty());  // background threads never show the message
}

// run_guarded turns the fault into a false result, so the test goes on and can look at what was
// shown.
TEST_F(Hook, TheMainThreadShowsTheMessageOnlyWhenTheReportWasWritten) {
    crash_report::install(options());
    EXPECT_FALSE(platform::run_guarded("main", [] { platform::fault("boom"); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Lumeric Launcher");
    EXPECT_EQ(shown[0].second, crash_report::message_text("", root / "launcher-crash.txt", crash_report::this_build().tracker));

    // A root below a plain file cannot be created, whoever runs the test.
    platform::write_atomically(root / "plain", "x").value();
    // "plain" is a file, so no folder can be made below it and the report can't be written. No new
    // install is needed, as the hook asks for the root again.
    root = root / "plain" / "data";
    shown.clear();
    EXPECT_FALSE(platform::run_guarded("main", [] { platform::fault("again"); }));
    EXPECT_TRUE(shown.empty());
    // The second fault is still passed on although its report failed; only the message, which
    // would point to a file that isn't there, is left out.
    EXPECT_EQ(passed_on, (std::vector<std::string>{"boom", "again"}));
}

TEST_F(Hook, ThreadsFaultingTogetherLeaveOneWholeReport) {
    crash_report::install(options());
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.push_back(platform::start_thread("worker", [i] { platform::fault("fault " + std::to_string(i)); }));
    // All threads must have ended before the file and the list are read; from here on no lock is
    // needed.
    for (auto& t : threads) t.join();
    auto text = *platform::read_text(root / "launcher-crash.txt");
    // rfind with position 0 looks only at the start, so this is a starts-with test.
    EXPECT_EQ(text.rfind("Torvane Offline Launcher", 0), 0u);
    size_t reports = 0;
    // Only the title line ends in "crashed", as the messages are "fault 0" to "fault 7", so the
    // count is the number of reports in the file.
    for (size_t at = text.find("crashed\n"); at != std::string::npos; at = text.find("crashed\n", at + 1)) ++reports;
    EXPECT_EQ(reports, 1u) << text;
    EXPECT_EQ(passed_on.size(), 8u);
    size_t leftovers = 0;
    // A write that was cut short or lost a race would leave its temporary file here.
    for (const auto& entry : fs::directory_iterator(root)) leftovers += entry.path().extension() == ".tmp";
    EXPECT_EQ(leftovers, 0u);
}

}  // namespace

namespace {

// The block runs in a child process, so the hook is installed there and not in the test's own
// process. The child dies without running destructors, which leaves the folder and its report for
// the parent to read.
TEST(HookDeathTest, AnExceptionEscapingOutsideTheWrapperIsReportedToo) {
    support::TempDir temp;
    const auto root = temp.path();
    EXPECT_DEATH(
        {
            crash_report::install({[root] { return root; }, {}, {}});
            std::thread([] { throw std::runtime_error("escaped"); }).join();
        },
        "escaped");
    auto text = platform::read_text(root / "launcher-crash.txt");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("panicked at "), std::string::npos);
    // The backtrace follows the message directly, so this text got no advice.
    EXPECT_NE(text->find(":\nescaped\n\nBacktrace:\n"), std::string::npos) << *text;
    fs::remove_all(root);
}

}  // namespace
