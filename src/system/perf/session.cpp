/*
 * Collects one window run's timings in memory and rewrites one report file from them. Samples and
 * the probe's result set dirty_, which tick or the destructor turns into a write; new frames alone
 * do not. Frame times are gaps between on_frame calls until the window reports whole frames, after
 * which only frame_swapped adds them. The probe, normally on another thread, hands its result over
 * through a locked slot.
 */
#include "perf/session.hpp"

#include <mutex>
#include <utility>

#include "platform/files.hpp"
#include "platform/threads.hpp"
#include "torvane-bench/statistics.hpp"

namespace perf {

// Shared by the session and the probe's thread, so it survives whichever ends first; the mutex
// guards both fields. An ended slot without a result means the probe threw.
struct PerfSession::ProbeSlot {
    std::mutex mutex;
    std::optional<MachineProbe> result;
    bool ended = false;
};

namespace {

std::string timestamp_of(WallTime time) {
    return bench::bench_timestamp(std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
}

// 10:20:30 becomes 102030, so no colon reaches the file name, where Windows does not allow one.
std::string digits_of(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

}  // namespace

PerfSession::PerfSession(Setup setup) : setup_(std::move(setup)) {
    if (!setup_.in_background)
        setup_.in_background = [](std::function<void()> body) {
            platform::start_thread("machine-probe", std::move(body)).detach();
        };
    report_ = bench::new_bench_report(bench::Kind::Launcher, launcher_app(), bench::placeholder_hardware(),
                                      timestamp_of(setup_.clocks.wall()));
    report_.conditions.scenario = setup_.label;
    // Named after the start's second: one file per launcher start.
    path_ = setup_.folder / ("launcher-" + digits_of(report_.created) + "-" + setup_.label + ".json");
    last_tick_ = setup_.clocks.now();
    if (setup_.binary_bytes) add_sample("launcher.binary_bytes", *setup_.binary_bytes);
}

PerfSession::~PerfSession() {
    if (dirty_) write();
}

void PerfSession::on_frame() {
    const auto now = setup_.clocks.now();
    if (!first_frame_) {
        first_frame_ = now;
        add_sample("launcher.start_ms", milliseconds(now - setup_.process_start));
        auto slot = std::make_shared<ProbeSlot>();
        probe_ = slot;
        // Captures the slot and the probe but not the session, which may be gone before a detached
        // thread ends.
        setup_.in_background([slot, probe = setup_.probe] {
            // The slot says the probe ended even when it threw.
            struct End {
                ProbeSlot& slot;
                ~End() {
                    std::lock_guard lock(slot.mutex);
                    slot.ended = true;
                }
            } end{*slot};
            // Runs before the lock is taken, so a slow probe does not hold up the window's thread
            // in take_probe_result.
            auto result = probe();
            // Locals are destroyed in reverse order, so this lock is released before the End
            // object locks the same mutex; the other way round the thread would lock it twice.
            std::lock_guard lock(slot->mutex);
            slot->result = std::move(result);
        });
    } else if (!timed_ && last_frame_ && now >= *last_frame_) {
        const auto gap = std::chrono::duration_cast<std::chrono::nanoseconds>(now - *last_frame_);
        // Longer gaps are the window idle, hidden or busy, not slow frames.
        if (gap < std::chrono::milliseconds(250))
            frame_ms_.push_back(static_cast<float>(gap.count()) / 1e9F * 1000.0F);
    }
    if (timed_ && !began_) began_ = now;
    last_frame_ = now;
}

void PerfSession::frame_began() {
    timed_ = true;
    // Several reports before one swap keep the earliest start.
    if (!began_) began_ = setup_.clocks.now();
}

void PerfSession::add_frame_work(std::chrono::nanoseconds work) {
    timed_ = true;
    if (work > std::chrono::nanoseconds::zero()) work_ += work;
}

void PerfSession::frame_swapped() {
    timed_ = true;
    const auto now = setup_.clocks.now();
    // Both are cleared before the checks, so a swap that is turned down leaves nothing to the next
    // frame.
    const auto began = std::exchange(began_, std::nullopt);
    const auto work = std::exchange(work_, std::chrono::nanoseconds::zero());
    // A swap with no frame begun since the last is no frame of its own.
    if (!began || !first_frame_ || *began <= *first_frame_ || now < *began) return;
    // Begun at 100 ms and swapped at 112 ms, with 3 ms of work, the frame counts as 15 ms.
    const auto spent = std::chrono::duration_cast<std::chrono::nanoseconds>(now - *began) + work;
    frame_ms_.push_back(static_cast<float>(spent.count()) / 1e9F * 1000.0F);
}

void PerfSession::take_probe_result() {
    if (!probe_) return;
    std::optional<MachineProbe> result;
    {
        std::lock_guard lock(probe_->mutex);
        if (!probe_->result && !probe_->ended) return;
        result = std::move(probe_->result);
    }
    probe_.reset();
    // The probe ended without a result: the placeholder hardware stays.
    if (!result) return;
    report_.hardware = std::move(result->hardware);
    report_.conditions.power = std::move(result->power);
    report_.conditions.load_avg_1m = result->load_avg_1m;
    dirty_ = true;
}

void PerfSession::tick() {
    take_probe_result();
    const auto now = setup_.clocks.now();
    if (now - last_tick_ < std::chrono::seconds(5)) return;
    if (const auto rss = setup_.readings.rss_bytes ? setup_.readings.rss_bytes() : std::nullopt)
        samples_["launcher.rss_mb"].push_back(static_cast<double>(*rss) / 1048576);
    if (dirty_) write();
    last_tick_ = now;
}

void PerfSession::add_sample(std::string_view name, double value) {
    auto found = samples_.find(name);
    if (found == samples_.end()) found = samples_.emplace(std::string(name), std::vector<double>{}).first;
    found->second.push_back(value);
    dirty_ = true;
}

void PerfSession::add_elapsed(std::string_view name, Instant since) {
    add_sample(name, milliseconds(setup_.clocks.now() - since));
}

void PerfSession::write() {
    dirty_ = false;
    if (!recording_) return;
    take_probe_result();
    for (const auto& [name, values] : samples_) bench::add_metric(report_, name, values);
    // The statistics are computed anew from all frames, so the last write's entry must go or the
    // phase would be listed twice.
    report_.frames.clear();
    if (auto frames = bench::phase_statistics("ui", 0, frame_ms_, {}, {})) report_.frames.push_back(std::move(*frames));
    // Only the report's time moves on; path_ keeps the start's second, so each write goes to the
    // same file.
    report_.created = timestamp_of(setup_.clocks.wall());
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    // A failed write is left for the next one: the session never stops the window.
    if (const auto text = bench::bench_report_json(report_)) (void)platform::write_atomically(path_, *text + "\n");
}

}  // namespace perf
