#include "perf/session.hpp"

#include <gtest/gtest.h>

#include "json/reader.hpp"
#include "perf/script.hpp"
#include "support/scoped.hpp"
#include "system/perf/clock.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using perf::PerfSession;

namespace {

struct Fixture {
    support::TempDir dir;
    perf_test::FakeClock clock;
    std::function<void()> pending_probe;  // the background body, run when the test says
    std::optional<std::uint64_t> rss = 64 * 1048576;
    std::optional<double> cpu = 1.0;

    perf::Readings readings() {
        return {[this] { return rss; }, [this] { return cpu; }, [] { return std::optional<double>(0.5); }};
    }
    PerfSession::Setup setup(std::optional<double> binary_bytes = 1000) {
        PerfSession::Setup s;
        s.folder = dir / "benchmarks";
        s.process_start = clock.now - 300ms;
        s.clocks = clock.clocks();
        s.readings = readings();
        s.probe = [] {
            perf::MachineProbe probe;
            probe.hardware = bench::placeholder_hardware();
            probe.hardware.cpu = "Test CPU";
            probe.power = "ac";
            probe.load_avg_1m = 0.25;
            return probe;
        };
        s.in_background = [this](std::function<void()> body) { pending_probe = std::move(body); };
        s.binary_bytes = binary_bytes;
        return s;
    }
    json::Value report_file(const PerfSession& session) const {
        auto value = json::parse(support::read_file(session.path()));
        EXPECT_TRUE(value) << session.path();
        return value ? std::move(*value) : json::Value();
    }
};

TEST(PerfSession, OnlyShortFrameGapsAreRecorded) {
    Fixture f;
    PerfSession session(f.setup());
    session.on_frame();
    for (int i = 0; i < 3; ++i) {
        f.clock.step(16ms);
        session.on_frame();
    }
    f.clock.step(2s);
    session.on_frame();
    f.clock.step(16ms);
    session.on_frame();
    f.clock.step(250ms);
    session.on_frame();
    f.clock.step(249900us);
    session.on_frame();
    EXPECT_EQ(session.frame_ms(), (std::vector<float>{16, 16, 16, 16, 249.9F}));
}

// A window that reports its frames' starts and swaps has each frame timed
// from its start to its swap, with the pump's work for it: the window idle
// between frames (the backdrop's 31 ms ticks) is no part of any frame.
TEST(PerfSession, TimedFramesRunFromTheirStartToTheirSwapWithTheWorkDoneForThem) {
    Fixture f;
    PerfSession session(f.setup());
    // The first frame is the start's, measured as launcher.start_ms.
    session.frame_began();
    f.clock.step(1ms);
    session.on_frame();
    f.clock.step(30ms);
    session.frame_swapped();
    // Idle, then a frame of 4 ms.
    f.clock.step(27ms);
    session.frame_began();
    f.clock.step(1ms);
    session.on_frame();
    f.clock.step(3ms);
    session.frame_swapped();
    // A pump round of 2 ms applies a page switch; its frame comes 25 ms later and takes 5 ms.
    f.clock.step(10ms);
    session.add_frame_work(2ms);
    f.clock.step(25ms);
    session.frame_began();
    session.frame_began();  // a second request before the frame keeps the first
    f.clock.step(2ms);
    session.on_frame();
    f.clock.step(3ms);
    session.frame_swapped();
    // A frame the window drew unasked (an expose) starts as it is prepared.
    f.clock.step(40ms);
    session.on_frame();
    f.clock.step(2ms);
    session.frame_swapped();
    // A swap with no frame begun since the last one adds nothing.
    f.clock.step(10ms);
    session.frame_swapped();
    EXPECT_EQ(session.frame_ms(), (std::vector<float>{4, 7, 2}));
}

TEST(PerfSession, ADropBeforeTheFirstFrameWritesTheSizeAndThePlaceholderHardware) {
    Fixture f;
    fs::path path;
    {
        PerfSession session(f.setup());
        path = session.path();
        EXPECT_EQ(path, f.dir / "benchmarks" / "launcher-20260305070409-session.json");
    }
    auto value = json::parse(support::read_file(path));
    ASSERT_TRUE(value);
    const auto& metrics = *value->find("metrics")->as_object();
    ASSERT_EQ(metrics.size(), 1u);
    EXPECT_EQ(metrics[0].first, "launcher.binary_bytes");
    EXPECT_EQ(value->find("hardware")->as_object()->size(), 2u);  // os and arch
    EXPECT_TRUE(value->find("frames")->as_array()->empty());
    EXPECT_EQ(*value->find("conditions")->find("scenario")->as_string(), "session");
    EXPECT_FALSE(f.pending_probe);  // never started without a frame
}

TEST(PerfSession, NothingChangedNothingWritten) {
    Fixture f;
    fs::path path;
    {
        PerfSession session(f.setup(std::nullopt));
        path = session.path();
        f.clock.step(6s);
        session.tick();
    }
    EXPECT_FALSE(fs::exists(path));
}

// A benchmark start still measures its frames, but leaves no session report:
// not at the five-second upkeep, not when asked, not when dropped.
TEST(PerfSession, ASessionThatStoppedRecordingWritesNothing) {
    Fixture f;
    fs::path path;
    {
        PerfSession session(f.setup());
        path = session.path();
        session.stop_recording();
        session.on_frame();
        f.clock.step(16ms);
        session.on_frame();
        session.add_sample("launcher.release_list_ms", 12);
        f.clock.step(6s);
        session.tick();
        session.write();
        session.add_sample("launcher.release_list_ms", 13);
        EXPECT_EQ(session.frame_ms(), (std::vector<float>{16}));
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(f.dir / "benchmarks"));
}

TEST(PerfSession, TheUpkeepTakesTheProbeAndWritesEveryFiveSecondsWhenChanged) {
    Fixture f;
    PerfSession session(f.setup());
    session.on_frame();
    f.clock.step(16ms);
    session.on_frame();
    ASSERT_TRUE(f.pending_probe);
    session.tick();  // the probe has not answered yet
    EXPECT_EQ(session.report().hardware.cpu, std::nullopt);
    f.pending_probe();
    session.tick();
    EXPECT_EQ(session.report().hardware.cpu, "Test CPU");
    EXPECT_EQ(session.report().conditions.power, "ac");
    EXPECT_FALSE(fs::exists(session.path()));  // not five seconds yet

    f.clock.step(5s);
    session.tick();
    ASSERT_TRUE(fs::exists(session.path()));
    auto value = f.report_file(session);
    const auto* metrics = value.find("metrics");
    EXPECT_TRUE(metrics->find("launcher.start_ms"));
    EXPECT_DOUBLE_EQ(*metrics->find("launcher.start_ms")->find("mean")->as_f64(), 300.0);
    EXPECT_TRUE(metrics->find("launcher.rss_mb"));
    EXPECT_EQ(*value.find("frames")->as_array()->at(0).find("frames")->as_u64(), 1u);
    EXPECT_FALSE(session.dirty());

    // A memory sample alone does not write; a timing from the pump does.
    f.clock.step(5s);
    session.tick();
    EXPECT_EQ(*f.report_file(session).find("metrics")->find("launcher.rss_mb")->find("n")->as_u64(), 1u);
    session.add_elapsed("launcher.install_ms", f.clock.now - 1500ms);
    f.clock.step(5s);
    session.tick();
    value = f.report_file(session);
    EXPECT_EQ(*value.find("metrics")->find("launcher.rss_mb")->find("n")->as_u64(), 3u);
    EXPECT_DOUBLE_EQ(*value.find("metrics")->find("launcher.install_ms")->find("mean")->as_f64(), 1500.0);
    EXPECT_EQ(*value.find("created")->as_string(), "2026-03-05T07:04:24Z");
}

TEST(PerfSession, AProbeThatEndsWithoutAResultLeavesThePlaceholder) {
    Fixture f;
    auto setup = f.setup();
    setup.probe = []() -> perf::MachineProbe { throw std::runtime_error("no"); };
    PerfSession session(std::move(setup));
    session.on_frame();
    EXPECT_THROW(f.pending_probe(), std::runtime_error);
    session.tick();
    EXPECT_FALSE(session.report().hardware.cpu);
}

struct Script {
    Fixture f;
    PerfSession session{f.setup()};
    perf::BenchScript script{f.dir / "measure.json", f.clock.clocks(), f.readings()};

    // Rounds of the pump, with `frames` frames 10 ms apart before each.
    perf::BenchAction round(int frames = 8) {
        for (int i = 0; i < frames; ++i) {
            f.clock.step(10ms);
            session.on_frame();
        }
        f.clock.step(80ms - 10ms * frames);
        session.tick();
        return script.step(session);
    }
};

TEST(BenchScript, SwitchesPagesThenScrollsThenMeasuresTheIdleWindow) {
    using Code = perf::BenchAction::Code;
    Script s;
    EXPECT_EQ(s.script.step(s.session).code, Code::Wait);  // no frame yet
    s.session.on_frame();
    std::uint64_t switches = 0;
    perf::BenchAction action;
    while ((action = s.round()).code == Code::NextPage) EXPECT_EQ(action.switches, ++switches);
    EXPECT_EQ(switches, 50u);
    EXPECT_EQ(action.code, Code::ScrollPage);
    EXPECT_EQ(s.script.phase(), perf::BenchPhase::Scrolling);
    const auto scroll_from = s.session.frame_ms().size();
    int scrolling = 0;
    while ((action = s.round(4)).code == Code::Wait && s.script.phase() == perf::BenchPhase::Scrolling) ++scrolling;
    EXPECT_EQ(s.script.phase(), perf::BenchPhase::Idle);
    const auto scroll_to = s.session.frame_ms().size();
    s.f.cpu = 1.06;
    while ((action = s.round(0)).code == Code::Wait) {
    }
    EXPECT_EQ(action.code, Code::Finish);

    auto value = json::parse(support::read_file(s.f.dir / "measure.json"));
    ASSERT_TRUE(value);
    const auto& members = *value->as_object();
    ASSERT_EQ(members.size(), 5u);
    EXPECT_EQ(members[0].first, "first_frame_epoch_ms");
    EXPECT_EQ(members[1].first, "ui_ms");
    EXPECT_EQ(members[1].second.as_array()->size(), s.session.frame_ms().size());
    EXPECT_EQ(members[2].second.as_array()->size(), scroll_to - scroll_from);
    EXPECT_DOUBLE_EQ(*members[3].second.as_f64(), 64.0);
    // 0.06 s of processor time over the idle phase's 3 s and a bit.
    EXPECT_NEAR(*members[4].second.as_f64(), 2.0, 0.1);
    const double first_frame = 1772694249000.0;  // the first frame was at the fixture's start
    EXPECT_NEAR(*members[0].second.as_f64(), first_frame, 1);
    EXPECT_EQ(support::read_file(s.f.dir / "measure.json").find(' '), std::string::npos);
}

TEST(BenchScript, MissingReadingsAreWrittenNullAndAnUnwritablePathStillFinishes) {
    Script s;
    s.f.rss = std::nullopt;
    s.f.cpu = std::nullopt;
    perf::BenchScript script("", s.f.clock.clocks(), s.f.readings());
    s.session.on_frame();
    perf::BenchAction action;
    for (int i = 0; i < 200 && action.code != perf::BenchAction::Code::Finish; ++i) {
        s.f.clock.step(80ms);
        action = script.step(s.session);
    }
    EXPECT_EQ(action.code, perf::BenchAction::Code::Finish);

    perf::BenchScript written(s.f.dir / "m.json", s.f.clock.clocks(), s.f.readings());
    action = {};
    for (int i = 0; i < 200 && action.code != perf::BenchAction::Code::Finish; ++i) {
        s.f.clock.step(80ms);
        action = written.step(s.session);
    }
    const auto text = support::read_file(s.f.dir / "m.json");
    EXPECT_NE(text.find("\"rss_mb\":null,\"cpu_idle_pct\":null}"), std::string::npos) << text;
}

}  // namespace
