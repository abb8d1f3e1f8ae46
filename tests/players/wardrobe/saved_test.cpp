/*
 * Pins down the player's saved wardrobe state as text, as a queue and as a file. The first tables
 * feed JSON through the reader and compare either the text written back or the exact error,
 * including where in the input it stood. The next tests cover the rules applied to that state in
 * memory: a new change pushes out queued ones it replaces, and the shop offers only currencies
 * that everything on sale shares. The last test runs loads and saves in a fixed sequence on one
 * folder, where each step depends on the file the step before left.
 */
#include "cases.hpp"
#include "support/wardrobe_fixtures.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"
#include "wardrobe/service.hpp"
#include "wardrobe/wardrobe.hpp"

using namespace wardrobe_tests;

namespace {

TEST(Saved, ReadsAndWritesByItsTable) {
    // The second text is either the state written back in full or the error expected. `catalogue`
    // and `me` may be absent and read as null, but `pending` is required. A list in member order
    // is accepted too, provided it has all three elements. Rows marked with a `ReadPath` hold for
    // that way of reading only.
    const ReadCase cases[] = {
        {R"({"pending":[]})", R"({"catalogue":null,"me":null,"pending":[]})"},
        {R"({"catalogue":null,"me":null,"pending":[]} )", R"({"catalogue":null,"me":null,"pending":[]})"},
        {R"([null,null,[]])", R"({"catalogue":null,"me":null,"pending":[]})"},
        {R"([null,null])", "invalid length 2, expected struct Saved with 3 elements"},
        {R"({})", "missing field `pending`"},
        {R"({"pending":[]} x)", "trailing characters", ReadPath::Text},
        {R"({"pending":null})", "invalid type: null, expected a sequence"},
        {R"({"catalogue":{"items":[]},"pending":[]})", "missing field `claim`"},
        {R"({"catalogue":{"items":[],"claim":["open",[],null,null]},"me":["u","n",[],{"head":"cap"},false,["open",[],null,null]],"pending":[{"equip":{"slot":"head","item":"cap"}},{"visible":false}]})",
         R"({"catalogue":{"items":[],"claim":{"state":"open","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false}},"me":{"uuid":"u","name":"n","owned":[],"equipped":{"head":"cap"},"visible":false,"claim":{"state":"open","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false},"purchases":[]},"pending":[{"equip":{"slot":"head","item":"cap"}},{"visible":false}]})"},
    };
    support::run_read_cases<wardrobe::Saved>(cases);
}

TEST(Change, ReadsAndWritesItsOneKeyForm) {
    // A change is an object with exactly one key. In its object form `equip` may leave out `item`,
    // which then means an emptied slot; in its list form both elements must be there, so ["head"]
    // fails where {"slot":"head"} passes. Reading from text and from a parsed value word some
    // errors differently, hence the separate rows for `{}` and 5.
    const ReadCase cases[] = {
        {R"({"pending":[{"equip":{"slot":"head"}}]})", R"({"catalogue":null,"me":null,"pending":[{"equip":{"slot":"head","item":null}}]})"},
        {R"({"pending":[{"equip":["head",null]},{"equip":{"item":"cap","slot":"back","x":1}}]})",
         R"({"catalogue":null,"me":null,"pending":[{"equip":{"slot":"head","item":null}},{"equip":{"slot":"back","item":"cap"}}]})"},
        // Repeats are the page's business, not the reader's.
        {R"({"pending":[{"visible":true},{"visible":true}]})", R"({"catalogue":null,"me":null,"pending":[{"visible":true},{"visible":true}]})"},
        {R"({"pending":[{"equip":["head"]}]})", "invalid length 1, expected struct variant Change::Equip with 2 elements"},
        {R"({"pending":[{"equip":{"item":"cap"}}]})", "missing field `slot`"},
        {R"({"pending":["equip"]})", "invalid type: unit variant, expected struct variant"},
        {R"({"pending":["visible"]})", "invalid type: unit variant, expected newtype variant"},
        {R"({"pending":["wear"]})", "unknown variant `wear`, expected `equip` or `visible`"},
        {R"({"pending":[{"visible":null}]})", "invalid type: null, expected a boolean"},
        {R"({"pending":[{"equip":5}]})", "invalid type: integer `5`, expected struct variant Change::Equip"},
        {R"({"pending":[{"visible":true,"equip":{"slot":"a"}}]})", "expected value", ReadPath::Text},
        {R"({"pending":[{}]})", "expected value", ReadPath::Text},
        {R"({"pending":[{}]})", "invalid value: map, expected map with a single key", ReadPath::Value},
        {R"({"pending":[5]})", "invalid type: integer `5`, expected string or map", ReadPath::Value},
        {R"({"pending":[5]})", "expected value", ReadPath::Text},
    };
    support::run_read_cases<wardrobe::Saved>(cases);
}

TEST(Saved, TextErrorsPointAtWhereReadingStood) {
    const struct {
        std::string_view input;
        std::string_view message;
        std::uint64_t line, column;
    } cases[] = {
        {R"({"pending":[]} x)", "trailing characters", 1, 16},
        {R"({"pending":["equip"]})", "invalid type: unit variant, expected struct variant", 1, 19},
        {"{\n\"pending\":[{\"visible\":1}]}", "invalid type: integer `1`, expected a boolean", 2, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto saved = json::decode_text<wardrobe::Saved>(c.input);
        ASSERT_FALSE(saved.has_value());
        // Compares message, line and column together.
        EXPECT_EQ(saved.error(), (json::DecodeError{std::string(c.message), c.line, c.column}));
    }
}

TEST(ClaimState, UnknownStatesFallBack) {
    // A state name this program doesn't know must not make the whole saved file unreadable, so it
    // becomes `unknown`.
    EXPECT_EQ(json::parse_name<wardrobe::ClaimState>("paused"), wardrobe::ClaimState::unknown);
    EXPECT_EQ(json::parse_name<wardrobe::ClaimState>("not_yet"), wardrobe::ClaimState::not_yet);
    EXPECT_EQ(json::to_string(wardrobe::ClaimState::unknown), R"("unknown")");
    // A name may also come as an object with that single key and null as its value.
    auto from_object = json::decode_text<wardrobe::ClaimState>(R"({"closed":null})");
    ASSERT_TRUE(from_object.has_value());
    EXPECT_EQ(*from_object, wardrobe::ClaimState::closed);
}

}  // namespace

namespace {

using wardrobe::Change;

using support::equip;
using support::visible;

// Only removes what the new change makes pointless; adding the new one is left to the caller.
// Emptying the head slot drops the queued head change and leaves the body slot and the visibility
// alone.
TEST(PendingChanges, ANewChangeReplacesQueuedOnesOfItsKindAndSlot) {
    const std::vector<Change> queue = {equip("head", "a"), visible(false), equip("body", "b")};
    struct Case {
        Change next;
        std::vector<Change> left;
    };
    const Case cases[] = {
        {equip("head", std::nullopt), {visible(false), equip("body", "b")}},
        {visible(true), {equip("head", "a"), equip("body", "b")}},
        {equip("feet", "c"), queue},
    };
    for (const auto& c : cases) {
        auto pending = queue;
        wardrobe::supersede_pending_change(pending, c.next);
        EXPECT_EQ(pending, c.left);
    }
    std::vector<Change> empty;
    wardrobe::supersede_pending_change(empty, visible(true));
    EXPECT_TRUE(empty.empty());
}

TEST(ShopCurrencies, OnlyThoseEverythingOnSaleIsPricedIn) {
    wardrobe::Catalogue catalogue;
    catalogue.currencies = {"USD", "EUR"};
    // Nothing is on sale yet, so no currency is ruled out.
    EXPECT_EQ(wardrobe::offered_currencies(catalogue), catalogue.currencies);

    wardrobe::Set set;
    set.prices = {{"USD", 500}};
    catalogue.sets = {set};
    // An item without prices isn't sold by itself and rules nothing out, whereas a set without
    // prices does, as the last case shows.
    wardrobe::Entry unpriced;
    catalogue.items = {unpriced};
    EXPECT_EQ(wardrobe::offered_currencies(catalogue), std::vector<std::string>{"USD"});

    catalogue.sets.clear();
    // The supporter offer has two price lists, and a currency must be in both. EUR is missing from
    // the second, so only USD remains.
    catalogue.supporter = wardrobe::Supporter{"s", {{"USD", 1}, {"EUR", 1}}, {{"USD", 9}}};
    EXPECT_EQ(wardrobe::offered_currencies(catalogue), std::vector<std::string>{"USD"});
    catalogue.supporter.reset();
    catalogue.sets = {wardrobe::Set{}};  // a set without prices excludes every currency
    EXPECT_TRUE(wardrobe::offered_currencies(catalogue).empty());
}

}  // namespace

TEST(SavedFile, AnUnreadableStateIsKeptBeforeASaveReplacesIt) {
    support::TempDir dir;
    const std::string uuid = "0123456789abcdef0123456789abcdef";
    const auto file = dir / (uuid + ".json");
    ASSERT_TRUE(platform::write_atomically(file, R"({"pending":[{"visible":false}]} x)"));
    // The stray x makes the text unreadable. The load answers with an empty state, and the
    // original text is kept under a second name.
    EXPECT_EQ(wardrobe::load_saved_wardrobe(dir.path(), uuid), wardrobe::Saved{});
    EXPECT_EQ(platform::read_text(dir / (uuid + ".json.broken")).value(), R"({"pending":[{"visible":false}]} x)");
    ASSERT_TRUE(wardrobe::save_saved_wardrobe(wardrobe::Saved{}, dir.path(), uuid));
    EXPECT_EQ(platform::read_text(file).value(), R"({"catalogue":null,"me":null,"pending":[]})");
    // The save replaced the main file but must not touch the kept text, which is now the only
    // trace of the player's queue.
    EXPECT_EQ(platform::read_text(dir / (uuid + ".json.broken")).value(), R"({"pending":[{"visible":false}]} x)");

    // A save with no load before it keeps the copy too; one over a readable file makes none.
    ASSERT_TRUE(platform::write_atomically(file, "{"));
    // The save looks at the file it is about to replace, so it doesn't rely on a load having run
    // first. The name with -2 keeps the earlier copy from being overwritten.
    ASSERT_TRUE(wardrobe::save_saved_wardrobe(wardrobe::Saved{}, dir.path(), uuid));
    EXPECT_EQ(platform::read_text(dir / (uuid + ".json.broken-2")).value(), "{");
    // This time the file being replaced is the valid one just written, so no third copy may
    // appear.
    ASSERT_TRUE(wardrobe::save_saved_wardrobe(wardrobe::Saved{}, dir.path(), uuid));
    EXPECT_FALSE(std::filesystem::exists(dir / (uuid + ".json.broken-3")));
}
