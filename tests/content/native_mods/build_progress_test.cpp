// The texts of a native build's progress steps and cargo's progress output read into counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "native_mods/build_progress.hpp"

namespace {

using native_mods::BuildPlan;
using native_mods::BuildProgress;
using native_mods::CargoProgressEvent;
using shared_enums::Profile;

TEST(BuildProgressTexts, EachStepReadsAsThePlayerSeesIt) {
    // A source id is cut to seven characters, and a shorter one such as "v1" is shown whole.
    // Reasons for a rebuild are joined with "; ", and an empty list leaves nothing after the
    // colon. Without a known total the "of 230" part is dropped. Durations switch form at 60
    // seconds: 125 s is 2 min 5 s.
    const std::vector<std::pair<BuildProgress, std::string>> cases = {
        {{BuildProgress::DownloadingRust{0.5f}}, "Downloading Rust 1.99.1 (once): 50%"},
        {{BuildProgress::DownloadingRust{0.0f}}, "Downloading Rust 1.99.1 (once): 0%"},
        {{BuildProgress::DownloadingRust{1.0f}}, "Downloading Rust 1.99.1 (once): 100%"},
        {{BuildProgress::DownloadingSource{"0123456789abcdef0123456789abcdef01234567"}},
         "Downloading Torvane's source at 0123456"},
        {{BuildProgress::DownloadingSource{"v1"}}, "Downloading Torvane's source at v1"},
        {{BuildProgress::Planned{{BuildPlan::Incremental{{"a changed", "b added"}}}, Profile::Dev}},
         "Incremental rebuild: a changed; b added (dev)"},
        {{BuildProgress::Planned{{BuildPlan::Incremental{}}, Profile::Release}}, "Incremental rebuild:  (release)"},
        {{BuildProgress::Compiling{std::nullopt, 1, "serde", Profile::Performance}},
         "Compiling the game (performance): 1 crates, now serde"},
        {{BuildProgress::Compiling{230, 41, "serde", Profile::Performance}},
         "Compiling the game (performance): 41 of 230 crates, now serde"},
        {{BuildProgress::Built{{BuildPlan::FirstBuild{}}, 59, Profile::Release}}, "Built in 59 s (release, first build)"},
        {{BuildProgress::Built{{BuildPlan::UpToDate{}}, 60, Profile::Dev}}, "Built in 1 min 0 s (dev, up to date)"},
        {{BuildProgress::Built{{BuildPlan::Incremental{}}, 125, Profile::Dev}}, "Built in 2 min 5 s (dev, incremental)"},
        {{BuildProgress::RunningPostBuild{"foo"}}, "Running foo's post-build step"},
        {{BuildProgress::BuildingMixinsTool{}}, "Building torvane-mixins (once)"},
    };
    for (const auto& [step, text] : cases) EXPECT_EQ(step.text(), text);
    // Minutes do not roll over into hours: 3725 s is 62 * 60 + 5, so [62:05]. Two digits are the
    // least shown, and 6000 s needs three.
    EXPECT_EQ(native_mods::elapsed_prefix(std::chrono::seconds(7)), "[00:07] ");
    EXPECT_EQ(native_mods::elapsed_prefix(std::chrono::seconds(3725)), "[62:05] ");
    EXPECT_EQ(native_mods::elapsed_prefix(std::chrono::seconds(6000)), "[100:00] ");
}

// The command line's printer has no filter: every step, a download chunk or a
// redraw of cargo's bar that repeats the line above included, is a line.
TEST(BuildProgressPrinter, EveryStepGetsItsLine) {
    // A temporary file stands in for the terminal. It is removed when it is closed, so the test
    // leaves nothing on disk.
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    const auto print = native_mods::print_build_progress(std::chrono::steady_clock::now(), out);
    using Rust = BuildProgress::DownloadingRust;
    // Only the crate's name varies, so two calls with the same name give two steps with exactly
    // the same text.
    const auto compiling = [](std::string name) {
        return BuildProgress{BuildProgress::Compiling{230, 41, std::move(name), Profile::Performance}};
    };
    // The fractions are picked around whole percents: 0.004 still reads 0% and 0.011 reads 1%. The
    // first two downloads thus differ in value but not in text, and the doubled 1.0 differs in
    // neither.
    for (const BuildProgress& step :
         {BuildProgress{BuildProgress::ApplyingMixins{}}, BuildProgress{Rust{0.0f}}, BuildProgress{Rust{0.004f}},
          BuildProgress{Rust{0.011f}}, BuildProgress{Rust{1.0f}}, BuildProgress{Rust{1.0f}}, compiling("serde"),
          compiling("serde"), compiling("libc"), BuildProgress{BuildProgress::RunningPostBuild{"fancy"}},
          BuildProgress{BuildProgress::RunningPostBuild{"fancy"}}})
        print(step);
    // A stream that was just written must be repositioned before it is read. This also moves back
    // to the start, where the first line is.
    std::rewind(out);
    std::string printed;
    // The character is held in an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(out)) != EOF;) printed += static_cast<char>(c);
    std::fclose(out);
    // The times depend on how fast the test runs, so they are cut out before comparing. The first
    // group catches the line break before a prefix, and "$1" puts it back, so the lines stay
    // apart.
    static const std::regex prefix(R"((^|\n)\[\d\d:\d\d\] )");
    EXPECT_EQ(std::regex_replace(printed, prefix, "$1"),
              "Applying the mixins\n"
              "Downloading Rust 1.99.1 (once): 0%\n"
              "Downloading Rust 1.99.1 (once): 0%\n"
              "Downloading Rust 1.99.1 (once): 1%\n"
              "Downloading Rust 1.99.1 (once): 100%\n"
              "Downloading Rust 1.99.1 (once): 100%\n"
              "Compiling the game (performance): 41 of 230 crates, now serde\n"
              "Compiling the game (performance): 41 of 230 crates, now serde\n"
              "Compiling the game (performance): 41 of 230 crates, now libc\n"
              "Running fancy's post-build step\n"
              "Running fancy's post-build step\n")
        << printed;
}

// The reader takes raw output: colour codes are ignored, and a carriage return, with which the bar
// is redrawn, ends a piece just as a line break would. A status line gives the crate's name
// without its version, the bar gives the two counts.
TEST(CargoProgress, StatusLinesAndTheBarGiveCratesAndCounts) {
    auto events = native_mods::read_cargo_progress(
        "\x1b[32m   Compiling\x1b[0m serde v1.0.1\r    Building [==>  ] 41/230: serde, libc");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<CargoProgressEvent::CrateStarted>(events[0].value).name, "serde");
    const auto& counts = std::get<CargoProgressEvent::Counts>(events[1].value);
    EXPECT_EQ(counts.done, 41u);
    EXPECT_EQ(counts.total, 230u);
    // A plus sign and spaces around the slash are accepted. A bar without a crate list after it
    // still gives its counts.
    EXPECT_EQ(std::get<CargoProgressEvent::Counts>(native_mods::read_cargo_progress("Building [=] +3 / 9").front().value).done,
              3u);
    // Text that does not fit gives no event instead of a wrong count. 18446744073709551616 is 2 to
    // the power of 64, one more than 64 unsigned bits hold. The others have a negative count, no
    // slash, no digits, no crate name, or a status other than Compiling.
    for (const char* nothing : {"Building [==>  ] -1/2: x", "Building [==>  ] 18446744073709551616/2: x",
                                "Building [=] 41 of 230", "Building [=] +/2", "Compiling", "  Fresh serde v1"})
        EXPECT_TRUE(native_mods::read_cargo_progress(nothing).empty()) << nothing;
}

}  // namespace
