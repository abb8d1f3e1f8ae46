/*
 * These tests check the verdict on whether a native mod builds on the Torvane being played, and
 * the facts that verdict rests on. The first one runs requests against installed pins and a played
 * game and compares the sentence shown. The others cover how the played game's commit and hook
 * level are looked up and cached, which other mods pin a different commit, and how pins are read
 * from an instance's bundles.
 */
#include <gtest/gtest.h>

#include "native_fit/native_fit.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

using native_fit::FitRequest;
using native_fit::PlayedGame;

// Commits are 40 characters long and the messages show the first seven, so these two appear as
// 2222222 and 1111111.
const std::string played(40, '2');
const std::string other(40, '1');

TEST(NativeFit, VerdictsInTheirOrder) {
    const native_fit::InstalledPins none;
    // "fancy" is the mod being checked and "same" pins the commit it asks for, so only a and b are
    // left to be named in the warning.
    const native_fit::InstalledPins others = {{"a", std::string(40, '3')}, {"fancy", std::string(40, '4')},
                                              {"same", other}, {"b", std::string(40, '5')}};
    // Only the second breakage is on the played commit, so E42 is the code to show and E1 must not
    // be.
    const std::vector<torvane_mods::BrokenOn> broken = {{std::string(40, '9'), "E1"}, {played, "E42"}};
    struct Case {
        FitRequest request;
        // Held by reference, so the two pin lists above must outlive the cases.
        const native_fit::InstalledPins& installed;
        PlayedGame game;
        std::optional<std::string> text;
    };
    // Kind 0 is judged by its pin, kind 1 by its hook level: v4 against v3 asks for an update, v3
    // fits. With the played level unknown there is no verdict, unless a breakage on the played
    // commit is known, which is told all the same.
    const Case cases[] = {
        {{"fancy", 0, 0, played, {}}, none, {played, 3}, "Builds on the Torvane you play"},
        {{"fancy", 0, 0, played, broken}, none, {played, 3},
         "Doesn't build on the Torvane you play (E42): a build leaves it out until its author updates it"},
        // A pin that differs is a mismatch before any breakage is looked at.
        {{"fancy", 0, 0, other, broken}, none, {played, 3},
         "Made for Torvane 1111111, you play 2222222: the launcher builds your game on 1111111"},
        {{"fancy", 0, 0, other, {}}, others, {played, 3},
         "Made for Torvane 1111111, but a, b pin another commit: the build will ask you to Build anyway and may not "
         "compile"},
        {{"fancy", 1, 4, "", {}}, none, {played, 3},
         "Needs native hook points v4, the Torvane you play has v3: update Torvane first"},
        {{"fancy", 1, 3, "", {}}, none, {played, 3}, "Builds on the Torvane you play"},
        {{"fancy", 1, 3, "", {}}, none, {played, std::nullopt}, std::nullopt},
        {{"fancy", 1, 3, "", broken}, none, {played, std::nullopt},
         "Doesn't build on the Torvane you play (E42): a build leaves it out until its author updates it"},
        {{"fancy", 2, 0, played, {{other, "E1"}}}, none, {played, 3}, "Builds on the Torvane you play"},
    };
    for (const auto& c : cases) {
        auto fit = native_fit::native_fit(c.request, c.installed, c.game);
        EXPECT_EQ(fit ? std::optional<std::string>(fit->text(c.game.revision)) : std::nullopt, c.text)
            << c.request.kind << " " << c.request.pin.substr(0, 1) << " " << c.request.broken_on.size();
    }
}

TEST(NativeFit, IncompleteAnswersAreAskedAgainAfterAMinute) {
    auto now = std::chrono::steady_clock::time_point{};
    // The caches read the time through this function, so moving "now" forward ages them without
    // any waiting.
    native_fit::Caches caches([&] { return now; });
    int base_asked = 0, hooks_asked = 0;
    std::optional<std::string> base;
    std::optional<std::uint32_t> level;
    // The first lookup never has an answer, which leaves the commit to the second. The others
    // capture by reference, so setting "base" or "level" later changes what they return.
    native_fit::PlayedGameLookups lookups{
        [](std::string_view) { return std::optional<std::string>(); },
        [&](std::string_view) { ++base_asked; return base; },
        [&](std::string_view) { ++hooks_asked; return level; },
    };
    EXPECT_FALSE(native_fit::played_game(caches, "v1", lookups));
    now += std::chrono::seconds(59);
    EXPECT_FALSE(native_fit::played_game(caches, "v1", lookups));
    // At 59 seconds the empty answer still holds, so the commit has been asked for once.
    EXPECT_EQ(base_asked, 1);
    base = played;
    now += std::chrono::seconds(1);
    // At 60 seconds it is asked again. The commit alone is already a usable answer, but without
    // its level it stays incomplete and lasts only another minute.
    EXPECT_EQ(native_fit::played_game(caches, "v1", lookups), (PlayedGame{played, std::nullopt}));
    EXPECT_EQ(base_asked, 2);
    level = 3;
    now += std::chrono::seconds(60);
    EXPECT_EQ(native_fit::played_game(caches, "v1", lookups), (PlayedGame{played, 3}));
    now += std::chrono::hours(5);
    EXPECT_EQ(native_fit::played_game(caches, "v1", lookups), (PlayedGame{played, 3}));
    // Once both parts are known the answer no longer runs out: five hours later the count is still
    // 3.
    EXPECT_EQ(base_asked, 3);
    // The level is kept by revision, so another tag on the same commit asks only for its commit.
    EXPECT_EQ(native_fit::played_game(caches, "v2", lookups), (PlayedGame{played, 3}));
    // One question found no level and one found 3. None was put while the commit was unknown, nor
    // for v2.
    EXPECT_EQ(hooks_asked, 2);
}

TEST(NativeFit, OtherPinsNeverNameTheCheckedMod) {
    const native_fit::InstalledPins pins = {{"me", "other"}, {"a", "same"}, {"b", "other"}, {"c", "else"}};
    // "me" is left out though its pin differs, and "a" because its pin is the same.
    EXPECT_EQ(native_fit::other_pin_mod_ids(pins, "me", "same"), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(native_fit::other_pin_mod_ids({}, "me", "same").empty());
}

}  // namespace

// The other mods' pins come from the instance's bundles that read and have
// no hooks entry: a mod on the hooks API pins no commit.
TEST(NativeFit, InstalledPinsLeaveOutModsOnTheHooksApi) {
    support::TempDir dir;
    const auto bundles = dir / "torvane-native-mods";
    std::filesystem::create_directories(bundles);
    const std::string a(40, 'a'), b(40, 'b');
    registry_fixture::write_native_bundle(bundles / "one.tvnmod", "one", a);
    // The last argument gives this bundle its hooks entry, so its pin must not show up in the
    // result.
    registry_fixture::write_native_bundle(bundles / "hooked.tvnmod", "hooked", b, {}, 2);
    registry_fixture::write_native_bundle(bundles / "two.tvnmod", "two", b);
    registry_fixture::write_file(bundles / "broken.tvnmod", "not a zip");
    // The broken bundle is passed over without spoiling the others.
    EXPECT_EQ(native_fit::installed_pins(dir.path()), (native_fit::InstalledPins{{"one", a}, {"two", b}}));
}
