// A native build's progress steps and their texts, cargo's progress output
// read into crate counts, and the command line's "[mm:ss] " printer.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "native_mods/left_out.hpp"
#include "shared_enums/shared_enums.hpp"

namespace native_mods {

struct BuildPlan {
    struct UpToDate {};
    struct Incremental {
        std::vector<std::string> changes;
    };
    struct FirstBuild {};
    std::variant<UpToDate, Incremental, FirstBuild> value;

    std::string text() const;
    // "up to date", "incremental", "first build"
    std::string word() const;
};

// "performance", "dev", "release": shown untranslated.
std::string_view profile_name(shared_enums::Profile profile);

struct BuildProgress {
    struct DownloadingRust {
        float done = 0;  // 0 to 1
    };
    struct BuildingMixinsTool {};
    struct DownloadingSource {
        std::string revision;
    };
    struct ApplyingMixins {};
    struct ReusingPatchedSource {};
    struct Planned {
        BuildPlan plan;
        shared_enums::Profile profile = shared_enums::Profile::Performance;
    };
    struct Compiling {
        std::optional<std::uint64_t> total;
        std::uint64_t done = 0;
        std::string name;
        shared_enums::Profile profile = shared_enums::Profile::Performance;
    };
    struct CheckingCrates {};
    struct BuildingPostBuild {
        std::string name;
    };
    struct RunningPostBuild {
        std::string name;
    };
    struct Installing {};
    struct Built {
        BuildPlan plan;
        std::uint64_t seconds = 0;
        shared_enums::Profile profile = shared_enums::Profile::Performance;
    };
    std::variant<DownloadingRust, BuildingMixinsTool, DownloadingSource, ApplyingMixins, ReusingPatchedSource, Planned,
                 Compiling, CheckingCrates, BuildingPostBuild, RunningPostBuild, Installing, LeftOut, Built>
        value;

    std::string text() const;
};

// Where a build reports its steps: the window's job channel, the command
// line's "[mm:ss] " printer, or `rust install`'s percent counter.
using ProgressSink = std::function<void(const BuildProgress&)>;

// "59 s", "1 min 0 s", "2 min 5 s".
std::string build_duration(std::uint64_t seconds);
// "[00:07] ", "[62:05] ": minutes zero-padded to two digits at least.
std::string elapsed_prefix(std::chrono::seconds elapsed);
// The command line build's sink: "[mm:ss] {text}" lines on `out`.
ProgressSink print_build_progress(std::chrono::steady_clock::time_point started, std::FILE* out);

struct CargoProgressEvent {
    struct CrateStarted {
        std::string name;
    };
    struct Counts {
        std::uint64_t done = 0;
        std::uint64_t total = 0;
    };
    std::variant<CrateStarted, Counts> value;
};
// The events in one piece of cargo's standard error (its status lines and
// its redrawn progress bar); unusable pieces give nothing.
std::vector<CargoProgressEvent> read_cargo_progress(std::string_view text);

}  // namespace native_mods
