// The Shop as a player meets it: the real program's window against the fake
// cosmetics service on 127.0.0.1, driven by pointer and key steps, its orders
// and look-ups read in the fake's log, the payment page in the stand-in
// browser's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "cosmetics_sign_in.hpp"
#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "pictures/pictures.hpp"
#include "platform/base64.hpp"
#include "support/png.hpp"
#include "support/fake_cosmetics.hpp"
#include "support/fake_http.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"

namespace fs = std::filesystem;

namespace {

const std::string alex = "0123456789abcdef0123456789abcdef";
const std::string steve = "fedcba9876543210fedcba9876543210";

// Two collections' worth of items in three currencies: the summer pack is the
// hero, the caped look the one other set, the cape's collection is not listed
// (so it sits in the untitled section with the tag), and the supporter tag is
// sold only through its own tile.
std::string catalogue(const std::string& cape_name, const std::string& claim) {
    return R"({"items":[)"
           R"({"id":"hat","hash":"h1","slot":"head","names":{"en_us":"Blue Hat","de_de":"Blauer Hut"},)"
           R"("prices":{"USD":500,"EUR":450,"GBP":400},"collection":"summer"},)"
           R"({"id":"hat2","hash":"h2","slot":"head","names":{"en_us":"Straw Hat"},)"
           R"("prices":{"USD":300,"EUR":250,"GBP":200},"collection":"summer"},)"
           R"({"id":"cape","hash":"c1","slot":"back","names":{"en_us":)" + cape_name + R"(},)"
           R"("prices":{"USD":400,"EUR":350,"GBP":300},"collection":"lost"},)"
           R"({"id":"tag","hash":"t1","slot":"name_tag","names":{"en_us":"Gold Tag"},"prices":{"USD":200,"EUR":150,"GBP":100}},)"
           R"({"id":"sup","hash":"s1","slot":"name_tag","names":{"en_us":"Supporter"},"prices":{"USD":100,"EUR":100,"GBP":100}}],)"
           R"("sets":[{"id":"duo","names":{"en_us":"Summer Duo","de_de":"Sommerpaar"},"items":["hat","hat2"],)"
           R"("prices":{"USD":700,"EUR":600,"GBP":500}},)"
           R"({"id":"look","names":{"en_us":"Caped Look"},"items":["hat","cape"],"prices":{"USD":800,"EUR":700,"GBP":600}}],)"
           R"("collections":[{"id":"summer","names":{"en_us":"Summer","de_de":"Sommer"},"pack":"duo"}],)"
           R"("supporter":{"item":"sup","min":{"USD":500,"EUR":500,"GBP":500},"max":{"USD":2000,"EUR":2000,"GBP":2000}},)"
           R"("currencies":["USD","EUR","GBP"],"claim":)" + claim + "}";
}
const std::string open_claim = R"({"state":"open","items":["hat"],"open":true,"one_click":true})";

// An extra variable's value that leaves the variable out.
const std::string unset = "\x01unset";

struct ShopPage : ::testing::Test {
    support::TempDir home;
    support::TestCertificate certificate = support::TestCertificate::make(home.path());
    support::FakeCosmetics fake{certificate};
    // Where a catalogue's markup would send the window, if it read it.
    support::FakeHttp spy;

    void SetUp() override {
        for (const auto& [id, hash, slot] : {std::tuple{"hat", "h1", "head"}, {"hat2", "h2", "head"}, {"cape", "c1", "back"},
                                             {"tag", "t1", "name_tag"}, {"sup", "s1", "name_tag"}})
            fake.add_item(id, hash, slot, id);
        fake.set_catalogue(catalogue("\"Grey Cape\"", open_claim));
        fake.set_claim(open_claim, {"hat"});
        fake.add_player(alex, {"Alex", {}, {}, true, std::nullopt});
        fake.add_player(steve, {"Steve_01", {"hat2"}, {}, true, std::nullopt});
        fs::create_directories(home / "launcher" / "wardrobe");
        fs::create_directories(home / "game");
        plays(alex);
        settings("{}");
        saved(R"({"state":"open","items":["hat"],"open":true,"one_click":true})");
    }
    // What this computer kept of Alex's wardrobe: the shop shows it at once,
    // and with no sign-in saved behind the account it stays Alex's `me`.
    void saved(const std::string& claim, const std::string& cape_name = "\"Grey Cape\"") {
        kept(catalogue(cape_name, open_claim), claim);
    }
    void kept(const std::string& catalogue_json, const std::string& claim) {
        std::ofstream(home / "launcher" / "wardrobe" / (alex + ".json"))
            << R"({"catalogue":)" << catalogue_json << R"(,"me":{"uuid":")" << alex
            << R"(","name":"Alex","owned":[],"equipped":{},"visible":true,"claim":)" << claim
            << R"(,"purchases":[]},"pending":[]})";
    }
    void plays(const std::string& selected) {
        std::ofstream(home / "launcher" / "accounts.json")
            << R"({"accounts": [{"uuid": ")" << alex << R"(", "name": "Alex"}], "offline": ["Steve"], "selected": ")"
            << selected << R"("})";
    }
    void settings(const std::string& json) { std::ofstream(home / "launcher" / "settings.json") << json; }
    void checkout_answers(const std::string& uuid, const std::string& transaction = "txn_01h") {
        fake.script("POST /v1/web/checkout",
                    {support::Reply{.status = 200,
                                    .headers = {{"Content-Type", "application/json"}},
                                    .body = R"({"transaction_id":")" + transaction + R"(","uuid":")" + uuid + "\"}"}});
    }
    window_test::GrabFacts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"TORVANE_COSMETICS", "1"},
                    {"TORVANE_COSMETICS_API", fake.base()},
                    {"SSL_CERT_FILE", certificate.certificate.string()},
                    {"LANG", "en_US.UTF-8"},
                    {"TZ", "UTC"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_LAUNCHER_PAGE", "shop"}});
        window_test::make_headless(env, home / "grab", steps);
        for (const auto& [name, value] : extra) env[name] = value;
        std::erase_if(env, [](const auto& entry) { return entry.second == unset; });
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        return {window_test::checked_facts(ran, home / "grab", {.binding_loops = false})};
    }
    // The browser stand-in on PATH as xdg-open.
    std::map<std::string, std::string> with_browser(support::Scripted& browser) const {
        browser.answer(R"({"*": {"stdout": "", "exit": 0}})");
        browser.install_as(home / "bin" / "xdg-open");
        return {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}, {"SCRIPTED_PROGRAM", browser.variable()}};
    }
    std::size_t sent(std::string_view route) const {
        const auto log = fake.sequence();
        return static_cast<std::size_t>(std::ranges::count(log, route));
    }
    static double top(const window_test::GrabFacts& facts, std::string_view id) { return facts.number(id, "y"); }
};

// The listing in order: the hero with its count, price and Buy; the other
// set under "Looks"; the summer items under their collection's name; the cape
// of an unlisted collection and the tag untitled; the founder set and the
// supporter last, the supporter item nowhere else. Prices follow the
// currency picked, and a name tag's tile shows its plate and asks for no
// picture. A name with markup shows as its characters and nothing fetches it.
TEST_F(ShopPage, TheListingInOrderWithItsPricesAndPlainNames) {
    const auto odd = fmt::format(R"(<img src="{}">)", spy.url("/x"));
    const auto quoted = fmt::format(R"("<img src=\"{}\">")", spy.url("/x"));
    fake.set_catalogue(catalogue(quoted, open_claim));
    saved(open_claim, quoted);
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    // The tag's tile is below the fold: brought into view, it draws its plate.
    auto facts = window(fmt::format("wait-for shop-hero-title Summer; wait 300; grab {}; reveal shop-tile-tag; wait 200",
                                    (shots / "shop-listing.png").string()));
    EXPECT_EQ(facts.text("shop-hero-title"), "Summer Duo");
    EXPECT_EQ(facts.text("shop-hero-count"), "2 items");
    EXPECT_EQ(facts.text("shop-hero-price"), "$7.00");
    EXPECT_TRUE(facts.shown("shop-hero-buy"));
    EXPECT_EQ(facts.text("shop-section-0-title"), "Looks");
    EXPECT_EQ(facts.element("shop-section-0-title")->find("fontFamily")->as_string()->view(), "Bricolage Grotesque Heading");
    EXPECT_EQ(facts.text("shop-tile-look-label"), "$8.00");
    EXPECT_FALSE(facts.element("shop-tile-duo"));
    EXPECT_EQ(facts.text("shop-section-1-title"), "Summer");
    EXPECT_EQ(facts.text("shop-tile-hat-title"), "Blue Hat");
    EXPECT_EQ(facts.text("shop-tile-hat2-label"), "$3.00");
    EXPECT_FALSE(facts.shown("shop-section-2-title"));
    EXPECT_EQ(facts.text("shop-tile-cape-title"), odd);
    EXPECT_EQ(facts.text("shop-tile-founder_set-label"), "Free for founders");
    EXPECT_EQ(facts.text("shop-tile-sup-label"), "$5.00+");
    EXPECT_EQ(facts.text("shop-tile-sup-plate-name"), "Alex");
    EXPECT_TRUE(facts.shown("shop-tile-tag-plate"));
    EXPECT_FALSE(facts.shown("shop-tile-tag-picture"));
    EXPECT_TRUE(facts.shown("shop-currency-GBP"));
    EXPECT_EQ(spy.count("/x"), 0u);

    // Picked, the pound stays across frames; under de-AT the euro is chosen first.
    facts = window("wait-for shop-hero-title Summer; click shop-currency-GBP; wait 200; reveal shop-tile-hat; hover shop-tile-hat; wait 200");
    EXPECT_EQ(facts.text("shop-hero-price"), "£5.00");
    EXPECT_EQ(facts.text("shop-tile-hat-label"), "£4.00");
    settings(R"({"language": "en"})");
    facts = window("wait-for shop-hero-title Summer; wait 200", {{"LANG", "de_AT.UTF-8"}});
    EXPECT_EQ(facts.text("shop-hero-price"), "€6.00");
    EXPECT_EQ(spy.count("/x"), 0u);
}

// The pointer lifts the tile under it by 6 px inside its box and edges it in
// the slot's colour; moving on to the next tile leaves only that one lifted.
TEST_F(ShopPage, HoverLiftsOnlyTheTileUnderThePointer) {
    const auto shot = home / "hover.png";
    auto facts = window(fmt::format("wait-for shop-hero-title Summer; reveal shop-tile-hat; hover shop-tile-hat; wait 200; "
                                    "reveal shop-tile-hat2; hover shop-tile-hat2; wait 300; grab {}",
                                    shot.string()));
    EXPECT_DOUBLE_EQ(top(facts, "shop-tile-hat") - top(facts, "shop-tile-hat2"), 6);
    // The middle of each card's lower edge, where the backdrop's tint has faded:
    // the hovered hat's border is the head slot's orange, the other's is not.
    const auto picture = pictures::decode_picture_fitted(shot, 4096);
    ASSERT_TRUE(picture) << shot;
    const auto edge = [&](std::string_view id) {
        const auto x = static_cast<std::uint32_t>(facts.number(id, "x") + facts.number(id, "width") / 2);
        const auto y = static_cast<std::uint32_t>(facts.number(id, "y") + facts.number(id, "height") - 1);
        const auto* p = &picture->rgba[(std::size_t{y} * picture->width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto near_orange = [](std::array<int, 3> c) {
        return std::abs(c[0] - 0xf2) <= 40 && std::abs(c[1] - 0xa1) <= 40 && std::abs(c[2] - 0x3b) <= 40;
    };
    EXPECT_TRUE(near_orange(edge("shop-tile-hat2"))) << fmt::format("{}", edge("shop-tile-hat2"));
    EXPECT_FALSE(near_orange(edge("shop-tile-hat"))) << fmt::format("{}", edge("shop-tile-hat"));
    facts = window("wait-for shop-hero-title Summer; reveal shop-tile-hat2; hover shop-tile-hat2; wait 300");
    EXPECT_DOUBLE_EQ(top(facts, "shop-tile-hat") - top(facts, "shop-tile-hat2"), 6);
    facts = window("wait-for shop-hero-title Summer; reveal shop-tile-hat; hover shop-tile-hat; wait 300");
    EXPECT_DOUBLE_EQ(top(facts, "shop-tile-hat2") - top(facts, "shop-tile-hat"), 6);
}

// Buying opens the item view's order: one POST without a session for a
// double click, the payment page of the checkout's id in the browser and the
// line that says what happens next. While the service holds the answer, Buy
// is dimmed and clicks send nothing more.
TEST_F(ShopPage, BuyingSendsOneOrderAndOpensThePaymentPage) {
    checkout_answers(alex);
    support::Scripted browser{home / "browser"};
    const auto env = with_browser(browser);
    auto facts = window("wait-for shop-tile-hat2; reveal shop-tile-hat2; click shop-tile-hat2; wait-for shop-buy; click shop-buy; click shop-buy; "
                        "wait-for shop-status browser; wait 200",
                        env);
    EXPECT_EQ(facts.text("shop-item-title"), "Straw Hat");
    EXPECT_EQ(facts.text("shop-item-label"), "$3.00");
    EXPECT_EQ(facts.text("shop-status"), "Finish paying in your browser. Your items reach the Wardrobe a moment later.");
    EXPECT_EQ(facts.text("shop-tax-note"), "US sales tax is added where a state charges it.");
    EXPECT_TRUE(facts.shown("wardrobe-viewer"));
    const auto orders = fake.requests("/v1/web/checkout");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_FALSE(orders[0].header("Authorization"));
    const auto order = json::parse(orders[0].body).value();
    EXPECT_EQ(order.find("name")->as_string()->view(), "Alex");
    EXPECT_EQ(order.find("currency")->as_string()->view(), "USD");
    EXPECT_EQ(order.find("items")->as_array()->at(0).as_string()->view(), "hat2");
    EXPECT_FALSE(order.find("amount"));
    for (int i = 0; i < 200 && browser.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(browser.args(), (std::vector<std::vector<std::string>>{{"https://torvane.net/shop/pay?_ptxn=txn_01h"}}));

    // Held: dimmed, and a click sends nothing while the window keeps drawing.
    fake.hold("POST /v1/web/checkout");
    const auto clicked = home / "clicked";
    std::thread service([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!fs::exists(clicked) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fake.release("POST /v1/web/checkout");
    });
    facts = window(fmt::format("wait-for shop-tile-hat2; reveal shop-tile-hat2; click shop-tile-hat2; wait-for shop-buy; click shop-buy; wait 300; "
                               "click shop-buy; wait 200; grab {}; grab-facts {}; touch {}",
                               (home / "held.png").string(), (home / "held").string(), clicked.string()),
                   env);
    service.join();
    // Read while still held: once released, the answer may undim the button before the run's end.
    auto held = json::parse(support::read_file(home / "held" / "window.json"));
    ASSERT_TRUE(held);
    EXPECT_DOUBLE_EQ(window_test::GrabFacts{std::move(*held)}.opacity("shop-buy"), 0.5);
    EXPECT_TRUE(fs::is_regular_file(home / "held.png"));
    EXPECT_EQ(fake.requests("/v1/web/checkout").size(), 2u);
}

// A checkout the service never answers ends at the request's time limit
// with the line for a service out of reach, and no browser opens.
TEST_F(ShopPage, ACheckoutNeverAnsweredSaysTheServiceIsOutOfReach) {
    support::Scripted browser{home / "browser"};
    fake.hold("POST /v1/web/checkout");
    auto facts = window("wait-for shop-tile-hat2; reveal shop-tile-hat2; click shop-tile-hat2; wait-for shop-buy; "
                        "click shop-buy; wait-for shop-status internet; wait 200",
                        with_browser(browser));
    fake.release("POST /v1/web/checkout");
    EXPECT_EQ(facts.text("shop-status"), "Could not reach Torvane's cosmetics service. Check your internet connection.");
    EXPECT_EQ(fake.requests("/v1/web/checkout").size(), 1u);
    EXPECT_TRUE(browser.args().empty());
}

// A checkout answered for someone else, or with an id the payment page does
// not take, opens nothing; the service's refusal says Paddle charged nothing.
TEST_F(ShopPage, ACheckoutThatCannotBeTrustedOpensNothing) {
    struct Case {
        std::function<void()> answer;
        const char* status;
    };
    const Case cases[] = {
        {[&] { checkout_answers(steve); }, "Torvane's cosmetics service had a problem. Try again later."},
        {[&] { checkout_answers(alex, "txn_a-b"); }, "Torvane's cosmetics service had a problem. Try again later."},
        {[&] {
             fake.script("POST /v1/web/checkout", {support::Reply{.status = 500,
                                                                  .headers = {{"Content-Type", "application/json"}},
                                                                  .body = R"({"error":"paddle"})"}});
         },
         "Paddle couldn't start the checkout. Nothing was charged."},
    };
    support::Scripted browser{home / "browser"};
    const auto env = with_browser(browser);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        c.answer();
        auto facts = window("wait-for shop-tile-hat; reveal shop-tile-hat; click shop-tile-hat; wait-for shop-buy; click shop-buy; "
                            "wait-for shop-status; wait 200",
                            env);
        EXPECT_EQ(facts.text("shop-status"), c.status);
    }
    EXPECT_TRUE(browser.args().empty());
}

// A gift: the friend is found by the name typed and Enter, the order names
// the friend and is a gift, and the page opens only for the friend's id. A
// name the game cannot have is refused with no request; a friend who owns
// the item gets no Pay.
TEST_F(ShopPage, AGiftIsFoundByNameAndPaidForTheFriend) {
    checkout_answers(steve);
    support::Scripted browser{home / "browser"};
    const auto env = with_browser(browser);
    const std::string gift = "wait-for shop-tile-hat; reveal shop-tile-hat; click shop-tile-hat; wait-for shop-gift; click shop-gift; "
                             "wait-for shop-gift-field; click shop-gift-field; ";
    auto facts = window(gift + "type Steve_01; key Return; wait-for shop-friend Steve; click shop-pay; "
                               "wait-for shop-status browser; wait 200",
                        env);
    EXPECT_EQ(facts.text("shop-friend"), "For Steve_01");
    EXPECT_EQ(fake.requests("/v1/players/Steve_01").size(), 1u);
    const auto orders = fake.requests("/v1/web/checkout");
    ASSERT_EQ(orders.size(), 1u);
    const auto order = json::parse(orders[0].body).value();
    EXPECT_EQ(order.find("name")->as_string()->view(), "Steve_01");
    EXPECT_EQ(*order.find("gift")->as_bool(), true);
    for (int i = 0; i < 200 && browser.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(browser.args().size(), 1u);

    facts = window(gift + "type Steve_01; click shop-find; wait-for shop-friend Steve; wait 200");
    EXPECT_EQ(facts.text("shop-pay-label"), "Pay $5.00 in your browser");
    facts = window("wait-for shop-tile-hat2; reveal shop-tile-hat2; click shop-tile-hat2; wait-for shop-gift; click shop-gift; "
                   "wait-for shop-gift-field; click shop-gift-field; type Steve_01; key Return; wait-for shop-friend Steve; "
                   "wait 200");
    EXPECT_EQ(facts.text("shop-friend-owns"), "Owned");
    EXPECT_FALSE(facts.shown("shop-pay"));

    facts = window(gift + "type a-b; key Return; wait-for shop-status; wait 200");
    EXPECT_EQ(facts.text("shop-status"), "No Minecraft: Java Edition account has that name.");
    EXPECT_EQ(fake.requests("/v1/players/a-b").size(), 0u);
}

// The supporter's amount starts at its least, the stepper keeps it between
// its bounds, and buying it sends the amount chosen.
TEST_F(ShopPage, TheSupporterStepperStaysWithinItsBounds) {
    checkout_answers(alex);
    support::Scripted browser{home / "browser"};
    auto facts = window("wait-for shop-tile-sup; reveal shop-tile-sup; click shop-tile-sup; wait-for shop-amount; click shop-less; wait 100; "
                        "click shop-more; wait 100; click shop-more; wait 100; click shop-more; wait 100; click shop-more; "
                        "wait 100; click shop-buy; wait-for shop-status; wait 200",
                        with_browser(browser));
    EXPECT_EQ(facts.text("shop-amount"), "$9.00");
    EXPECT_FALSE(facts.shown("shop-item-label"));
    const auto orders = fake.requests("/v1/web/checkout");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(*json::parse(orders[0].body).value().find("amount")->as_u64(), 900u);
}

// The founder set: without a known claim it goes through a free checkout of
// the set in dollars; claimed, it reads Owned and has no button; closed and
// never claimed, it is not offered at all.
TEST_F(ShopPage, TheFounderSetsFreeCheckoutOrOwned) {
    checkout_answers(alex);
    support::Scripted browser{home / "browser"};
    auto facts = window("wait-for shop-tile-founder_set; reveal shop-tile-founder_set; click shop-tile-founder_set; wait-for shop-claim-label founder; "
                        "click shop-claim; click shop-claim; wait-for shop-claim-message browser; wait 200",
                        with_browser(browser));
    EXPECT_EQ(facts.text("shop-item-title"), "The founder set");
    EXPECT_EQ(facts.text("shop-claim-label"), "Claim the founder set");
    EXPECT_EQ(facts.text("shop-claim-message"),
              "Finish the free checkout in your browser. The set lands here a moment later.");
    const auto orders = fake.requests("/v1/web/checkout");
    ASSERT_EQ(orders.size(), 1u);
    const auto order = json::parse(orders[0].body).value();
    EXPECT_EQ(order.find("name")->as_string()->view(), "Alex");
    EXPECT_EQ(order.find("items")->as_array()->at(0).as_string()->view(), "founder_set");
    EXPECT_EQ(order.find("currency")->as_string()->view(), "USD");
    EXPECT_EQ(sent("POST /v1/claim"), 0u);

    saved(R"({"state":"closed","items":["hat"],"open":false,"one_click":false,"claimed":true})");
    facts = window("wait-for shop-tile-founder_set; reveal shop-tile-founder_set; wait-for shop-tile-founder_set-label Owned; "
                   "click shop-tile-founder_set; wait-for shop-claim-owned; "
                   "wait 200");
    EXPECT_EQ(facts.text("shop-claim-owned"), "Owned");
    EXPECT_FALSE(facts.shown("shop-claim"));
    saved(R"({"state":"closed","items":["hat"],"open":false,"one_click":false})");
    facts = window("wait-for shop-tile-sup; wait 200");
    EXPECT_FALSE(facts.element("shop-tile-founder_set"));
}

// Signed in, with the one-click claim offered: while the wardrobe loads the
// button reads "Claiming…", not dimmed, and a click on it sends nothing;
// once loaded it reads "Claim for free", a double click sends one claim and
// the set is owned.
TEST_F(ShopPage, TheOneClickClaimSendsOneClaimOnceTheWardrobeHasLoaded) {
    support::KeyringSession keyring;
    support::FakeMicrosoft microsoft;
    const auto extra = window_test::cosmetics_signed_in(home.path(), keyring, microsoft, fake, unset);
    ASSERT_FALSE(HasFailure());
    fake.add_player(alex, {"Alex", {}, {}, true, false});
    saved(R"({"state":"open","items":["hat"],"open":true,"one_click":true,"claimed":false})");
    // The load waits on the catalogue until the window has clicked during it.
    const auto loading = home / "loading", clicked = home / "clicked";
    std::size_t claims_while_loading = 0;
    fake.hold("GET /v1/catalogue");
    std::thread service([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!fs::exists(clicked) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        claims_while_loading = fake.requests("/v1/claim").size();
        fake.release("GET /v1/catalogue");
    });
    auto facts = window(fmt::format("wait-for shop-tile-founder_set; reveal shop-tile-founder_set; click shop-tile-founder_set; "
                                    "wait-for shop-claim-label Claiming; click shop-claim; wait 300; grab-facts {}; touch {}; "
                                    "wait-for shop-claim-label free; click shop-claim; click shop-claim; "
                                    "wait-for shop-claim-owned; wait 200",
                                    loading.string(), clicked.string()),
                        extra);
    service.join();
    const auto grab = json::parse(support::read_file(loading / "window.json"));
    ASSERT_TRUE(grab);
    const window_test::GrabFacts during{*grab};
    EXPECT_EQ(during.text("shop-claim-label"), "Claiming…");
    // Under the pointer at its hover's shade, not dimmed as a button that takes no click.
    EXPECT_GT(during.opacity("shop-claim"), 0.5);
    EXPECT_EQ(claims_while_loading, 0u);
    EXPECT_EQ(sent("POST /v1/claim"), 1u);
    EXPECT_EQ(facts.text("shop-claim-owned"), "Owned");
    EXPECT_FALSE(facts.shown("shop-claim"));
    EXPECT_EQ(fake.wardrobe(alex).claimed, true);
    EXPECT_EQ(sent("POST /v1/web/checkout"), 0u);
}

// A set with an emote, opened while the wardrobe's load still holds back its
// models: once they arrive the viewer wears the offer. With motion switched
// off it draws that outfit once and stays still, the emote does not play;
// with motion always on the emote keeps it drawing.
TEST_F(ShopPage, AnEmoteSetStaysStillWithMotionOff) {
    const std::string texture = platform::encode_base64(support::png_bytes(1, 1));
    fake.add_item({.id = "wave", .hash = "w1", .slot = "emote", .name = "Wave",
                   .file = R"({"format": 1, "id": "wave", "slot": "emote", "texture": {"png": ")" + texture +
                           R"("}, "parts": [], "emote": {"length": 40, "loop": true, "tracks": [{"part": "head", )"
                           R"("keys": [{"t": 0}, {"t": 20, "rotation": [0, 60, 0]}, {"t": 40}]}]}})"});
    const std::string dancing =
        R"({"items":[{"id":"hat","hash":"h1","slot":"head","names":{"en_us":"Blue Hat"},"prices":{"USD":500}},)"
        R"({"id":"wave","hash":"w1","slot":"emote","names":{"en_us":"Wave"},"prices":{"USD":300}}],)"
        R"("sets":[{"id":"dance","names":{"en_us":"Dance"},"items":["hat","wave"],"prices":{"USD":700}}],)"
        R"("collections":[],"currencies":["USD"],"claim":)" + open_claim + "}";
    fake.set_catalogue(dancing);
    kept(dancing, open_claim);
    struct Event {
        std::string kind;
        std::uint64_t items = 0;
    };
    const auto events = [](const fs::path& log) {
        std::vector<Event> read;
        std::ifstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            const auto event = json::parse(line);
            if (!event) continue;  // a line still being written
            const auto* items = event->find("items");
            read.push_back({std::string(event->find("kind")->as_string()->view()),
                            items && items->as_u64() ? *items->as_u64() : 0});
        }
        return read;
    };
    for (const auto& [motion, plays] : {std::pair{"off", false}, {"always", true}}) {
        SCOPED_TRACE(motion);
        const auto log = home / fmt::format("viewer-{}.log", motion);
        const auto opened = home / fmt::format("opened-{}", motion), dressed = home / fmt::format("dressed-{}", motion);
        // The load's catalogue, and the models with it, wait until the set is open.
        fake.hold("GET /v1/catalogue");
        bool worn = false;
        std::thread service([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            while (!fs::exists(opened) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            fake.release("GET /v1/catalogue");
            while (!worn && std::chrono::steady_clock::now() < until) {
                for (const auto& event : events(log)) worn = worn || (event.kind == "outfit" && event.items > 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::ofstream{dressed};
        });
        window(fmt::format("wait-for shop-hero-title Dance; click shop-hero-buy; wait-for wardrobe-viewer; touch {}; "
                           "wait-file {}; wait 2500",
                           opened.string(), dressed.string()),
               {{"TORVANE_LAUNCHER_MOTION", motion}, {"TORVANE_TEST_VIEWER_LOG", log.string()}});
        service.join();
        ASSERT_TRUE(worn) << "the hat never reached the viewer";
        // Counted in the log's order, not on a clock, so a slow machine's late
        // outfit is not taken for a moving one.
        const auto read = events(log);
        const auto last_outfit =
            std::find_if(read.rbegin(), read.rend(), [](const Event& e) { return e.kind == "outfit"; });
        ASSERT_NE(last_outfit, read.rend());
        EXPECT_EQ(last_outfit->items, 1u);
        const auto after = std::count_if(read.rbegin(), last_outfit, [](const Event& e) { return e.kind == "frame"; });
        if (plays) EXPECT_GT(after, 2) << "the emote did not play";
        else EXPECT_EQ(after, 1) << "the still outfit was drawn again";
    }
}

// An offline name is asked to sign in and nothing of the player's is asked
// for; a load that failed shows the failure and Retry, which opens the
// wardrobe again.
TEST_F(ShopPage, TheSignInPromptAndTheFailedLoad) {
    plays("Steve");
    auto facts = window("wait-for shop-sign-in-text; wait 300");
    EXPECT_EQ(facts.text("shop-sign-in-text"), "Sign in to use cosmetics.");
    EXPECT_TRUE(facts.shown("wardrobe-sign-in"));
    for (const auto& request : fake.sequence()) EXPECT_EQ(request, "GET /v1/shop");

    plays(alex);
    fake.script("GET /v1/catalogue", {support::Reply{.status = 500}, support::Reply{.status = 500}});
    facts = window("wait-for shop-failed-text; click shop-retry; wait 1500");
    EXPECT_EQ(facts.text("shop-failed-text"), "The shop didn't load.");
    EXPECT_GE(sent("GET /v1/catalogue"), 2u);
}

// The page in the dark and light glass looks and nord's flat light look,
// the listing and an open set, kept as shop-<look>-<view>.png under test-shots.
TEST_F(ShopPage, GrabsInThreeLooks) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    for (const auto& [look, json] : {std::pair{"dark-glass", "{}"}, {"light-glass", R"({"appearance": "light"})"},
                                     {"nord-light", R"({"appearance": "light", "theme": "nord"})"}}) {
        SCOPED_TRACE(look);
        settings(json);
        const auto listing = shots / fmt::format("shop-{}-listing.png", look);
        const auto set = shots / fmt::format("shop-{}-set.png", look);
        fs::remove(listing);
        fs::remove(set);
        window(fmt::format("wait-for shop-hero-title Summer; wait 300; grab {}; click shop-hero-buy; wait-for shop-contents; "
                           "wait 300; grab {}",
                           listing.string(), set.string()));
        EXPECT_TRUE(fs::is_regular_file(listing)) << listing;
        EXPECT_TRUE(fs::is_regular_file(set)) << set;
    }
}

}  // namespace
