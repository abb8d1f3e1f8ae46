// The attempts of a build over scripted run results: what is left out, when
// the attempts stop and the failure the player then reads.
#include <gtest/gtest.h>

#include "native_mods/attempts.hpp"

namespace {

using native_mods::LeftOut;
using native_mods::NothingToBuild;
using native_mods::Retry;
using native_mods::RunFailed;

// The tag tells which scripted run was returned. left_out holds the mods that the successful run
// itself dropped, which are reported in addition to those blamed earlier.
struct Built {
    std::string tag;
    std::vector<LeftOut> left_out;
};
using Result = native_mods::RunResult<Built>;

LeftOut mod(std::string id) { return LeftOut{std::move(id), "1.0.0", LeftOut::Kind::OtherVersion, std::nullopt}; }
// Each line ends in a newline, so the further newline in the expected errors makes a blank line
// between the list and the failure text.
std::string line(const std::string& id) { return id + " was left out: made for another Torvane version\n"; }
// The last field marks a retry that counts towards the limit of four compiles; mixins_blames
// passes false and so never uses up the limit.
Result compile_blames(std::string id, std::string text) { return Retry{{mod(std::move(id))}, std::move(text), true}; }
Result mixins_blames(std::string id, std::string text) { return Retry{{mod(std::move(id))}, std::move(text), false}; }

// In the first case the compiles blaming a, b and c each lead to a retry. The fourth ends the
// loop: d is neither reported nor listed, and f4 is the text shown. In the second case five
// uncounted retries and one compile still leave room for a seventh run. When nothing is left to
// build, the last retry's text is used, m2 in the example, and a fixed sentence if there was no
// retry.
TEST(Attempts, StopAtABuildNothingLeftNoNewBlameOrTheFourthCountedCompile) {
    const struct {
        const char* what;
        // Results are handed out in this order. A run tagged "never" follows the point where the
        // loop must stop, so reaching it would show up in both the outcome and the count.
        std::vector<Result> runs;
        std::string outcome;  // the tag, or "error: " and the text
        std::vector<std::string> reported;
        std::size_t attempts;
    } cases[] = {
        {"each compile blames a new mod",
         {compile_blames("a", "f1"), compile_blames("b", "f2"), compile_blames("c", "f3"), compile_blames("d", "f4"),
          Built{"never", {}}},
         "error: " + line("a") + line("b") + line("c") + "\nf4",
         {"a", "b", "c"},
         4},
        {"the mixins tool's blames do not count",
         {mixins_blames("a", "m"), mixins_blames("b", "m"), mixins_blames("c", "m"), mixins_blames("d", "m"),
          mixins_blames("e", "m"), compile_blames("f", "f1"), Built{"native-x", {mod("a"), mod("g")}}},
         "native-x",
         {"a", "b", "c", "d", "e", "f", "g"},
         7},
        {"nothing left after two", {mixins_blames("a", "m1"), mixins_blames("b", "m2"), NothingToBuild{}},
         "error: " + line("a") + line("b") + "\nm2", {"a", "b"}, 3},
        {"the same mod blamed again", {compile_blames("a", "f1"), compile_blames("a", "f2"), Built{"never", {}}},
         "error: " + line("a") + "\nf2", {"a"}, 2},
        {"a failure after a retry", {mixins_blames("a", "m1"), RunFailed{"broken"}}, "error: " + line("a") + "\nbroken",
         {"a"}, 2},
        {"a failure at once", {RunFailed{"broken"}}, "error: broken", {}, 1},
        {"nothing to build at once", {NothingToBuild{}}, "error: No native mod is left to build.", {}, 1},
        {"built at once", {Built{"native-y", {}}}, "native-y", {}, 1},
    };
    for (const auto& c : cases) {
        std::size_t attempts = 0;
        std::vector<std::string> reported;
        // Captures by reference, because the count and the reported list have to change between
        // calls.
        const std::function<Result(std::span<const LeftOut>)> attempt = [&](std::span<const LeftOut> left_out) {
            // Each attempt leaves out exactly what was reported before it.
            std::vector<std::string> ids;
            for (const auto& entry : left_out) ids.push_back(entry.id);
            EXPECT_EQ(ids, reported) << c.what;
            // at throws when the loop asks for more runs than were scripted, so a loop that does
            // not stop fails here instead of reading past the end.
            return c.runs.at(attempts++);
        };
        auto result = native_mods::run_attempts<Built>(attempt, [&](const LeftOut& entry) { reported.push_back(entry.id); });
        EXPECT_EQ(result ? result->tag : "error: " + result.error().message(), c.outcome) << c.what;
        // A built run's own left-out mods are reported, those reported before only once.
        EXPECT_EQ(reported, c.reported) << c.what;
        // Checks the number of calls separately, since a wrong extra attempt need not change the
        // outcome text.
        EXPECT_EQ(attempts, c.attempts) << c.what;
    }
}

// The front ends tell a refusal for other game versions by its kind: the
// left-out lines before its text don't hide it.
TEST(Attempts, AFailureKeepsItsKindBehindTheLeftOutLines) {
    const std::vector<Result> runs = {mixins_blames("a", "m1"),
                                      RunFailed{"Made for other Torvane versions: b.", base::ErrorKind::VersionMismatch}};
    std::size_t at = 0;
    const std::function<Result(std::span<const LeftOut>)> attempt = [&](std::span<const LeftOut>) { return runs.at(at++); };
    // No report callback is given, although a is left out on the way.
    auto result = native_mods::run_attempts<Built>(attempt, {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), base::ErrorKind::VersionMismatch);
    EXPECT_EQ(result.error().message(), line("a") + "\nMade for other Torvane versions: b.");
    auto plain = native_mods::run_attempts<Built>([](std::span<const LeftOut>) -> Result { return RunFailed{"broken"}; }, {});
    // A RunFailed built from text alone has the kind Other, so VersionMismatch above was carried
    // over from the run and is not a default.
    EXPECT_EQ(plain.error().kind(), base::ErrorKind::Other);
}

}  // namespace
