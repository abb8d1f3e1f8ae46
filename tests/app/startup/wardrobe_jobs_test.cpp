// The wardrobe's calls and jobs on the program's side of the window, through
// the start record as the window makes them, against the fake cosmetics
// service: who plays and their saved state, the saves of a change, the game's
// switches, and what a load and the claim refresh post.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/files.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/wardrobe_calls.hpp"
#include "startup/window_backend.hpp"
#include "support/fake_cosmetics.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"
#include "wardrobe/service.hpp"
#include "window_side.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace sm = shell_messages;

// Thirty-two hex digits without dashes. The accounts file, the fake service's player and the saved
// state's file name are all built from this one text, so the checks by uuid match only while they
// keep the same spelling.
const std::string alex = "0123456789abcdef0123456789abcdef";

using startup_test::keep;

using startup_test::Inbox;

// Each test gets its own folder, fake service and start record. Members are built from top to
// bottom and destroyed in reverse, and the order carries weight: the certificate is written under
// home, the service is given the certificate, env needs the service's address, and the backend
// comes after the environment, so it is destroyed before the variables and the service it may
// still use.
class WardrobeProgram : public ::testing::Test {
protected:
    support::TempDir home;
    support::TestCertificate certificate = support::TestCertificate::make(home.path());
    support::FakeCosmetics fake{certificate};
    support::ScopedEnv proxies = support::no_proxy_environment();
    support::ScopedEnv env{{"SSL_CERT_FILE", certificate.certificate.string()},
                           {"TORVANE_COSMETICS_API", fake.base()},
                           {"TORVANE_ENDPOINT_OVERRIDES", std::nullopt},
                           {"TORVANE_NO_KEYCHAIN", "1"}};
    run_context::Folders folders{nullptr, {home / "launcher", home / "game"}};
    startup::WindowBackend backend{folders};
    window::Start start;

    // The record has to be filled before a test goes through start.call or start.start_job. The
    // launcher folder is made here because plays() opens accounts.json with a plain stream, which
    // creates a file but not its folder. The player owns "hat", the one item the service is given.
    void SetUp() override {
        startup::fill_window_backend(start, backend);
        fs::create_directories(home / "launcher");
        fake.add_item("hat", "h1", "head", "Blue Hat");
        fake.add_player(alex, {"Alex", {"hat"}, {}, true, false});
    }
    // The caller's text finishes the JSON, so it must hold the "selected" member and the closing
    // brace, as in "selected": "Steve"}. Opening the stream empties the file, so a test can change
    // who plays halfway; the stream closes at the end of the statement, before the next call reads
    // it.
    void plays(std::string_view selected) {
        std::ofstream(home / "launcher" / "accounts.json")
            << R"({"accounts": [{"uuid": ")" << alex << R"(", "name": "Alex"}], "offline": ["Steve"], )"
            << selected;
    }
    // For calls that must succeed: a refusal fails the test and prints the reply. Tests that
    // expect a refusal go to start.call themselves.
    json::Value call(const char* name, json::Object request = {}) {
        json::Writer w;
        w.value(json::Value(std::move(request)));
        std::string reply;
        EXPECT_TRUE(start.call(start.program, name, w.str().data(), w.str().size(), keep, &reply)) << reply;
        return json::parse(reply).value();
    }
    // A true from start_job says only that the job was taken on; its result is posted to the inbox
    // later. Only the first post is decoded, so this suits jobs whose first message is the answer.
    sm::JobMessage job(const char* name, const std::string& request) {
        Inbox inbox;
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, name, request.data(), request.size(), Inbox::post, &inbox, keep, &reply))
            << reply;
        const auto first = inbox.first(30s);
        EXPECT_TRUE(first);
        return sm::decode(first.value().json).value();
    }
    // Gives the path without making the wardrobe folder, so a test that writes the file itself
    // creates the parent folder first.
    fs::path saved_file() const { return home / "launcher" / "wardrobe" / (alex + ".json"); }
};

TEST_F(WardrobeProgram, OpeningNamesTheMicrosoftPlayerOnlyWithTheirSavedState) {
    plays(R"("selected": "Steve"})");
    EXPECT_TRUE(call("wardrobe-open").find("uuid")->is_null()) << "an offline name counts as nobody";
    plays(R"("selected": ")" + alex + R"("})");
    fs::create_directories(saved_file().parent_path());
    ASSERT_TRUE(platform::write_atomically(saved_file(), R"({"catalogue":null,"me":null,"pending":[{"visible":false}]})"));
    const auto opened = call("wardrobe-open");
    EXPECT_EQ(opened.find("uuid")->as_string()->view(), alex);
    EXPECT_EQ(opened.find("name")->as_string()->view(), "Alex");
    EXPECT_EQ(opened.find("saved")->find("pending")->as_array()->size(), 1u);
    EXPECT_TRUE(opened.find("skin")->is_null());
}

TEST_F(WardrobeProgram, AChangeSavesTheStateAndAVisibilityChangeTheGamesFirstSwitch) {
    const auto saved = json::parse(R"({"catalogue":null,"me":null,"pending":[{"visible":false}]})").value();
    json::Object request;
    request.emplace_back("uuid", alex);
    request.emplace_back("saved", saved);
    // The request names one switch, yet the game's file is expected to hold both lines, the
    // unnamed one as false.
    request.emplace_back("mine", false);
    call("wardrobe-change", std::move(request));
    // Compared as text: the saved state must come through parsing and writing with the same
    // members in the same order and no added spaces.
    EXPECT_EQ(support::read_file(saved_file()), R"({"catalogue":null,"me":null,"pending":[{"visible":false}]})");
    EXPECT_EQ(support::read_file(home / "game" / "torvane-extras.txt"), "cosmeticsMine:false\ncosmeticsHideFx:false\n");

    // A uuid that is no player's names no file.
    json::Object forged;
    // Joined to the wardrobe folder as it stands, this would give launcher/wardrobe/../x.json,
    // which is launcher/x.json, the path looked at below. The call itself is still answered as
    // done.
    forged.emplace_back("uuid", "../x");
    forged.emplace_back("saved", saved);
    call("wardrobe-change", std::move(forged));
    EXPECT_FALSE(fs::exists(home / "launcher" / "x.json"));
    // The one entry is the state saved by the first request, so a file under some other name in
    // this folder would show here too.
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "launcher" / "wardrobe"), fs::directory_iterator()), 1);
}

// The window's records read what the program writes: nobody is a bare null
// uuid, a player without a cached skin a null skin, the switches as saved.
TEST_F(WardrobeProgram, TheCallsAnswerAsTheirRecords) {
    const startup_test::CallHook through{start};
    std::string raw;
    ASSERT_TRUE(start.call(start.program, "wardrobe-open", "{}", 2, keep, &raw));
    EXPECT_EQ(raw, R"({"uuid":null})");
    plays(R"("selected": ")" + alex + R"("})");
    const auto opened = sm::call(through, sm::WardrobeOpen{});
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(opened->uuid, alex);
    EXPECT_EQ(opened->name, "Alex");
    ASSERT_TRUE(opened->saved && opened->saved->find("pending"));
    // Two layers of optional: the outer one says whether the member was in the reply, the inner
    // one whether it held a text. A reply without "skin" would leave the outer one empty and
    // compare unequal.
    EXPECT_EQ(opened->skin, std::optional<std::optional<std::string>>(std::nullopt)) << "named, with a null skin";
    EXPECT_EQ(opened->slim, false);

    ASSERT_TRUE(sm::call(through, sm::WardrobeSaveSwitches{.mine = false, .hide_fx = true, .others = 1}));
    const auto switches = sm::call(through, sm::WardrobeSwitches{});
    ASSERT_TRUE(switches) << switches.error().message();
    EXPECT_FALSE(switches->mine);
    EXPECT_TRUE(switches->hide_fx);
    EXPECT_EQ(switches->others, 1u);
    EXPECT_TRUE(switches->listed);

    std::string refused;
    // The length 14 counts the characters of {"mine":"yes"} and must follow the text if it
    // changes. Only the start of the refusal is compared, since the JSON reader's own words come
    // after it.
    EXPECT_FALSE(start.call(start.program, "wardrobe-save-switches", R"({"mine":"yes"})", 14, keep, &refused));
    EXPECT_TRUE(refused.starts_with("the window's request does not read: ")) << refused;
}

// Works on plain JSON instead of the records, so the field names on the wire are checked by
// themselves; a name changed alike in both records would otherwise go unseen.
TEST_F(WardrobeProgram, TheSwitchesReadBackAsThePageWroteThem) {
    json::Object written;
    written.emplace_back("mine", true);
    written.emplace_back("hide_fx", true);
    written.emplace_back("others", std::uint64_t{2});
    call("wardrobe-save-switches", std::move(written));
    const auto read = call("wardrobe-switches");
    EXPECT_EQ(*read.find("mine")->as_bool(), true);
    EXPECT_EQ(*read.find("hide_fx")->as_bool(), true);
    EXPECT_EQ(*read.find("others")->as_u64(), 2u);
    EXPECT_EQ(*read.find("listed")->as_bool(), true);
}

// With no saved sign-in behind the account the join fails: the catalogue and the item
// files still come, the finish is never asked, and the job says why.
TEST_F(WardrobeProgram, ALoadPostsItsStateItemFilesAndTheJoinsRefusal) {
    plays(R"("selected": ")" + alex + R"("})");
    const std::string request = R"({"uuid": ")" + alex + R"(", "name": "Alex", "generation": 4, "saved": {"catalogue":null,"me":null,"pending":[]}, "session": false})";
    auto posted = job("wardrobe-load", request);
    ASSERT_TRUE(std::holds_alternative<sm::WardrobeAnswered>(posted));
    const auto& answer = std::get<sm::WardrobeAnswered>(posted);
    EXPECT_EQ(answer.uuid, alex);
    // The load's number comes back as it was sent, so an answer can be matched to the load that
    // asked for it.
    EXPECT_EQ(answer.generation, 4u);
    ASSERT_EQ(answer.models.size(), 1u);
    EXPECT_EQ(answer.models[0].id, "hat");
    EXPECT_EQ(answer.models[0].file, support::minimal_item_file("hat", "head"));
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->find("text")->as_string()->view(), "Sign in again in your browser.");
    EXPECT_FALSE(answer.session_ms);
    for (const auto& sent : fake.sequence()) EXPECT_NE(sent, "POST /v1/auth/finish");
    // Nothing in this test wrote the file before, so it comes from the load, which saves the state
    // even though the join failed.
    EXPECT_TRUE(fs::exists(saved_file()));
}

TEST_F(WardrobeProgram, TheClaimRefreshPostsThePublicWindowAndThePlayersSavedOne) {
    plays(R"("selected": ")" + alex + R"("})");
    fs::create_directories(saved_file().parent_path());
    // The two halves of the answer have different sources: "claimed" can be true only from this
    // file, while the shop's "open" is read from the service's answer.
    ASSERT_TRUE(platform::write_atomically(
        saved_file(), R"({"catalogue":null,"me":{"uuid":")" + alex +
                          R"(","name":"Alex","owned":[],"equipped":{},"visible":true,"claim":{"state":"open","items":[],"claimed":true},"purchases":[]},"pending":[]})"));
    auto posted = job("cosmetics-claim-refresh", "{}");
    ASSERT_TRUE(std::holds_alternative<sm::ClaimsRefreshed>(posted));
    const auto& claims = std::get<sm::ClaimsRefreshed>(posted);
    ASSERT_TRUE(claims.shop);
    EXPECT_EQ(*claims.shop->find("open")->as_bool(), true);
    ASSERT_TRUE(claims.saved);
    EXPECT_EQ(*claims.saved->find("claimed")->as_bool(), true);
}

}  // namespace

namespace {

// The Shop's order goes out without a session and its answer names the
// transaction; a gift's friend is looked up by name, a name the game cannot
// have without asking; the payment page opens only for a checkout's id.
TEST_F(WardrobeProgram, TheShopsCheckoutLookUpAndPaymentPage) {
    // std::get throws when the message is of another kind, so a wrong answer ends the test here
    // instead of being read as a shop answer.
    auto answered = [](sm::JobMessage message) { return std::get<sm::ShopAnswered>(std::move(message)); };
    auto bought = answered(job("shop-checkout", R"({"name":"Alex","items":["hat2"],"currency":"USD","gift":false})"));
    EXPECT_EQ(bought.job, "checkout");
    EXPECT_FALSE(bought.error);
    EXPECT_EQ(bought.transaction_id, "txn_1");
    EXPECT_EQ(bought.uuid, "u");
    const auto sent = fake.requests("/v1/web/checkout");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].header("Authorization"));
    const auto order = json::parse(sent[0].body).value();
    EXPECT_EQ(order.find("name")->as_string()->view(), "Alex");
    EXPECT_EQ(order.find("currency")->as_string()->view(), "USD");
    // The order carries no price of its own.
    EXPECT_FALSE(order.find("amount"));

    auto found = answered(job("shop-find-player", R"({"name":"Alex"})"));
    EXPECT_EQ(found.job, "find");
    EXPECT_EQ(found.uuid, alex);
    EXPECT_EQ(found.owned, std::vector<std::string>{"hat"});
    // A hyphen cannot stand in a Minecraft name, so the refusal comes without a lookup; the count
    // of requests below is what proves it.
    auto refused = answered(job("shop-find-player", R"({"name":"a-b"})"));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(wardrobe::wardrobe_error_message(*wardrobe::error_from_value(*refused.error)),
              "No Minecraft: Java Edition account has that name.");
    EXPECT_EQ(fake.requests("/v1/players/a-b").size(), 0u);

    // A scripted program stands in for xdg-open. Its folder comes first in PATH, so it is found
    // before the system's own opener and no browser starts.
    support::Scripted browser{home / "browser"};
    browser.answer(R"({"*": {"stdout": "", "exit": 0}})");
    browser.install_as(home / "bin" / "xdg-open");
    support::ScopedEnv path{{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}, {"SCRIPTED_PROGRAM", browser.variable()}};
    call("shop-open-payment", json::Object{{"transaction_id", "txn_01h"}});
    // The opener can still be running when the call returns. The loop looks up to 200 times, 25 ms
    // apart, so it gives up after about 5 seconds and leaves the comparison below to fail.
    for (int i = 0; i < 200 && browser.args().empty(); ++i) std::this_thread::sleep_for(25ms);
    EXPECT_EQ(browser.args(), (std::vector<std::vector<std::string>>{{"https://torvane.net/shop/pay?_ptxn=txn_01h"}}));
    json::Writer w;
    w.value(json::Value(json::Object{{"transaction_id", "https://elsewhere.example/"}}));
    std::string reply;
    // Sent without the helper, since call() expects success. The count below stays at one, so the
    // refused id started no opener.
    EXPECT_FALSE(start.call(start.program, "shop-open-payment", w.str().data(), w.str().size(), keep, &reply));
    EXPECT_EQ(browser.args().size(), 1u);
}

}  // namespace
