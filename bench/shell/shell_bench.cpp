// The window's job channel against Qt's own way of handing work to the UI
// thread, on the same 5,000 lines of a game's output: ours encodes each line
// as the job's message, decodes it as the window's post does into the channel
// and applies them all in one pump run; the peer queues one invokeMethod call
// per line onto an object of the UI thread and delivers them in one go. They
// take turns, round by round; the summary gives the ratio of the medians.
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <deque>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/job_message.hpp"
#include "support/summary.hpp"

namespace {

namespace sm = shell_messages;
constexpr int lines = 5000;
constexpr int rounds = 5;

const std::vector<std::string>& game_lines() {
    static const std::vector<std::string> made = [] {
        std::vector<std::string> out;
        for (int i = 0; i < lines; ++i)
            out.push_back(fmt::format("[12:{:02}:{:02}] [Render thread/INFO]: Loaded {} chunks around the player ({} ms)",
                                      i / 60 % 60, i % 60, 1000 + i, i % 97));
        return out;
    }();
    return made;
}

void BM_JobChannel(benchmark::State& state) {
    const auto& text = game_lines();
    launcher_view::Shell shell;
    settings::Settings settings;
    launcher_view::ShellHooks hooks;
    auto [sender, receiver] = sm::make_channel<sm::JobMessage>();
    shell.job_receiver = std::move(receiver);
    for (auto _ : state) {
        shell.progress_lines.clear();
        for (const auto& line : text) {
            const std::string posted = sm::encode(sm::ConsoleLine{line, sm::Source::Game});  // the job's side
            auto message = sm::decode(posted);                                 // the window's post
            if (!message || !sender.send(std::move(*message))) state.SkipWithError("a line did not cross");
        }
        launcher_view::pump(shell, settings, hooks);
        benchmark::DoNotOptimize(shell.progress_lines.size());
    }
}

void BM_QueuedInvoke(benchmark::State& state) {
    const auto& text = game_lines();
    QObject target;
    std::deque<std::string> shown;
    for (auto _ : state) {
        shown.clear();
        for (const auto& line : text) {
            // The same cap as the console's.
            QMetaObject::invokeMethod(
                &target,
                [&shown, line] {
                    shown.push_back(line);
                    while (shown.size() > launcher_view::console_line_cap) shown.pop_front();
                },
                Qt::QueuedConnection);
        }
        QCoreApplication::sendPostedEvents(&target);
        benchmark::DoNotOptimize(shown.size());
    }
}

void summary(const bench_support::Runs& runs) {
    const double ours = bench_support::median_time(runs, "JobChannel/"),
                 peer = bench_support::median_time(runs, "QueuedInvoke/");
    if (ours > 0 && peer > 0)
        std::printf("%d console lines through the job channel and one pump run take %.2fx the time of as many "
                    "queued invokeMethod calls\n",
                    lines, ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int round = 0; round < rounds; ++round) {
        benchmark::RegisterBenchmark(fmt::format("JobChannel/round:{}", round).c_str(), BM_JobChannel)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(fmt::format("QueuedInvoke/round:{}", round).c_str(), BM_QueuedInvoke)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
