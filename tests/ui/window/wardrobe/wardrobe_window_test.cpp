// The Wardrobe as a player meets it: the real program's window against the
// fake cosmetics service on 127.0.0.1, driven by pointer steps, its effects
// read in the fake's log, the saved wardrobe and the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "cosmetics_sign_in.hpp"
#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "platform/base64.hpp"
#include "support/fake_cosmetics.hpp"
#include "support/fake_microsoft.hpp"
#include "pictures/pictures.hpp"
#include "support/keyring.hpp"
#include "support/png.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

const std::string alex = "0123456789abcdef0123456789abcdef";
// An extra variable's value that leaves the variable out.
const std::string unset = "\x01unset";

// Alex owns the hat, wears nothing, and bought the hat (an order not confirmed yet).
std::string saved_wardrobe() {
    return R"({"catalogue":{"items":[{"id":"hat","hash":"h1","slot":"head","names":{"en_us":"Blue Hat"}},)"
           R"({"id":"cape","hash":"c1","slot":"back","names":{"en_us":"Cape"}}],"claim":{"state":"open","items":[]}},)"
           R"("me":{"uuid":")" + alex + R"(","name":"Alex","owned":["hat"],"equipped":{},"visible":true,)"
           R"("claim":{"state":"open","items":[]},"purchases":[{"transaction_id":"t1","item":"hat","amount":1234,)"
           R"("currency":"EUR","status":"pending","at":0}]},"pending":[]})";
}

struct WardrobePage : ::testing::Test {
    support::TempDir home;
    support::TestCertificate certificate = support::TestCertificate::make(home.path());
    support::FakeCosmetics fake{certificate};

    void SetUp() override {
        fake.add_item("hat", "h1", "head", "Blue Hat");
        fake.add_item("cape", "c1", "back", "Cape");
        fake.add_player(alex, {"Alex", {"hat"}, {}, true, std::nullopt});
        fs::create_directories(home / "launcher" / "wardrobe");
        fs::create_directories(home / "game");
        plays(alex);
        std::ofstream(home / "launcher" / "wardrobe" / (alex + ".json")) << saved_wardrobe();
    }
    void plays(const std::string& selected) {
        std::ofstream(home / "launcher" / "accounts.json")
            << R"({"accounts": [{"uuid": ")" << alex << R"(", "name": "Alex"}], "offline": ["Steve"], "selected": ")"
            << selected << R"("})";
    }
    std::map<std::string, std::string> environment() const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"TORVANE_COSMETICS", "1"},
                    {"TORVANE_COSMETICS_API", fake.base()},
                    {"SSL_CERT_FILE", certificate.certificate.string()},
                    {"TZ", "UTC"},
                    {"PATH", "/usr/bin:/bin"}});
        return env;
    }
    window_test::GrabFacts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = environment();
        env["TORVANE_LAUNCHER_PAGE"] = "wardrobe";
        window_test::make_headless(env, home / "grab", steps);
        for (const auto& [name, value] : extra) env[name] = value;
        std::erase_if(env, [](const auto& entry) { return entry.second == unset; });
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        return {window_test::checked_facts(ran, home / "grab",
                                           {.binding_loops = false, .absent = {support::FakeCosmetics::canary}})};
    }
    // Alex signed in for real (the tokens in the keyring); the window's variables for it.
    std::map<std::string, std::string> signed_in(const support::KeyringSession& keyring,
                                                 support::FakeMicrosoft& microsoft) {
        return window_test::cosmetics_signed_in(home.path(), keyring, microsoft, fake, unset);
    }
    std::string saved() const { return support::read_file(home / "launcher" / "wardrobe" / (alex + ".json")); }
    std::size_t sent(std::string_view route) const {
        const auto log = fake.sequence();
        return static_cast<std::size_t>(std::ranges::count(log, route));
    }
};

// With no saved sign-in behind the account the service can't be signed
// in to: the saved outfit shows at once with the join's sentence and Try
// again, and a change stays on this computer (saved, the game's first switch
// written) with nothing sent.
TEST_F(WardrobePage, TheSavedOutfitShowsAndChangesStayOnThisComputer) {
    auto facts = window("wait-for wardrobe-notice-text browser; hover wardrobe-item-hat; wait 150; "
                        "click wardrobe-item-hat; wait-for wardrobe-pill-text Saved; reveal wardrobe-mine; click wardrobe-mine; wait 300");
    EXPECT_EQ(facts.text("wardrobe-notice-text"), "Sign in again in your browser.");
    EXPECT_TRUE(facts.shown("wardrobe-retry"));
    EXPECT_EQ(facts.text("wardrobe-name"), "Alex");
    EXPECT_EQ(facts.text("wardrobe-slot0-detail"), "Blue Hat");
    EXPECT_EQ(facts.text("wardrobe-slot1-detail"), "None owned yet");
    EXPECT_EQ(facts.text("wardrobe-item-hat-subtitle"), "Equipped");
    EXPECT_EQ(facts.text("wardrobe-pill-text"), "Saved on this computer. It syncs when you're back online.");
    EXPECT_TRUE(facts.shown("wardrobe-viewer"));
    const auto state = saved();
    EXPECT_NE(state.find(R"("pending":[{"equip":{"slot":"head","item":"hat"}},{"visible":false}])"), std::string::npos)
        << state;
    EXPECT_EQ(support::read_file(home / "game" / "torvane-extras.txt"), "cosmeticsMine:false\ncosmeticsHideFx:false\n");
    EXPECT_EQ(sent("GET /v1/catalogue"), 1u);
    EXPECT_EQ(sent("POST /v1/auth/finish"), 0u);
    EXPECT_EQ(sent("PUT /v1/equipped") + sent("PUT /v1/visible"), 0u);
}

// The item cards are reached with Tab and worn with Space, as a click wears them.
TEST_F(WardrobePage, TheItemCardsAreReachedAndWornFromTheKeyboard) {
    auto facts = window("wait-for wardrobe-notice-text browser; focus wardrobe-none-head; key Tab; key Space; "
                        "wait-for wardrobe-pill-text Saved");
    EXPECT_EQ(facts.text("wardrobe-item-hat-subtitle"), "Equipped");
}

// An offline name counts as nobody: the sign-in prompt, and no request but
// the public claim window's.
TEST_F(WardrobePage, AnOfflineNameIsAskedToSignIn) {
    plays("Steve");
    auto facts = window("wait-for wardrobe-sign-in-text; wait 300");
    EXPECT_EQ(facts.text("wardrobe-sign-in-text"), "Sign in to use cosmetics.");
    EXPECT_TRUE(facts.shown("wardrobe-sign-in"));
    EXPECT_TRUE(facts.shown("wardrobe-shop"));
    for (const auto& request : fake.sequence()) EXPECT_EQ(request, "GET /v1/shop");
}

// Signed in for real (the device code against the fake Microsoft services,
// the tokens in a real Secret Service): the load joins the session server
// with the stored token and the service signs the window in. A change made
// while the service holds the load is kept and sent once the load's session
// arrives; no token shows anywhere.
TEST_F(WardrobePage, AChangeMadeDuringASignedInLoadIsSentThroughItsSession) {
    support::KeyringSession keyring;
    support::FakeMicrosoft microsoft;
    auto extra = signed_in(keyring, microsoft);
    ASSERT_FALSE(HasFailure());

    // The load waits on the catalogue until the window has made its change;
    // the window waits for the fake to take the change before its grab.
    const auto clicked = home / "clicked", taken = home / "taken";
    fake.hold("GET /v1/catalogue");
    std::thread service([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!fs::exists(clicked) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fake.release("GET /v1/catalogue");
        while (fake.requests("/v1/equipped").empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ofstream(taken) << "";
    });
    auto facts = window(fmt::format("wait-for wardrobe-name Alex; hover wardrobe-item-hat; wait 150; click wardrobe-item-hat; "
                                    "touch {}; wait-file {}; wait 300",
                                    clicked.string(), taken.string()),
                        extra);
    service.join();
    EXPECT_FALSE(facts.shown("wardrobe-notice-text")) << facts.text("wardrobe-notice-text");
    EXPECT_EQ(facts.text("wardrobe-item-hat-subtitle"), "Equipped");
    EXPECT_EQ(microsoft.count(support::SignInRoute::Join), 1u);
    EXPECT_EQ(sent("POST /v1/auth/finish"), 1u);
    const auto puts = fake.requests("/v1/equipped");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, R"({"slot":"head","item":"hat"})");
    EXPECT_EQ(fake.wardrobe(alex).equipped, (std::map<std::string, std::string>{{"head", "hat"}}));
    EXPECT_NE(saved().find(R"("pending":[])"), std::string::npos) << saved();
    // Neither service's token reached a file of the launcher's, the game's or the grab's.
    for (const auto& entry : fs::recursive_directory_iterator(home.path())) {
        if (!entry.is_regular_file()) continue;
        const auto text = support::read_file(entry.path());
        EXPECT_EQ(text.find(support::FakeCosmetics::canary), std::string::npos) << entry.path();
        EXPECT_EQ(text.find(support::FakeMicrosoft::canary), std::string::npos) << entry.path();
    }
}

// Once the service took the change, the pill says what is worn now; it
// stays through the fourth second and the page's own redraw takes it away.
TEST_F(WardrobePage, TheServiceConfirmsAChangeInThePillForFourSeconds) {
    support::KeyringSession keyring;
    support::FakeMicrosoft microsoft;
    auto extra = signed_in(keyring, microsoft);
    ASSERT_FALSE(HasFailure());
    // The service's answer offers the free claim, which tells the load's end.
    fake.add_player(alex, {"Alex", {"hat"}, {}, true, false});
    const auto confirmed = home / "confirmed", later = home / "later";
    auto facts = window(fmt::format("wait-for wardrobe-notice-text payment; click wardrobe-item-hat; "
                                    "wait-for wardrobe-pill-text Equipped; grab-facts {}; wait 2500; grab-facts {}; "
                                    "wait-gone wardrobe-pill-text; wait 300",
                                    confirmed.string(), later.string()),
                        extra);
    const auto puts = fake.requests("/v1/equipped");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, R"({"slot":"head","item":"hat"})");
    for (const auto& folder : {confirmed, later}) {
        SCOPED_TRACE(folder.filename().string());
        const auto grab = json::parse(support::read_file(folder / "window.json"));
        ASSERT_TRUE(grab);
        const window_test::GrabFacts then{*grab};
        EXPECT_EQ(then.text("wardrobe-pill-text"), "Equipped Blue Hat. Others see it the next time they meet you.");
        EXPECT_TRUE(then.shown("wardrobe-pill"));
    }
    EXPECT_FALSE(facts.shown("wardrobe-pill-text"));
    EXPECT_EQ(facts.text("wardrobe-item-hat-subtitle"), "Equipped");
}

std::uint32_t mark_red(std::uint32_t, std::uint32_t) { return 0xFF0000FFu; }

// A worn name tag gives the tag its mark after the name and a line of its
// colour along the bottom; the orders show their status in the pill's own
// colours: a paid one green on a green wash, one not confirmed muted in an
// outline, and each row its order number.
TEST_F(WardrobePage, TheNameTagWearsItsMarkAndTheOrdersTheirStatus) {
    const std::string tag_file = R"({"format": 1, "id": "tag", "slot": "name_tag", "texture": {"png": ")" +
                                 platform::encode_base64(support::png_bytes(8, 8, mark_red)) +
                                 R"("}, "parts": [], "tag": {"line": "#c9102a"}})";
    fake.add_item(support::FakeItem{"tag", "t1", "name_tag", "Gold Tag", tag_file});
    std::ofstream(home / "launcher" / "wardrobe" / (alex + ".json"))
        << R"({"catalogue":{"items":[{"id":"hat","hash":"h1","slot":"head","names":{"en_us":"Blue Hat"}},)"
           R"({"id":"tag","hash":"t1","slot":"name_tag","names":{"en_us":"Gold Tag"}}],"claim":{"state":"open","items":[]}},)"
           R"("me":{"uuid":")" + alex + R"(","name":"Alex","owned":["hat","tag"],"equipped":{"name_tag":"tag"},"visible":true,)"
           R"("claim":{"state":"open","items":[]},"purchases":[{"transaction_id":"t1","item":"hat","amount":1234,)"
           R"("currency":"EUR","status":"pending","at":0},{"transaction_id":"t2","item":"tag","amount":0,)"
           R"("currency":"EUR","status":"paid","at":86400}]},"pending":[]})";
    const auto tagged = home / "tagged";
    const auto bought = window("wait-for wardrobe-notice-text browser; wait-for wardrobe-tag-mark; wait 300; grab-facts " +
                               tagged.string() + "; reveal wardrobe-purchase-1; wait 300");
    const auto grab = json::parse(support::read_file(tagged / "window.json"));
    ASSERT_TRUE(grab);
    window_test::GrabFacts facts{*grab};
    ASSERT_TRUE(facts.shown("wardrobe-tag-mark"));
    EXPECT_GT(facts.number("wardrobe-tag-mark", "x"), facts.number("wardrobe-name", "x")) << "after the name";
    EXPECT_EQ(facts.number("wardrobe-tag-mark", "width"), 16);
    // The mark's pixels drawn whole, and the line as the item gives it.
    auto shot = pictures::decode_picture_fitted(tagged / "window.png", 8192);
    ASSERT_TRUE(shot);
    const auto rgb = [&](double x, double y) {
        if (x < 0 || y < 0 || x >= shot->width || y >= shot->height) return std::string("outside the window");
        const auto at = (static_cast<std::size_t>(y) * shot->width + static_cast<std::size_t>(x)) * 4;
        return fmt::format("#{:02x}{:02x}{:02x}", shot->rgba[at], shot->rgba[at + 1], shot->rgba[at + 2]);
    };
    const auto* mark = facts.element("wardrobe-tag-mark");
    EXPECT_EQ(rgb(facts.number("wardrobe-tag-mark", "x") + 8, facts.number("wardrobe-tag-mark", "y") + 8), "#ff0000");
    const auto* line = facts.element("wardrobe-tag-line");
    ASSERT_TRUE(line && mark);
    EXPECT_EQ(facts.number("wardrobe-tag-line", "height"), 2);
    EXPECT_EQ(rgb(facts.number("wardrobe-tag-line", "x") + 4, facts.number("wardrobe-tag-line", "y") + 1), "#c9102a");
    EXPECT_EQ(facts.number("wardrobe-tag-line", "y") + 2,
              facts.number("wardrobe-name-tag", "y") + facts.number("wardrobe-name-tag", "height"));

    // The dark look: a paid order's status in light green, one not confirmed in the ink at 70 %.
    shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    facts = bought;
    EXPECT_EQ(facts.text("wardrobe-purchase-0-status-text"), "pending");
    EXPECT_EQ(facts.text("wardrobe-purchase-1-status-text"), "Paid");
    const auto* neutral = facts.element("wardrobe-purchase-0-status-text");
    const auto* positive = facts.element("wardrobe-purchase-1-status-text");
    ASSERT_TRUE(neutral && positive);
    EXPECT_EQ(positive->find("textColour")->as_string()->view(), "#b8f5cf");
    EXPECT_EQ(neutral->find("textColour")->as_string()->view(), "#ffffff");
    EXPECT_EQ(facts.number("wardrobe-purchase-0-status", "height"), 24);
    // Inside the pill's padding against the row just left of it: the neutral pill lets the row through, the paid
    // one lays green over it.
    const auto channel = [&](double x, double y, int c) {
        if (x < 0 || y < 0 || x >= shot->width || y >= shot->height) return -1000;
        return static_cast<int>(shot->rgba[(static_cast<std::size_t>(y) * shot->width + static_cast<std::size_t>(x)) * 4 + c]);
    };
    for (const char* pill : {"wardrobe-purchase-0-status", "wardrobe-purchase-1-status"}) {
        SCOPED_TRACE(pill);
        const double x = facts.number(pill, "x"), y = facts.number(pill, "y") + 12;
        const int red = channel(x + 5, y, 0) - channel(x - 4, y, 0), green = channel(x + 5, y, 1) - channel(x - 4, y, 1);
        if (std::string_view(pill).ends_with("0-status")) {
            EXPECT_LE(std::abs(red), 2);
            EXPECT_LE(std::abs(green), 2);
        } else {
            EXPECT_GT(green, red + 4);
        }
    }
    EXPECT_EQ(facts.text("wardrobe-purchase-0-order"), "Order t1");
}

// The page in the dark and light glass looks and nord's flat light look,
// kept as wardrobe-<look>.png under test-shots.
TEST_F(WardrobePage, GrabsInThreeLooks) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    struct Look {
        const char* name;
        const char* settings;
    };
    for (const Look look : {Look{"dark-glass", "{}"}, Look{"light-glass", R"({"appearance": "light"})"},
                            Look{"nord-light", R"({"appearance": "light", "theme": "nord"})"}}) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        const auto shot = shots / fmt::format("wardrobe-{}.png", look.name);
        fs::remove(shot);
        auto facts = window(fmt::format("wait-for wardrobe-notice-text browser; wait 300; grab {}", shot.string()));
        EXPECT_TRUE(fs::is_regular_file(shot)) << shot;
        // The hint row keeps inside the viewer column's padding at the default size.
        const double left = facts.number("wardrobe-viewer-column", "x") + 20;
        const double right = left + facts.number("wardrobe-viewer-column", "width") - 40;
        for (const char* id : {"wardrobe-hint", "wardrobe-reset"}) {
            EXPECT_GE(facts.number(id, "x"), left) << id;
            EXPECT_LE(facts.number(id, "x") + facts.number(id, "width"), right) << id;
        }
    }
}

}  // namespace
