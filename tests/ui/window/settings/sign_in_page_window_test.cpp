// The "sign-in" start mode's full-window page in the glass and the flat look,
// dark and light: the copy toast drawn over it, the card's type and plate,
// the order of the code panel, and the keys kept inside the card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "pictures/pictures.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

struct Look {
    const char* name;
    const char* settings;
    bool flat;
    int width;  // the glass toast floats below 1280 px and sits in the top bar from there
};
constexpr Look looks[] = {
    {"glass dark", R"({"keep_versions": 0, "appearance": "dark"})", false, 1180},
    {"glass light", R"({"keep_versions": 0, "appearance": "light"})", false, 1280},
    {"flat dark", R"({"keep_versions": 0, "theme": "nord", "appearance": "dark"})", true, 1180},
    {"flat light", R"({"keep_versions": 0, "theme": "nord", "appearance": "light"})", true, 1280},
};

struct SignInPage : ::testing::Test {
    support::TempDir home;

    void SetUp() override {
        fs::create_directories(home / "launcher");
        fs::create_directories(home / "game");
    }
    // The page in `look`, no private-window browser on this desktop, playing `steps`.
    window_test::GrabFacts window(const Look& look, const std::string& steps) const {
        std::ofstream(home / "launcher/settings.json") << look.settings;
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_MSA_CLIENT_ID", "test"},
                    {"TORVANE_LAUNCHER_CLIPBOARD", (home / "clipboard.txt").string()},
                    {"TORVANE_LAUNCHER_PAGE", "sign-in"}});
        window_test::make_headless(env, home / "grab", fmt::format("resize {} 760; wait-for owner-code; ", look.width) + steps);
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        for (const char* complaint : {"ReferenceError", "TypeError", "Unable to assign", "will not function"})
            EXPECT_EQ(ran.err.find(complaint), std::string::npos) << ran.err;
        return {window_test::checked_facts(ran, home / "grab")};
    }
};

// "Copy code" shows "Copied {code}", and the toast is drawn over the page's
// backdrop and scrim (at 1280 px too, where the covered top bar would carry
// it, and in the flat look): its text's own ink is in the grab.
TEST_F(SignInPage, TheCopyToastShowsOverThePage) {
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const auto shot = home / "toast.png";
        const auto facts = window(look, "click owner-copy; wait-for toast-text Copied; grab " + shot.string());
        const auto code = support::read_file(home / "clipboard.txt");
        ASSERT_EQ(code.size(), 8U) << code;
        ASSERT_TRUE(facts.shown("toast-text"));
        EXPECT_EQ(facts.text("toast-text"), "Copied " + code);
        const auto picture = pictures::decode_picture_fitted(shot, 8192);
        ASSERT_TRUE(picture);
        const auto* text_colour = facts.element("toast-text")->find("textColour")->as_string();
        const auto want = std::stoul(std::string(text_colour->view()).substr(1), nullptr, 16);
        const auto at = window_test::colour_in(*picture);
        const double x0 = facts.number("toast-text", "x"), y0 = facts.number("toast-text", "y");
        const double w = facts.number("toast-text", "width"), h = facts.number("toast-text", "height");
        ASSERT_GT(w, 0);
        ASSERT_LE(y0 + h, picture->height);
        int inked = 0;
        for (double y = y0; y < y0 + h; ++y)
            for (double x = x0; x < x0 + w; ++x) {
                const auto rgb = at(x, y);
                bool near = true;
                for (int c = 0; c < 3; ++c)
                    near = near && std::abs(rgb[c] - static_cast<int>((want >> (16 - 8 * c)) & 0xff)) <= 40;
                inked += near ? 1 : 0;
            }
        EXPECT_GE(inked, 20) << "pixels of the toast's own ink";
        // Without glass the toast lies on a plate of its own.
        EXPECT_EQ(facts.shown("toast-plate"), look.flat);
    }
}

// The card's texts: the flat look's night type styles, the glass look's own
// sizes; the flat card on the kit's plate two steps deep. The code panel
// runs caption, code, "Copy code", the private-window note, the other buttons.
TEST_F(SignInPage, TheCardsTypeAndOrderInEachLook) {
    struct Type {
        const char* id;
        int glass_size, glass_weight, flat_size, flat_weight;
    };
    constexpr Type types[] = {
        {"owner-caption", 13, 500, 12, 400},     {"owner-title", 35, 600, 20, 700},
        {"owner-line-0", 14, 400, 14, 500},      {"owner-line-1", 14, 400, 14, 500},
        {"owner-code-caption", 13, 400, 12, 400}, {"owner-private-note", 13, 400, 12, 400},
        {"owner-waiting-note", 13, 400, 12, 400},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const auto facts = window(look, "wait 300");
        for (const auto& type : types) {
            SCOPED_TRACE(type.id);
            ASSERT_TRUE(facts.shown(type.id));
            EXPECT_EQ(facts.number(type.id, "fontSize"), look.flat ? type.flat_size : type.glass_size);
            EXPECT_EQ(facts.number(type.id, "fontWeight"), look.flat ? type.flat_weight : type.glass_weight);
            if (look.flat) {
                EXPECT_EQ(facts.element(type.id)->find("fontFamily")->as_string()->view(), "Bricolage Grotesque");
                EXPECT_EQ(facts.number(type.id, "textAlpha"), 1) << "a palette colour, not an ink";
            }
        }
        if (look.flat) {
            // One line each at the styles' line heights.
            EXPECT_EQ(facts.number("owner-caption", "height"), 17);
            EXPECT_EQ(facts.number("owner-title", "height"), 25);
        } else {
            EXPECT_EQ(facts.element("owner-title")->find("fontFamily")->as_string()->view(),
                      "Bricolage Grotesque Display");
        }
        EXPECT_EQ(facts.shown("owner-card-plate"), look.flat);
        if (look.flat) {
            EXPECT_EQ(facts.number("owner-card-plate", "width"), 520);
        }
        // The glass panel stands 20 px under the lines; the flat card keeps its column's 8 px.
        EXPECT_EQ(facts.number("owner-code-panel", "y") -
                      (facts.number("owner-line-1", "y") + facts.number("owner-line-1", "height")),
                  look.flat ? 8 : 20);
        // The flat panel is filled in a palette colour; the glass one in the foreground at 4.5 %.
        EXPECT_NEAR(facts.number("owner-code-panel", "fillAlpha"), look.flat ? 1 : 0.045, 0.01);
        // The waiting note: the column's 8 px, and in the glass look 4 px more.
        EXPECT_EQ(facts.number("owner-waiting-note", "topPadding"), look.flat ? -1 : 4);
        EXPECT_LT(facts.number("owner-code-caption", "y"), facts.number("owner-code", "y"));
        EXPECT_LT(facts.number("owner-code", "y"), facts.number("owner-copy", "y"));
        EXPECT_LT(facts.number("owner-copy", "y") + facts.number("owner-copy", "height"),
                  facts.number("owner-private-note", "y"));
        EXPECT_LT(facts.number("owner-private-note", "y") + facts.number("owner-private-note", "height"),
                  facts.number("owner-copy-link", "y"));
        EXPECT_LE(facts.number("owner-copy-link", "y"), facts.number("owner-other", "y"));
        EXPECT_LT(facts.number("owner-other", "y"), facts.number("owner-open", "y"));
    }
}

// Tab and Shift+Tab walk the card's buttons round and round and never reach
// the page beneath; Return on the last of them acts there and opens nothing below.
TEST_F(SignInPage, TheKeysStayInTheCard) {
    const std::set<std::string> buttons{"owner-copy", "owner-copy-link", "owner-other", "owner-open", "owner-not-now"};
    for (const auto& look : {looks[0], looks[3]}) {
        SCOPED_TRACE(look.name);
        std::string steps;
        constexpr int presses = 12;
        for (int i = 0; i < presses; ++i)
            steps += fmt::format("key {}; grab-facts {}; ", i < 9 ? "Tab" : "Backtab", (home / fmt::format("tab{}", i)).string());
        const auto facts = window(look, steps + "key Return; wait 300");
        std::set<std::string> reached;
        for (int i = 0; i < presses; ++i) {
            SCOPED_TRACE(i);
            auto grab = json::parse(support::read_file(home / fmt::format("tab{}", i) / "window.json"));
            ASSERT_TRUE(grab);
            const window_test::GrabFacts step{std::move(*grab)};
            std::string focused;
            for (const auto& e : *step.grab.find("elements")->as_array())
                if (const auto* f = e.find("activeFocus"); f && *f->as_bool() && e.find("tabStop"))
                    focused = std::string(e.find("id")->as_string()->view());
            EXPECT_TRUE(buttons.contains(focused)) << "focus on \"" << focused << "\"";
            reached.insert(focused);
        }
        EXPECT_EQ(reached, buttons) << "every button of the card in turn";
        EXPECT_FALSE(facts.shown("instance-dialog"));
        EXPECT_EQ(facts.text("shown-page"), "Home");
    }
}

}  // namespace
