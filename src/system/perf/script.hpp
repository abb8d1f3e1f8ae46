// Benchmark mode: after its first frame the window switches pages for 4 s,
// scrolls the versions page for 3 s, stays idle for 3 s, writes what it
// measured to the file `TORVANE_LAUNCHER_BENCH` names, and quits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "perf/session.hpp"

namespace perf {

enum class BenchPhase : std::uint8_t { Pages, Scrolling, Idle };

struct BenchAction {
    enum class Code : std::uint8_t { Wait, NextPage, ScrollPage, Finish };
    Code code = Code::Wait;
    std::uint64_t switches = 0;  // with NextPage: the page is this modulo the shown pages
    bool operator==(const BenchAction&) const = default;
};

class BenchScript {
public:
    BenchScript(std::filesystem::path path, Clocks clocks, Readings readings = Readings::of_this_process());

    // The pump's round, right after the session's tick.
    BenchAction step(const PerfSession& session);
    BenchPhase phase() const { return phase_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::string measurement(const PerfSession& session, Instant now) const;

    std::filesystem::path path_;
    Clocks clocks_;
    Readings readings_;
    std::optional<Instant> started_;
    std::uint64_t switches_ = 0;
    std::optional<Instant> cpu_start_;
    double cpu_start_seconds_ = 0;
    Instant scroll_start_;
    std::size_t scroll_from_ = 0;
    std::size_t scroll_to_ = 0;
    BenchPhase phase_ = BenchPhase::Pages;
};

}  // namespace perf
