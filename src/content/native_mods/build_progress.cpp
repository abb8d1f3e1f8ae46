/*
 * Turns the steps of a native build into translated texts and reads cargo's progress output into
 * events. Each text comes from visiting a variant with one lambda per alternative, and the texts
 * for plans, profiles and durations are reused inside the step texts. The command line printer
 * puts the elapsed time before a step's text and writes the line out. Reading cargo's output is
 * separate from this: it keeps no state between calls and returns the crates started and the
 * counts found in the chunk it was given.
 */
#include "native_mods/build_progress.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/text.hpp"

#include "i18n/i18n.hpp"
#include "native_mods/step_runner.hpp"
#include "native_mods/toolchain.hpp"

namespace native_mods {
namespace {

// Reads a text that must be a number as a whole. Blanks around it and one leading plus are dropped
// first, because from_chars accepts neither. " +12 " gives 12, while "12a", an empty text or a
// number too large for 64 bits gives nothing.
std::optional<std::uint64_t> count(std::string_view text) {
    text = base::trim_ascii(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Joins several lambdas into one visitor for std::visit. No lambda here takes a generic argument,
// so a variant alternative added without its own lambda fails to compile instead of going unshown.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

std::string_view profile_name(shared_enums::Profile profile) {
    switch (profile) {
        case shared_enums::Profile::Performance: return "performance";
        case shared_enums::Profile::Dev: return "dev";
        case shared_enums::Profile::Release: return "release";
    }
    // Reached by a value outside the cases above, which then reads as performance.
    return "performance";
}

std::string BuildPlan::text() const {
    return std::visit(Overloaded{
                          [](const UpToDate&) { return std::string(i18n::translate("Up to date (no build needed)")); },
                          [](const Incremental& plan) {
                              std::string changes;
                              // The separator goes before every change but the first, so two
                              // changes read "a; b" and a single one stands alone.
                              for (std::size_t i = 0; i < plan.changes.size(); ++i)
                                  changes += (i ? "; " : "") + plan.changes[i];
                              return i18n::translate_with("Incremental rebuild: {changes}", {{"changes", changes}});
                          },
                          [](const FirstBuild&) {
                              return std::string(i18n::translate("First build: the whole game (several minutes)"));
                          },
                      },
                      value);
}

std::string BuildPlan::word() const {
    return std::visit(Overloaded{
                          [](const UpToDate&) { return std::string(i18n::translate("up to date")); },
                          [](const Incremental&) { return std::string(i18n::translate("incremental")); },
                          [](const FirstBuild&) { return std::string(i18n::translate("first build")); },
                      },
                      value);
}

std::string build_duration(std::uint64_t seconds) {
    if (seconds < 60) return fmt::format("{} s", seconds);
    return fmt::format("{} min {} s", seconds / 60, seconds % 60);
}

std::string BuildProgress::text() const {
    using std::string;
    return std::visit(
        Overloaded{
            [](const DownloadingRust& step) {
                // Rounded to the nearest whole percent: 0.256 reads as 26. The value is not
                // clamped, so the sender has to keep it between 0 and 1.
                const auto percent = std::lround(static_cast<double>(step.done) * 100.0);
                return i18n::translate_with("Downloading Rust {version} (once): {done}%",
                                            {{"version", pinned_rust_version}, {"done", fmt::format("{}", percent)}});
            },
            [](const BuildingMixinsTool&) { return string(i18n::translate("Building torvane-mixins (once)")); },
            [](const DownloadingSource& step) {
                // A revision shorter than seven characters is shown whole.
                const auto shown = std::string_view(step.revision).substr(0, 7);
                return i18n::translate_with("Downloading Torvane's source at {revision}", {{"revision", shown}});
            },
            [](const ApplyingMixins&) { return string(i18n::translate("Applying the mixins")); },
            [](const ReusingPatchedSource&) { return string(i18n::translate("Reusing patched game source")); },
            [](const Planned& step) { return fmt::format("{} ({})", step.plan.text(), profile_name(step.profile)); },
            [](const Compiling& step) {
                const auto done = fmt::format("{}", step.done);
                // Tests whether a total is known, not its size: a total of 0 still takes the "of"
                // text.
                if (step.total)
                    return i18n::translate_with("Compiling the game ({profile}): {done} of {total} crates, now {name}",
                                                {{"profile", profile_name(step.profile)},
                                                 {"done", done},
                                                 {"total", fmt::format("{}", *step.total)},
                                                 {"name", step.name}});
                return i18n::translate_with("Compiling the game ({profile}): {done} crates, now {name}",
                                            {{"profile", profile_name(step.profile)}, {"done", done}, {"name", step.name}});
            },
            [](const CheckingCrates&) {
                return string(i18n::translate("Checking the mods' crates against Torvane's Cargo.lock"));
            },
            [](const BuildingPostBuild& step) {
                return i18n::translate_with("Building {name}'s post-build step", {{"name", step.name}});
            },
            [](const RunningPostBuild& step) {
                return i18n::translate_with("Running {name}'s post-build step", {{"name", step.name}});
            },
            [](const Installing&) { return string(i18n::translate("Installing the build")); },
            [](const LeftOut& left) { return left.message(); },
            [](const Built& step) {
                const auto duration = build_duration(step.seconds);
                const auto word = step.plan.word();
                return i18n::translate_with("Built in {duration} ({profile}, {plan})",
                                            {{"duration", duration}, {"profile", profile_name(step.profile)}, {"plan", word}});
            },
        },
        value);
}

std::string elapsed_prefix(std::chrono::seconds elapsed) {
    // A negative time counts as zero. Minutes are not carried into hours, so 3725 seconds give 62
    // and 5.
    const auto total = std::max<std::int64_t>(elapsed.count(), 0);
    return fmt::format("[{:02}:{:02}] ", total / 60, total % 60);
}

// The returned sink holds a copy of the start time and the bare stream pointer, so `out` must stay
// open for as long as the sink may be called. Time is measured at each call, so a line shows when
// its step was reported.
ProgressSink print_build_progress(std::chrono::steady_clock::time_point started, std::FILE* out) {
    return [started, out](const BuildProgress& step) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
        std::fputs(fmt::format("{}{}\n", elapsed_prefix(elapsed), step.text()).c_str(), out);
        // Flushed per line, since a stream that goes to a pipe or a file would otherwise hold
        // lines back until its buffer fills.
        std::fflush(out);
    };
}

// Splits the chunk at carriage returns, with which a progress bar is redrawn, and takes at most
// one event from each piece, in order. A status cut in two by the end of a chunk is not joined
// with the next one.
std::vector<CargoProgressEvent> read_cargo_progress(std::string_view chunk) {
    std::vector<CargoProgressEvent> events;
    // Escapes go first, because the tests below need the status word at the very start of a piece.
    // The views below point into this string, so names are copied into the events before it goes.
    const auto text = strip_terminal_escapes(chunk);
    std::string_view rest = text;
    while (true) {
        const auto cr = rest.find('\r');
        const auto piece = base::trim_ascii(rest.substr(0, cr));
        // Both openings tested below are ten characters long, so a shorter piece can match
        // neither.
        if (piece.size() >= 10) {
            if (piece.starts_with("Compiling ")) {
                auto name = base::trim_ascii(piece.substr(10));
                // Keeps the crate's name without its version: "Compiling serde v1.0.0" gives
                // "serde".
                const auto blank = name.find_first_of(" \t");
                if (blank != std::string_view::npos) name = name.substr(0, blank);
                if (name.empty()) name = piece.substr(10);
                events.push_back({CargoProgressEvent::CrateStarted{std::string(name)}});
            } else if (piece.starts_with("Building [")) {
                // Example: "Building [==>  ] 12/340: serde" leaves "12/340: serde" after the bar,
                // then "12/340" before the colon, which gives 12 done of 340. Without a colon the
                // whole remainder is taken as the counts.
                const auto bar_end = piece.find("] ");
                if (bar_end != std::string_view::npos) {
                    auto counts = piece.substr(bar_end + 2);
                    counts = counts.substr(0, counts.find(':'));
                    const auto slash = counts.find('/');
                    if (slash != std::string_view::npos) {
                        auto done = count(counts.substr(0, slash));
                        auto total = count(counts.substr(slash + 1));
                        // One unreadable number drops the pair, so a count is never reported with
                        // a made-up total.
                        if (done && total) events.push_back({CargoProgressEvent::Counts{*done, *total}});
                    }
                }
            }
        }
        // The last piece has no carriage return after it and was handled above, so the loop ends
        // here, also for an empty chunk.
        if (cr == std::string_view::npos) break;
        rest.remove_prefix(cr + 1);
    }
    return events;
}

}  // namespace native_mods
