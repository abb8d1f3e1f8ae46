// The Launcher's Shop against a program that logs its jobs and calls: what an
// order holds, the one checkout or look-up that may run, and what each
// answer opens and shows.
#include "launcher_view/shop/shop.hpp"

#include <gtest/gtest.h>

#include "json/codec.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace lv = launcher_view;
namespace sm = shell_messages;

// Presses the shop's buttons by name and plays back hand-made answers. A press becomes a job whose
// request is recorded in started, and apply_shop_answered then ends the busy state and may make a
// call that lands in calls. What is being bought lives in shell.shop, while the player, the
// catalogue and the claim come from shell.wardrobe, so both must be filled before an order makes
// sense. One running checkout blocks the next, so a test answers an order before it expects
// another.
const std::string alex = "0123456789abcdef0123456789abcdef";
const std::string steve = "fedcba9876543210fedcba9876543210";

struct ShopFixture : ::testing::Test {
    launcher_view_test::Started started;
    std::vector<std::pair<std::string, json::Value>> calls;
    // The lambda runs while the fixture is being built and captures this, so started and calls
    // have to stay declared above hooks. Its call hook logs the request and reports success with
    // an empty object, which means a call never fails in these tests.
    lv::ShellHooks hooks = [this] {
        auto h = started.hooks();
        h.call = [this](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
            calls.emplace_back(std::string(name), request);
            return json::Value(json::Object{});
        };
        return h;
    }();
    lv::Shell shell;

    // Every test begins with Alex signed in and a supporter item "heart" priced from 500 to 2000
    // in USD only. The wardrobe is emplaced by hand, so no load job appears in started.jobs and
    // the tests can compare that list exactly.
    void SetUp() override {
        wardrobe::Catalogue catalogue;
        catalogue.supporter = wardrobe::Supporter{"heart", {{"USD", 500}}, {{"USD", 2000}}};
        wardrobe::Me me;
        me.uuid = alex;
        me.name = "Alex";
        shell.wardrobe.wardrobe.emplace();
        shell.wardrobe.wardrobe->saved.catalogue = catalogue;
        shell.wardrobe.wardrobe->saved.me = me;
    }
    const json::Value& order(std::size_t at = 0) const { return started.requests.at(at); }
    // Copies the field out as a string. The field must exist and hold a string, since neither step
    // is checked.
    static std::string text(const json::Value& value, std::string_view name) {
        return std::string(value.find(name)->as_string()->view());
    }
    // Builds a successful checkout answer, with no error set; the tests vary only the transaction
    // and the player it names.
    sm::ShopAnswered checkout(std::string transaction, std::string uuid) {
        return {.job = "checkout", .transaction_id = std::move(transaction), .uuid = std::move(uuid)};
    }
};

TEST_F(ShopFixture, AnOrderHoldsOneItemTheCurrencyAndTheSupportersAmountAlone) {
    // Stepping 500 by 100 stores 600 before anything is ordered. The hat's order below must still
    // carry no amount, although one is waiting in the shop state.
    lv::step_supporter_amount(shell, 100, 500, 500, 2000);
    shell.shop.item = "hat2";
    EXPECT_TRUE(lv::shop_click(shell, hooks, "shop-buy"));
    ASSERT_EQ(started.jobs, std::vector<std::string>{"shop-checkout"});
    EXPECT_EQ(json::to_string(order()), R"({"name":"Alex","items":["hat2"],"currency":"USD","gift":false})");
    // A second press before the answer sends nothing.
    lv::shop_click(shell, hooks, "shop-buy");
    EXPECT_EQ(started.jobs.size(), 1u);

    // The answer clears the busy state; without it the next press would be swallowed like the
    // second one above.
    lv::apply_shop_answered(shell, hooks, checkout("txn_01h", alex));
    shell.shop.currency = "EUR";
    // "heart" is the supporter id from SetUp, so this order does carry the stepped 600. Changing
    // the currency to EUR leaves that amount as it was.
    shell.shop.item = "heart";
    lv::shop_click(shell, hooks, "shop-buy");
    ASSERT_EQ(started.jobs.size(), 2u);
    EXPECT_EQ(json::to_string(order(1)), R"({"name":"Alex","items":["heart"],"currency":"EUR","amount":600,"gift":false})");
}

TEST_F(ShopFixture, ThePaymentPageOpensOnlyForTheExpectedPlayersTransaction) {
    const std::string paying = "Finish paying in your browser. Your items reach the Wardrobe a moment later.";
    const std::string problem = "Torvane's cosmetics service had a problem. Try again later.";
    // The order is for Alex, so an answer naming Steve opens nothing even with a good id. The id
    // needs something after "txn_", and the prefix is matched with its case, which rules out
    // "txn_" and "TXN_abc".
    const struct {
        const char* transaction;
        std::string uuid;
        bool opens;
    } cases[] = {{"txn_01h", alex, true}, {"txn_01h", steve, false}, {"txn_", alex, false}, {"TXN_abc", alex, false}};
    for (const auto& c : cases) {
        // The log is shared by all the cases, so it is emptied for the count below to belong to
        // this case alone.
        calls.clear();
        lv::buy_item(shell, hooks, "hat2", false);
        EXPECT_TRUE(shell.shop.busy);
        lv::apply_shop_answered(shell, hooks, checkout(c.transaction, c.uuid));
        EXPECT_FALSE(shell.shop.busy);
        EXPECT_EQ(shell.shop.message, c.opens ? paying : problem) << c.transaction << " " << c.uuid;
        ASSERT_EQ(calls.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(text(calls[0].second, "transaction_id"), c.transaction);
        }
    }
    lv::buy_item(shell, hooks, "hat2", false);
    // An answer with an error shows that error's own message instead of the general one for a bad
    // transaction.
    lv::apply_shop_answered(shell, hooks, {.job = "checkout", .error = wardrobe::error_value(wardrobe::WardrobeError::offline())});
    EXPECT_EQ(shell.shop.message, wardrobe::wardrobe_error_message(wardrobe::WardrobeError::offline()));
}

TEST_F(ShopFixture, AGiftGoesToTheFriendFoundByName) {
    shell.shop.item = "hat2";
    lv::shop_click(shell, hooks, "shop-pay");
    EXPECT_TRUE(started.jobs.empty()) << "no friend yet";

    // A no-break space between plain spaces counts as blank, so neither the press nor drawing the
    // page may start a look-up or leave the shop busy.
    shell.shop.gift_name = " \u00a0 ";
    lv::shop_click(shell, hooks, "shop-find");
    lv::prepare_shop_page(shell, hooks);
    EXPECT_TRUE(started.jobs.empty());
    EXPECT_FALSE(shell.shop.busy);
    // The ideographic space at the end is trimmed as well as the plain ones in front, so the
    // request holds exactly "Steve_01".
    shell.shop.gift_name = "  Steve_01\u3000";
    lv::shop_click(shell, hooks, "shop-find");
    // The jobs are checked only after both the press and the page's preparation, so together they
    // must start one look-up and not two.
    lv::prepare_shop_page(shell, hooks);
    ASSERT_EQ(started.jobs, std::vector<std::string>{"shop-find-player"});
    EXPECT_EQ(text(order(), "name"), "Steve_01");
    lv::apply_shop_answered(shell, hooks, {.job = "find", .uuid = steve, .name = "Steve_01"});
    ASSERT_TRUE(shell.shop.gift_recipient);

    lv::shop_click(shell, hooks, "shop-pay");
    ASSERT_EQ(started.jobs.size(), 2u);
    // In a gift order the name is the friend's, not the buyer's, and gift is true.
    EXPECT_EQ(json::to_string(order(1)), R"({"name":"Steve_01","items":["hat2"],"currency":"USD","gift":true})");
    // Alex pays here, but the order expects Steve, so a well-formed transaction that names the
    // buyer is refused.
    lv::apply_shop_answered(shell, hooks, checkout("txn_01h", alex));
    EXPECT_TRUE(calls.empty()) << "the answer must name the friend";

    lv::apply_shop_answered(shell, hooks, {.job = "find", .error = wardrobe::error_value(wardrobe::WardrobeError::shop("name"))});
    EXPECT_EQ(shell.shop.message, "No Minecraft: Java Edition account has that name.");
}

TEST_F(ShopFixture, TheFounderSetIsClaimedDirectlyOnlyWhereTheOneClickClaimIsUnused) {
    // A reference into the saved player, so the later changes to claim reach the shop directly. It
    // holds only as long as saved.me is not replaced.
    auto& claim = shell.wardrobe.wardrobe->saved.me->claim;
    claim.open = true;
    claim.one_click = true;
    claim.claimed.reset();  // the service does not say: the free checkout
    lv::shop_click(shell, hooks, "shop-claim");
    ASSERT_EQ(started.jobs, std::vector<std::string>{"shop-checkout"});
    EXPECT_EQ(json::to_string(order()), R"({"name":"Alex","items":["founder_set"],"currency":"USD","gift":false})");
    lv::apply_shop_answered(shell, hooks, checkout("txn_1", alex));
    EXPECT_EQ(shell.shop.message, "Finish the free checkout in your browser. The set lands here a moment later.");

    // With claimed known to be false the claim can skip the checkout. It runs as a wardrobe job,
    // so the wardrobe must also be idle and have a session that has not expired, which the next
    // lines arrange.
    claim.claimed = false;
    shell.wardrobe.wardrobe->busy = false;
    shell.wardrobe.wardrobe->session = std::make_shared<const wardrobe::WardrobeSession>(
        wardrobe::WardrobeSession{"", alex, "Alex", std::chrono::steady_clock::now() + std::chrono::hours(1)});
    lv::shop_click(shell, hooks, "shop-claim");
    // The checkout from the first half is still in the list, so only the newest job is compared.
    EXPECT_EQ(started.jobs.back(), "wardrobe-claim");
}

// The rows cover a plain step, both ends, a start below the least, and bounds that leave no room.
// From 50, a step of -100 gives -50, which is raised to 500; arithmetic in the amount's unsigned
// type would wrap to a huge number and end at 2000 instead.
TEST_F(ShopFixture, TheSupporterStepperStaysWithinItsBounds) {
    const struct {
        std::int64_t step;
        std::uint32_t amount, least, most, now;
    } cases[] = {{100, 500, 500, 2000, 600}, {-100, 500, 500, 2000, 500}, {-100, 50, 500, 2000, 500},
                 {100, 2000, 500, 2000, 2000}, {100, 500, 500, 500, 500},  {-100, 0, 0, 100, 0}};
    for (const auto& c : cases) {
        lv::step_supporter_amount(shell, c.step, c.amount, c.least, c.most);
        EXPECT_EQ(shell.shop.supporter_amount, c.now) << c.step << " from " << c.amount;
    }
}

}  // namespace
