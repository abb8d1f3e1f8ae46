// The session report: every window run keeps a benchmark report of its own
// start-up, size, memory, frame smoothness and the timings the window adds,
// written into the benchmarks folder when it changed, at most every five
// seconds, and once more when the session ends.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "perf/perf.hpp"

namespace perf {

class PerfSession {
public:
    struct Setup {
        std::string label = "session";
        std::filesystem::path folder;  // the launcher data root's "benchmarks"
        Instant process_start;
        Clocks clocks;
        Readings readings = Readings::of_this_process();
        std::function<MachineProbe()> probe = probe_machine;
        // Runs the probe's body off the window's thread (a thread of its own
        // unless a test runs it in place).
        std::function<void(std::function<void()>)> in_background;
        std::optional<double> binary_bytes = launcher_binary_bytes();
    };

    explicit PerfSession(Setup setup);
    PerfSession(const PerfSession&) = delete;
    PerfSession& operator=(const PerfSession&) = delete;
    // Writes once more when something changed since the last write.
    ~PerfSession();

    // Each rendered frame, before the page is drawn.
    void on_frame();
    // A window that reports these has each frame timed whole instead: from
    // its start (the window's update request, or its preparation when it came
    // without one) to its swap, plus the work the window's thread did for it
    // since the last swap (`add_frame_work`). The gaps between frames counted
    // the window idle between two of the backdrop's ticks as a slow frame.
    // The first frame is the start's (launcher.start_ms), not timed here.
    void frame_began();
    void add_frame_work(std::chrono::nanoseconds work);
    void frame_swapped();
    // The pump's round: the probe's result, and every five seconds a memory
    // sample and a write when something changed.
    void tick();
    void add_sample(std::string_view name, double value);
    void add_elapsed(std::string_view name, Instant since);
    void write();
    // A benchmark start measures its frames but is no session of the
    // player's: from then on nothing is written, now or at the end.
    void stop_recording() { recording_ = false; }
    bool recording() const { return recording_; }

    const bench::Report& report() const { return report_; }
    const std::filesystem::path& path() const { return path_; }
    const std::vector<float>& frame_ms() const { return frame_ms_; }
    std::optional<Instant> first_frame() const { return first_frame_; }
    bool dirty() const { return dirty_; }
    const Clocks& clocks() const { return setup_.clocks; }

private:
    struct ProbeSlot;
    void take_probe_result();

    Setup setup_;
    bench::Report report_;
    std::filesystem::path path_;
    std::shared_ptr<ProbeSlot> probe_;
    std::vector<float> frame_ms_;
    Instant last_tick_;
    std::optional<Instant> first_frame_;
    std::optional<Instant> last_frame_;
    // Whole frames: the current one's start and the work done for it so far.
    bool timed_ = false;
    std::optional<Instant> began_;
    std::chrono::nanoseconds work_{};
    std::map<std::string, std::vector<double>, std::less<>> samples_;
    bool dirty_ = false;
    bool recording_ = true;
};

}  // namespace perf
