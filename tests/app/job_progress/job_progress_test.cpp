/*
 * Feeds progress reports to the sinks and compares the messages that reach a recording Window.
 * InstallSinks sends only when the whole percent differs from the last one told, and its fraction,
 * step and text calls share that percent. The other helpers are checked for the source, key,
 * generation or item text they add. A send callback that returns false means the window is gone,
 * which the sinks must accept quietly.
 */
#include "job_progress/job_progress.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

namespace sm = shell_messages;

// The callback from send() keeps a pointer to this object, so a Window has to outlive the sinks
// made from it. The gone flag is read at each message, not when the callback is made.
struct Window {
    std::vector<sm::InstallProgress> sent;
    bool gone = false;
    job_progress::Send<sm::InstallProgress> send() {
        return [this](sm::InstallProgress m) {
            if (gone) return false;
            sent.push_back(std::move(m));
            return true;
        };
    }
};

TEST(InstallSinks, OneMessagePerChangeOfWholePercent) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> reports;
        std::vector<float> sent;
    };
    // In the fifth case 0.035 and 0.039 are both 3 percent, so only the first is sent, and 0.04
    // makes it 4.
    const Case cases[] = {
        {{0.0F, 0.004F}, {0.0F}},             // the first report always goes: nothing was told yet
        {{0.5F, 0.999F, 1.0F}, {0.5F, 0.999F, 1.0F}},
        {{0.0F, nan}, {0.0F}},                // NaN counts as 0
        {{1.5F, 1.5F}, {1.5F}},               // sent unchanged, neither clamped nor cut
        {{0.035F, 0.039F, 0.04F}, {0.035F, 0.04F}},
        {{-0.5F, 1e30F, 2e30F}, {-0.5F, 1e30F}},  // the range's end saturates
    };
    for (const auto& c : cases) {
        Window w;
        job_progress::InstallSinks sinks(w.send(), "Tools");
        for (const float f : c.reports) sinks.fraction(f);
        // The sizes must agree before the loop below indexes the sent messages.
        ASSERT_EQ(w.sent.size(), c.sent.size()) << c.reports.size();
        for (std::size_t i = 0; i < c.sent.size(); ++i) {
            EXPECT_EQ(w.sent[i].fraction, c.sent[i]);
            EXPECT_EQ(w.sent[i].text, "Tools");
        }
    }
    // NaN counts as 0 percent for the comparison only: as a first report it is sent, and the value
    // arrives still NaN.
    Window first_nan;
    job_progress::InstallSinks sinks(first_nan.send(), "Tools");
    sinks.fraction(nan);
    ASSERT_EQ(first_nan.sent.size(), 1u);
    EXPECT_TRUE(std::isnan(first_nan.sent[0].fraction));
}

TEST(InstallSinks, TheWholePercentIsTruncated) {
    struct Case {
        float fraction;
        std::int32_t percent;
    };
    // Truncation goes toward zero: -0.019 is -1.9 percent and gives -1, not -2. Values beyond the
    // 32-bit range stop at its ends.
    for (const auto& c : {Case{0.999F, 99}, Case{1.0F, 100}, Case{0.035F, 3}, Case{-0.019F, -1}, Case{1e30F, 2147483647},
                          Case{-1e30F, -2147483647 - 1}, Case{std::numeric_limits<float>::quiet_NaN(), 0}})
        EXPECT_EQ(job_progress::whole_percent(c.fraction), c.percent) << c.fraction;
}

TEST(InstallSinks, StepsAndTextsShareThePercent) {
    Window w;
    job_progress::InstallSinks sinks(w.send(), "Tools");
    sinks.step("a", 0.011F);
    sinks.step("b", 0.012F);  // the same whole percent: the window keeps "a"
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0].text, "a");

    sinks.step("c", 0.4F);
    // A text without a fraction counts as 100 percent. It moves the count from 40 to 100 and is
    // sent with 1.0; "again" finds 100 already told and is dropped.
    sinks.text("done");
    sinks.text("again");
    ASSERT_EQ(w.sent.size(), 3u);
    EXPECT_EQ(w.sent[2].text, "done");
    EXPECT_EQ(w.sent[2].fraction, 1.0F);
    sinks.step("d", 1.0F);  // 100 already told
    EXPECT_EQ(w.sent.size(), 3u);

    Window fresh;
    job_progress::InstallSinks first(fresh.send(), "Tools");
    first.text("first");
    ASSERT_EQ(fresh.sent.size(), 1u);
    // The back end's reports choose the sink.
    job_progress::InstallSinks routed(fresh.send(), "Tools");
    // New sinks on the same window remember no percent. An empty text goes to fraction and shows
    // the name "Tools", a missing fraction goes to text at 100, and a report with both goes to
    // step; with "first" that makes four messages.
    routed({"", 0.2F});
    routed({"Porting", std::nullopt});
    routed({"Fetching", 0.5F});
    ASSERT_EQ(fresh.sent.size(), 4u);
    EXPECT_EQ(fresh.sent[1].text, "Tools");
    EXPECT_EQ(fresh.sent[2].text, "Porting");
    EXPECT_EQ(fresh.sent[3].text, "Fetching");
}

TEST(JobProgress, ABatchStepNamesItsItem) {
    // The index counts from 0, so 2 reads as "3 of 5", and the fraction covers the whole batch: (2
    // + 0.5) / 5 = 0.5.
    const auto step = job_progress::batch_step(2, 5, "t", 0.5F);
    EXPECT_EQ(step.text, "3 of 5: t");
    EXPECT_EQ(step.fraction, 0.5F);
    EXPECT_EQ(job_progress::batch_step(0, 4, "x", 1.0F).fraction, 0.25F);
    // The tab that sets a check under its install on the command line is not the window's.
    EXPECT_EQ(job_progress::batch_step(0, 1, "\tChecking Sodium", 0.5F).text, "1 of 1: Checking Sodium");
    Window w;
    job_progress::InstallSinks sinks(w.send(), "Sodium");
    // The install sinks drop the leading tab as well, not only the batch step.
    sinks({"\tChecking Sodium", 0.5F});
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0].text, "Checking Sodium");
}

TEST(JobProgress, SinksReturnNormallyOnceTheWindowIsGone) {
    Window w;
    w.gone = true;
    job_progress::InstallSinks sinks(w.send(), "Tools");
    sinks.fraction(0.5F);
    sinks.text("x");
    // The generic parameter lets one callback refuse every message type used below.
    const auto refuse = [](auto) { return false; };
    job_progress::launch_output_sink(refuse)("line");
    job_progress::server_progress_sink(refuse)("line");
    job_progress::account_step_sink(refuse, "acc", 3)(shared_enums::SignInPhase::Keychain);
    EXPECT_TRUE(w.sent.empty());
}

TEST(JobProgress, LineAndStepSinksCarryTheirSource) {
    std::vector<sm::ConsoleLine> lines;
    const auto keep = [&](sm::ConsoleLine line) {
        lines.push_back(std::move(line));
        return true;
    };
    // Both sinks send the same kind of line, so the source is all that tells game output from
    // preparation output.
    job_progress::launch_output_sink(keep)("game");
    job_progress::prepare_output_sink(keep)("prep");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].source, sm::Source::Game);
    EXPECT_EQ(lines[1].source, sm::Source::Preparation);
    EXPECT_EQ(lines[1].text, "prep");

    std::vector<sm::AccountCheckStep> steps;
    // The key and generation are fixed when the sink is made; each call adds only the phase.
    job_progress::account_step_sink(
        [&](sm::AccountCheckStep s) {
            steps.push_back(s);
            return true;
        },
        "Steve", 7)(shared_enums::SignInPhase::Keychain);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].key, "Steve");
    EXPECT_EQ(steps[0].generation, 7u);
    EXPECT_EQ(steps[0].step, shared_enums::SignInPhase::Keychain);
}

}  // namespace
