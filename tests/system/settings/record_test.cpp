/*
 * Checks the settings record as JSON: which members are written and in what order, what strict
 * reading refuses and with which message, and what tolerant reading rescues from damaged text.
 * Strict reading returns an error for the first kind of fault it is given here, while from_json
 * returns a record in every case and falls back to defaults. Limits are applied by getters such as
 * blur_radius, so the stored number stays as it was set. The round trips at the end tie the writer
 * to the readers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "settings/record.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"

using namespace support;
using namespace shared_enums;
using settings::Accent;
using settings::Settings;

TEST(Settings, DefaultWritesTheTwelveAlwaysKeysInOrder) {
    auto text = Settings{}.to_pretty_json();
    ASSERT_TRUE(text);
    // Compared byte for byte: two spaces of indent, unset members as null, and no newline after
    // the closing brace.
    EXPECT_EQ(*text,
              "{\n"
              "  \"selected\": null,\n"
              "  \"game_architecture\": \"auto\",\n"
              "  \"minecraft_dir\": null,\n"
              "  \"server_dir\": null,\n"
              "  \"install_new_versions\": null,\n"
              "  \"skip_opening\": false,\n"
              "  \"appearance\": \"dark\",\n"
              "  \"ping_notice_seen\": false,\n"
              "  \"partner_seen_secs\": 0,\n"
              "  \"partner_hidden\": false,\n"
              "  \"while_playing\": \"stay\",\n"
              "  \"accent\": \"violet\"\n"
              "}");
}

TEST(Settings, ConditionalKeysAppearOnlyWhenTheirConditionHolds) {
    Settings s;
    // Empty arguments and false flags count as nothing to write, just like a language that was
    // never set.
    s.game_args = "";
    s.native_mods_noticed = false;
    s.native_release = false;
    EXPECT_EQ(json::to_string(s).find("game_args"), std::string::npos);
    EXPECT_EQ(json::to_string(s).find("native_"), std::string::npos);
    EXPECT_EQ(json::to_string(s).find("language"), std::string::npos);

    s.game_args = "-Dx=\"a b\"";
    s.native_mods_noticed = true;
    s.native_release = true;
    s.language = Language::PtBr;
    s.glass = 7.5F;
    s.accent = Accent{200.0F, std::nullopt};
    auto text = json::to_string(s);
    // The searched piece runs into the next key, so it checks the order as well as the value:
    // game_args comes directly before appearance. The quotes inside the arguments must be escaped.
    EXPECT_NE(text.find(R"("game_args":"-Dx=\"a b\"","appearance")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("accent":"200","glass":7.5,)"), std::string::npos) << text;
    // The closing brace is part of the searched text, so native_release has to be the last member.
    EXPECT_NE(text.find(R"("language":"pt-br","native_mods_noticed":true,"native_release":true})"),
              std::string::npos)
        << text;
}

TEST(Settings, StrictReadingFailsOnAnyBadMember) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A number written as a float is refused for a whole-number member even when its value is
    // whole, as with 3.0 and 1e2. Null is refused where the member has no unset state, as for
    // game_args and skip_opening. An enum in its object form may carry only null, so {"light": 1}
    // fails on the 1 and not on the name.
    const Case cases[] = {
        {R"({"keep_versions": 3.0})", "invalid type: floating point `3.0`, expected u64"},
        {R"({"keep_versions": 1e2})", "invalid type: floating point `100.0`, expected u64"},
        {R"({"partner_seen_secs": -1})", "invalid value: integer `-1`, expected u64"},
        {R"({"appearance": "Light"})", "unknown variant `Light`, expected one of `dark`, `light`, `system`"},
        {R"({"appearance": {"light": 1}})", "invalid type: integer `1`, expected unit"},
        {R"({"accent": "hello"})", "hello: a colour name or a hue in degrees"},
        {R"({"accent": 5})", "invalid type: integer `5`, expected a string"},
        {R"({"selected": 5})", "invalid type: integer `5`, expected a string"},
        {R"({"game_args": null})", "invalid type: null, expected a string"},
        {R"({"skip_opening": null})", "invalid type: null, expected a boolean"},
        {R"({"minecraft_dir": 1})", "invalid type: integer `1`, expected path string"},
        {R"({"native_profile": "fast"})", "unknown variant `fast`, expected one of `performance`, `dev`, `release`"},
        {"5", "invalid type: integer `5`, expected struct Settings"},
    };
    for (const auto& c : cases) {
        // The already parsed value and the raw text must be refused with the same words, so a
        // message doesn't depend on which way the settings came in.
        EXPECT_EQ(value_message<Settings>(c.text), c.message) << c.text;
        EXPECT_EQ(text_message<Settings>(c.text), c.message) << c.text;
    }
    // A parsed value holds a repeated key once, so only the text reader sees it.
    EXPECT_EQ(text_message<Settings>(R"({"skip_opening": true, "skip_opening": true})"),
              "duplicate field `skip_opening`");
}

TEST(Settings, StrictReadingAcceptsTheLongForms) {
    // The object form {"light": null} means the same as "light". Null leaves the optional members
    // unset, the integer 3 is accepted for the float glass, and the unknown member x is skipped
    // with all it holds. The keep_versions value is 2^64 - 1, the largest that fits.
    auto s = Settings::from_value(*json::parse(
        R"({"appearance": {"light": null}, "native_profile": null, "language": null, "glass": 3,
            "install_new_versions": null, "keep_versions": 18446744073709551615, "x": {"y": [1, {}]}})"));
    // On failure this prints the reader's own error, and it stops before s is dereferenced.
    ASSERT_TRUE(s) << s.error().text();
    EXPECT_EQ(s->appearance, Appearance::Light);
    EXPECT_FALSE(s->native_profile);
    EXPECT_FALSE(s->language);
    EXPECT_EQ(s->glass, 3.0F);
    EXPECT_EQ(s->keep_versions, std::numeric_limits<std::uint64_t>::max());
}

TEST(Settings, TolerantReadingDropsOnlyTheLookAndLanguageMembers) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void(Settings&)> expect;  // turns the defaults into the expected record
    };
    // There are three outcomes. A bad accent, appearance, while_playing, game_architecture, glass,
    // blur or language is dropped alone. A bad member of another kind, such as selected or
    // keep_versions, resets the whole record, so the skip_opening beside it is lost too. Unknown
    // keys cost nothing.
    const Case cases[] = {
        {"empty text", "", [](Settings&) {}},
        {"empty object", "{}", [](Settings&) {}},
        {"not json", "{\"selected\": ", [](Settings&) {}},
        {"a string", "\"x\"", [](Settings&) {}},
        {"bad accent keeps the rest", R"({"accent": "nope", "selected": "v1"})",
         [](Settings& s) { s.selected = "v1"; }},
        {"bad appearance", R"({"appearance": "Light", "skip_opening": true})",
         [](Settings& s) { s.skip_opening = true; }},
        {"bad while_playing", R"({"while_playing": 3, "partner_hidden": true})",
         [](Settings& s) { s.partner_hidden = true; }},
        {"bad architecture", R"({"game_architecture": "x86_64", "proxy": "http://h:1"})",
         [](Settings& s) { s.proxy = "http://h:1"; }},
        {"glass as a string", R"({"glass": "5", "blur": 12})", [](Settings& s) { s.blur = 12.0F; }},
        {"blur as null", R"({"blur": null, "theme": "nord"})", [](Settings& s) { s.theme = "nord"; }},
        {"unknown language", R"({"language": "pt_BR", "skip_opening": true})",
         [](Settings& s) { s.skip_opening = true; }},
        {"null language", R"({"language": null})", [](Settings&) {}},
        {"known language", R"({"language": "pt"})", [](Settings& s) { s.language = Language::Pt; }},
        {"bad selected loses everything", R"({"selected": 5, "skip_opening": true})", [](Settings&) {}},
        {"out of range integer", R"({"keep_versions": -1, "skip_opening": true})", [](Settings&) {}},
        {"unknown keys", R"({"old": {"a": [1, null]}, "appearance": "light"})",
         [](Settings& s) { s.appearance = Appearance::Light; }},
    };
    for (const auto& c : cases) {
        Settings expected;
        // Each case changes only what should survive, starting from the defaults; comparing whole
        // records then also catches a member that changed without being asked for.
        c.expect(expected);
        EXPECT_EQ(Settings::from_json(c.text), expected) << c.name;
    }
}

TEST(Settings, EffectiveValues) {
    // Applies one change to a fresh record, so no case sees the values of another.
    auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    // A number past the limits is clamped: 50 gives the highest strength, 0.16, and -3 gives 0.
    // NaN can't be clamped and counts as unset, which gives 0.06.
    EXPECT_FLOAT_EQ(with([](Settings& s) { s.glass = 50; }).glass_strength(), 0.16F);
    EXPECT_FLOAT_EQ(with([](Settings& s) { s.glass = -3; }).glass_strength(), 0.0F);
    EXPECT_FLOAT_EQ(with([](Settings& s) { s.glass = std::nanf(""); }).glass_strength(), 0.06F);
    EXPECT_FLOAT_EQ(Settings{}.glass_strength(), 0.06F);
    EXPECT_FLOAT_EQ(with([](Settings& s) { s.blur = 100; }).blur_radius(), 48.0F);
    // Infinity is treated as unset and gives the default 24, where the finite 100 above is cut to
    // the maximum of 48.
    EXPECT_FLOAT_EQ(with([](Settings& s) { s.blur = INFINITY; }).blur_radius(), 24.0F);
    EXPECT_FLOAT_EQ(Settings{}.blur_radius(), 24.0F);
    // At least one version is kept, so 0 acts as 1; unset acts as 2.
    EXPECT_EQ(with([](Settings& s) { s.keep_versions = 0; }).effective_keep_versions(), 1u);
    EXPECT_EQ(with([](Settings& s) { s.keep_versions = 5; }).effective_keep_versions(), 5u);
    EXPECT_EQ(Settings{}.effective_keep_versions(), 2u);
    EXPECT_EQ(Settings{}.effective_native_profile(), Profile::Performance);
    EXPECT_EQ(with([](Settings& s) { s.native_release = true; }).effective_native_profile(), Profile::Release);
    // An explicit profile wins over native_release, which decides only while no profile is set.
    EXPECT_EQ(with([](Settings& s) {
                  s.native_release = true;
                  s.native_profile = Profile::Dev;
              }).effective_native_profile(),
              Profile::Dev);
}

TEST(Settings, NonUtf8PathFailsTheWrite) {
    Settings s;
    // The byte 0xff can stand in a Linux path but never in UTF-8 text. The write has to fail,
    // since a replaced byte would name another folder.
    s.server_dir = std::filesystem::path(std::string("/srv/\xff"));
    auto text = s.to_pretty_json();
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().message(), "path contains invalid UTF-8 characters");
}

TEST(Settings, LenientWhilePlaying) {
    struct Case {
        const char* text;
        std::optional<WhilePlaying> want;
    };
    // Space around the word and its case are ignored, and off, keep and open are other words for
    // stay. Near misses such as hidden give no value, and so does empty text.
    const Case cases[] = {
        {"  MiniMise ", WhilePlaying::Minimize}, {"minimize", WhilePlaying::Minimize},
        {"off", WhilePlaying::Stay},             {"KEEP", WhilePlaying::Stay},
        {"open", WhilePlaying::Stay},            {"stay", WhilePlaying::Stay},
        {"hide", WhilePlaying::Hide},            {"", std::nullopt},
        {"hidden", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(settings::parse_while_playing(c.text), c.want) << c.text;
}

namespace {

// A record with values that are easy to lose. False and 0 must come back as set and not as unset:
// keep_versions stays 0 here, although effective_keep_versions would answer 1. The glass value
// 0.1F has no exact binary form, so its text needs enough digits to read back as the same float.
Settings full_settings() {
    Settings s;
    s.selected = "0.4.1";
    s.game_architecture = GameArchitecture::Arm64;
    s.instance = "Survival";
    s.minecraft_dir = "/home/p/.minecraft";
    s.minecraft_jar = "/tmp/client.jar";
    s.server_dir = "/srv/torvane";
    s.install_new_versions = false;
    s.prune_old_versions = true;
    s.keep_versions = 0;
    s.skip_opening = true;
    s.desktop_entry = false;
    s.game_args = "--demo \"a b\"";
    s.proxy = "socks5://127.0.0.1:1080";
    s.appearance = Appearance::System;
    s.ping_notice_seen = true;
    s.partner_seen_secs = 181;
    s.partner_hidden = true;
    s.while_playing = WhilePlaying::Hide;
    // A colour that matches no preset, so it has to be written as hex and not as a name.
    s.accent = *Accent::parse("#0a0b0c");
    s.glass = 0.1F;
    s.blur = 12.5F;
    s.theme = "nord";
    s.performance = true;
    s.background = "background-1.png";
    s.language = Language::Vec;
    s.mods_auto_update = false;
    s.native_mods_noticed = true;
    s.native_profile = Profile::Dev;
    s.native_cache_gib = 0;
    s.native_release = true;
    return s;
}

}  // namespace

TEST(Settings, EveryWriterReadsBack) {
    const RoundTrip cases[] = {
        round_trip<Settings>("default settings", Settings{}, [](const Settings& s) { return *s.to_pretty_json(); }),
        round_trip<Settings>("full settings", full_settings(), [](const Settings& s) { return *s.to_pretty_json(); }),
        round_trip<Settings>("full settings, tolerant reader", full_settings(),
                             [](const Settings& s) {
                                 auto text = *s.to_pretty_json();
                                 // from_json reports no error, so a loss would pass unnoticed. The
                                 // record is compared here, and a difference swaps the JSON for a
                                 // text that is not JSON.
                                 return Settings::from_json(text) == s ? text : std::string("lost on tolerant read");
                             }),
    };
    expect_round_trips(cases);
}
