// The Shop's price labels: the supporter's least amount, a part-owned set's
// scaled price, "Owned", and the set rule before the item rule.
#include <gtest/gtest.h>

#include "wardrobe_page/shop.hpp"

namespace {

using shop::PriceLabel;

// Sets only the id and the prices. Slot, collection and names stay empty, and the tests that need
// them fill them in afterwards.
wardrobe::Entry item(std::string id, wardrobe::PriceMap prices) {
    wardrobe::Entry entry;
    entry.id = std::move(id);
    entry.prices = std::move(prices);
    return entry;
}

// The items are ids only, and nothing here asks that the catalogue holds them. Several tests use
// sets whose items exist nowhere else.
wardrobe::Set set_of(std::string id, std::vector<std::string> items, wardrobe::PriceMap prices) {
    wardrobe::Set set;
    set.id = std::move(id);
    set.items = std::move(items);
    set.prices = std::move(prices);
    return set;
}

TEST(ShopPriceLabel, EachKindOfOfferReadsItsRule) {
    wardrobe::Catalogue catalogue;
    catalogue.items = {item("a", {{"USD", 200}}), item("b", {{"USD", 300}}), item("c", {{"USD", 500}}),
                       item("both", {{"USD", 1}}), item("euro-only", {{"EUR", 100}})};
    catalogue.sets = {set_of("trio", {"a", "b", "c"}, {{"USD", 800}}), set_of("empty", {}, {{"USD", 100}}),
                      set_of("both", {"b"}, {{"USD", 250}})};
    // The two maps are the least and the most amount by currency. The label uses the least one and
    // adds a plus sign; in EUR there is none, so the amount reads as zero.
    catalogue.supporter = wardrobe::Supporter{"heart", {{"USD", 500}}, {{"USD", 2000}}};
    // Owning "a" leaves 300 + 500 = 800 of the trio's 1000 in item prices, so the set's price of
    // 800 shrinks in that ratio to 640 cents. Adding 500, half the divisor, before the division
    // rounds to the nearest cent.
    const std::vector<std::string> owned = {"a"};
    const struct {
        const char* offer;
        const char* currency;
        PriceLabel label;
    } cases[] = {
        {"founder_set", "USD", {}},
        {"heart", "USD", {"$5.00+", false}},
        {"heart", "EUR", {"€0.00+", false}},  // no least amount in the currency
        {"trio", "USD", {"$6.40", false}},     // (800 × 800 + 500) / 1000
        {"empty", "USD", {"Owned", true}},     // nothing left to own
        {"both", "USD", {"$2.50", false}},     // a set's and an item's id: the set rule
        {"a", "USD", {"Owned", true}},
        {"b", "USD", {"$3.00", false}},
        {"euro-only", "USD", {}},
        {"unknown", "USD", {}},
    };
    // A default label, with no text and not owned, stands for an offer without a price in the
    // currency. "euro-only" and an unknown id both end there, and so does the founder set, which
    // is claimed and not sold.
    for (const auto& c : cases)
        EXPECT_EQ(shop::shop_price_label(c.offer, catalogue, owned, c.currency), c.label) << c.offer << " " << c.currency;

    // The supporter's offer turns to "Owned" by its own id, and a set does so when each of its
    // items is in the list. The set's id itself is not listed here.
    const std::vector<std::string> everything = {"a", "b", "c", "heart"};
    EXPECT_EQ(shop::shop_price_label("trio", catalogue, everything, "USD"), (PriceLabel{"Owned", true}));
    EXPECT_EQ(shop::shop_price_label("heart", catalogue, everything, "USD"), (PriceLabel{"Owned", true}));
}

}  // namespace

namespace {

// The pack, when there is one, names a set by its id; the listing can pick that set as its hero.
wardrobe::Collection collection(std::string id, std::optional<std::string> pack, wardrobe::TextMap names = {}) {
    wardrobe::Collection c;
    c.id = std::move(id);
    c.pack = std::move(pack);
    c.names = std::move(names);
    return c;
}

// Reduces a section to its tiles' ids in order, so one comparison checks the content, the order
// and the absence of duplicates.
std::vector<std::string> ids(const shop::Section& section) {
    std::vector<std::string> out;
    for (const auto& tile : section.tiles) out.push_back(tile.id);
    return out;
}

// Two rules are checked in turn. Without collections the priced set with the most items wins. With
// them, the first collection whose pack has a price wins, whatever its size.
TEST(ShopListing, TheHeroIsTheFirstPricedPackElseTheLargestPricedSet) {
    wardrobe::Catalogue catalogue;
    catalogue.sets = {set_of("four-a", {"1", "2", "3", "4"}, {{"USD", 1}}), set_of("four-b", {"1", "2", "3", "4"}, {{"USD", 1}}),
                      set_of("unpriced", {"1"}, {}), set_of("small", {"1"}, {{"USD", 1}})};
    EXPECT_EQ(shop::hero_set(catalogue), "four-b");  // the later of two equals
    // The pack of "c1" has no price and is passed over, so "small" from "c2" wins with its one
    // item over sets of four.
    catalogue.collections = {collection("c1", "unpriced"), collection("c2", "small")};
    EXPECT_EQ(shop::hero_set(catalogue), "small");
    // The only set has no price and there is no other to fall back on. The pack named by "c2" is
    // no longer in the catalogue either, and that must give no hero and not an error.
    catalogue.sets = {set_of("x", {"1"}, {})};
    EXPECT_EQ(shop::hero_set(catalogue), std::nullopt);
}

TEST(ShopSets, OnSaleAreThePricedSetsButTheOneLeftOut) {
    // A price in any currency puts a set on sale, as "b" shows with EUR alone, and a set without
    // items counts too. The catalogue's order is kept.
    const std::vector<wardrobe::Set> sets = {set_of("a", {"1"}, {{"USD", 1}}), set_of("free", {"1"}, {}),
                                             set_of("b", {}, {{"EUR", 2}}), set_of("c", {"2"}, {{"USD", 3}})};
    EXPECT_EQ(shop::sets_on_sale(sets, std::nullopt), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(shop::sets_on_sale(sets, "b"), (std::vector<std::string>{"a", "c"}));
    // Leaving out a set that was not on sale changes nothing.
    EXPECT_EQ(shop::sets_on_sale(sets, "free"), (std::vector<std::string>{"a", "b", "c"}));
}

// A set is a subset when each of its items is also in the shown one. A set without items meets
// this for any other, which is why "empty" and "none" appear throughout and each holds the other.
TEST(ShopSets, SubsetsAreTheOtherSetsHeldWhole) {
    const std::vector<wardrobe::Set> sets = {
        set_of("outfit", {"hat", "cape", "boots"}, {}), set_of("head", {"hat"}, {}), set_of("empty", {}, {}),
        set_of("back", {"cape", "boots"}, {}),          set_of("wing", {"cape", "wings"}, {}),
        set_of("none", {}, {}),                          set_of("HAT", {"Hat"}, {})};
    // Inside this test the lambda hides the function of the same name above. The pointers from
    // shop_subsets are read at once, while the sets they refer to are alive.
    const auto ids = [&](const wardrobe::Set& shown) {
        std::vector<std::string> out;
        for (const auto* set : shop::shop_subsets(shown, sets)) out.push_back(set->id);
        return out;
    };
    struct Case {
        std::size_t shown;
        std::vector<std::string> subsets;
    };
    const Case cases[] = {
        {0, {"head", "empty", "back", "none"}},  // one missing item ("wings") leaves a set out; ids match exactly
        {1, {"empty", "none"}},                  // never itself
        {2, {"none"}},                           // a set without items holds only sets without items
    };
    // The shown set is passed as an element of the same list it is compared with, so the function
    // has to leave it out itself.
    for (const auto& c : cases) EXPECT_EQ(ids(sets[c.shown]), c.subsets) << sets[c.shown].id;
}

TEST(ShopListing, SectionsHoldTheirOffersOnceAndTheSupporterOnlyAtTheEnd) {
    wardrobe::Catalogue catalogue;
    // "big" becomes the hero with two items against one, so the looks section below holds only
    // "look".
    catalogue.sets = {set_of("look", {"hat"}, {{"USD", 400}}), set_of("big", {"hat", "cape"}, {{"USD", 900}})};
    catalogue.collections = {collection("winter", std::nullopt, {{"en_us", "Winter"}, {"de_de", "Winter DE"}})};
    auto hat = item("hat", {{"USD", 300}});
    hat.collection = "winter";
    hat.slot = "head";
    auto stray = item("stray", {{"USD", 100}});
    stray.collection = "gone";  // a collection the catalogue lacks
    // The supporter's item is given a price and a collection on purpose. By the ordinary rules it
    // would be listed under "Winter" at 0.50, but it must appear only in the last section, with
    // the supporter's least amount.
    auto heart = item("heart", {{"USD", 50}});
    heart.collection = "winter";
    // "cape" has no price, so it is in no section of its own, although it still counts as one of
    // the two items of the hero.
    catalogue.items = {hat, item("cape", {}), stray, heart};
    catalogue.supporter = wardrobe::Supporter{"heart", {{"USD", 500}}, {{"USD", 2000}}};
    wardrobe::Me me;
    // A claim already made keeps the founder tile in the listing and labels it "Owned", even
    // though claiming is closed.
    me.claim.open = false;
    me.claim.claimed = true;

    const auto listing = shop::shop_listing(catalogue, me, "USD", "de_de");
    ASSERT_TRUE(listing.hero);
    EXPECT_EQ(listing.hero->id, "big");
    EXPECT_EQ(listing.hero->items, 2u);
    EXPECT_EQ(listing.hero->price, (PriceLabel{"$9.00", false}));
    // Asserted before the sections are indexed, since a shorter list would be read past its end.
    ASSERT_EQ(listing.sections.size(), 4u);
    EXPECT_EQ(listing.sections[0].title, "Looks");
    EXPECT_EQ(ids(listing.sections[0]), std::vector<std::string>{"look"});
    EXPECT_EQ(listing.sections[0].tiles[0].width, 356);
    EXPECT_EQ(listing.sections[1].title, "Winter DE");
    EXPECT_EQ(ids(listing.sections[1]), std::vector<std::string>{"hat"});  // never the supporter's tag
    EXPECT_EQ(listing.sections[1].tiles[0].slot, "head");
    // An item whose collection is not in the catalogue is still sold, in a section without a
    // title.
    EXPECT_EQ(listing.sections[2].title, std::nullopt);
    EXPECT_EQ(ids(listing.sections[2]), std::vector<std::string>{"stray"});
    EXPECT_EQ(ids(listing.sections[3]), (std::vector<std::string>{"founder_set", "heart"}));
    EXPECT_EQ(listing.sections[3].tiles[0].label, (PriceLabel{"Owned", true}));
    EXPECT_EQ(listing.sections[3].tiles[0].title, "The founder set");
    EXPECT_EQ(listing.sections[3].tiles[1].slot, "name_tag");
    EXPECT_EQ(listing.sections[3].tiles[1].label, (PriceLabel{"$5.00+", false}));
    EXPECT_FALSE(listing.nothing_on_sale);

    // An empty claimed means that it is not known whether the player has claimed. With the claim
    // open the tile then offers the set for free and does not say "Owned".
    me.claim.claimed.reset();
    me.claim.open = true;
    EXPECT_EQ(shop::shop_listing(catalogue, me, "USD", "en_us").sections.back().tiles[0].label,
              (PriceLabel{"Free for founders", false}));
}

// The set and its item have no prices, and the default claim adds no founder tile, so there is
// nothing to list. A section without tiles is dropped whole, so no heading stands over an empty
// row.
TEST(ShopListing, NothingOnSaleSaysSoWithNoSection) {
    wardrobe::Catalogue catalogue;
    catalogue.sets = {set_of("s", {"a"}, {})};
    catalogue.items = {item("a", {})};
    wardrobe::Me me;
    const auto listing = shop::shop_listing(catalogue, me, "USD", "en_us");
    EXPECT_TRUE(listing.nothing_on_sale);
    EXPECT_FALSE(listing.hero);
    EXPECT_TRUE(listing.sections.empty());
    EXPECT_EQ(shop::shop_section("Looks", {}), std::nullopt);
}

// "both" is the id of a set and of an item, and the set's name and items must win.
TEST(ShopListing, OffersAreNamedInTheCatalogueLanguageOrByTheirId) {
    wardrobe::Catalogue catalogue;
    auto set = set_of("both", {"a", "b"}, {});
    set.names = {{"en_us", "Set"}};
    set.lines = {{"fr_fr", "Ligne"}};
    auto named = item("both", {});
    named.names = {{"en_us", "Item"}};
    catalogue.sets = {set};
    catalogue.items = {named};
    wardrobe::Me me;
    me.claim.items = {"f1", "f2"};
    // The title and the line are looked up separately: the set has no French name, so the title
    // falls back to en_us, while the line is found in French.
    EXPECT_EQ(shop::offer_title_and_line("both", catalogue, "fr_fr"), std::pair(std::string("Set"), std::optional<std::string>("Ligne")));
    EXPECT_EQ(shop::offer_title_and_line("nowhere", catalogue, "en_us"), std::pair(std::string("nowhere"), std::optional<std::string>()));
    EXPECT_EQ(shop::offer_items("both", catalogue, me), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(shop::offer_items("founder_set", catalogue, me), (std::vector<std::string>{"f1", "f2"}));
    // An id that is neither a set nor the founder set counts as a single item, even when the
    // catalogue does not hold it, as here. The founder set takes its items from the player's claim
    // and not from the catalogue.
    EXPECT_EQ(shop::offer_items("hat", catalogue, me), std::vector<std::string>{"hat"});
}

}  // namespace

namespace {

TEST(ShopBuySection, TheSupporterAmountStaysWithinItsBoundsAndAGiftPaysForTheFriend) {
    wardrobe::Catalogue catalogue;
    catalogue.items = {item("hat", {{"USD", 500}}), item("heart", {})};
    catalogue.supporter = wardrobe::Supporter{"heart", {{"USD", 500}, {"EUR", 300}}, {{"USD", 2000}}};
    wardrobe::Me me;
    shop::BuyInputs in{.currency = "USD"};
    // With no amount chosen, the section starts at the least one, 500. A chosen 4000 is brought
    // down to the most, 2000, so the amount to be paid stays within the bounds.
    auto section = shop::buy_section("heart", catalogue, me, std::nullopt, in);
    EXPECT_EQ(section.amount, 500u);
    EXPECT_EQ(section.amount_text, "$5.00");
    EXPECT_EQ(section.bounds.most, 2000u);
    EXPECT_EQ(shop::buy_section("heart", catalogue, me, 4000, in).amount, 2000u);
    // Without a most in EUR the upper bound falls back to the least amount, 300. The chosen 900 is
    // cut to it, and both ends of the range are equal.
    in.currency = "EUR";  // no most in EUR: the stepper cannot move
    section = shop::buy_section("heart", catalogue, me, 900, in);
    EXPECT_EQ(section.amount, 300u);
    EXPECT_EQ(section.bounds.most, 300u);
    EXPECT_FALSE(section.tax_note);

    in.currency = "USD";
    // An ordinary item has a fixed price, so it carries no adjustable amount. In gift mode the
    // section asks for a name until a friend is found.
    in.gift_mode = true;
    section = shop::buy_section("hat", catalogue, me, std::nullopt, in);
    EXPECT_FALSE(section.amount);
    EXPECT_TRUE(section.buy);
    EXPECT_TRUE(section.asks_name);
    EXPECT_TRUE(section.tax_note);
    const wardrobe::Player steve{"u", "Steve_01", {}};
    // The inputs keep a pointer to the friend, so the player object has to outlive the calls that
    // use it. Steve owns nothing, so the pay button appears with the hat's full price.
    in.friend_found = &steve;
    section = shop::buy_section("hat", catalogue, me, std::nullopt, in);
    EXPECT_FALSE(section.asks_name);
    EXPECT_EQ(section.for_friend, "For Steve_01");
    EXPECT_EQ(section.pay, "Pay $5.00 in your browser");
    // From here both the friend and the player own the hat. The section then offers neither the
    // purchase for oneself nor the payment for the friend, and says that the friend has it.
    const wardrobe::Player owner{"u", "Owner", {"hat"}};
    in.friend_found = &owner;
    me.owned = {"hat"};
    section = shop::buy_section("hat", catalogue, me, std::nullopt, in);
    EXPECT_FALSE(section.buy) << "the player owns it";
    EXPECT_FALSE(section.pay);
    EXPECT_EQ(section.friend_owns, "Owned");
}

TEST(ShopBuySection, TheStatusIsTheMessageElseANoticeOfUnderFourSeconds) {
    wardrobe::Catalogue catalogue;
    wardrobe::Me me;
    // The number beside the notice is its age in seconds: at 3 it still shows, at 4 it is gone.
    shop::BuyInputs in{.currency = "USD", .notice = std::pair(std::string("Saved"), std::int64_t{3})};
    EXPECT_EQ(shop::buy_section("x", catalogue, me, std::nullopt, in).status, "Saved");
    in.notice->second = 4;
    EXPECT_EQ(shop::buy_section("x", catalogue, me, std::nullopt, in).status, std::nullopt);
    in.message = "Finish paying";
    EXPECT_EQ(shop::buy_section("x", catalogue, me, std::nullopt, in).status, "Finish paying");
}

TEST(ShopClaimSection, TheFounderButtonSaysWhatItsClickWillDo) {
    // The claimed field has three states: empty for unknown, false and true. The button's text
    // follows them, so the test sets each in turn, beginning with a claim that is not open, which
    // has no button at all.
    wardrobe::Claim claim;
    EXPECT_FALSE(shop::claim_section(claim, false, false, {}).button) << "not open";
    claim.open = true;
    claim.one_click = true;
    EXPECT_EQ(shop::claim_section(claim, false, false, {}).button, "Claim the founder set");  // claimed unknown
    claim.claimed = false;
    EXPECT_EQ(shop::claim_section(claim, false, false, {}).button, "Claim for free");
    // The third argument says that a claim is under way. It changes the text of the button, though
    // the claim itself is the same as on the line before.
    EXPECT_EQ(shop::claim_section(claim, false, true, {}).button, "Claiming…");
    EXPECT_EQ(shop::claim_section(claim, true, false, "msg").message, "msg");
    claim.claimed = true;
    // Once claimed, the section reports ownership and drops the button, even though the claim is
    // still open.
    EXPECT_TRUE(shop::claim_section(claim, false, false, {}).owned);
    EXPECT_FALSE(shop::claim_section(claim, false, false, {}).button);
}

TEST(ShopItemView, ASetShowsItsItemsAndThePlateWearsTheOffersNameTag) {
    wardrobe::Catalogue catalogue;
    auto tag = item("tag", {{"USD", 100}});
    tag.slot = "name_tag";
    auto hat = item("hat", {{"USD", 300}});
    hat.slot = "head";
    catalogue.items = {tag, hat, item("heart", {})};
    catalogue.sets = {set_of("pair", {"hat", "tag"}, {{"USD", 350}})};
    catalogue.supporter = wardrobe::Supporter{"heart", {{"USD", 500}}, {}};
    wardrobe::Me me;
    // The player wears a name tag whose id is not in the catalogue; it is passed on by id without
    // a lookup.
    me.equipped = {{"name_tag", "worn"}};
    auto view = shop::item_view("pair", catalogue, me, "USD", "en_us");
    EXPECT_EQ(view.slot, "set");
    EXPECT_EQ(view.label, "$3.50");
    // The pair contains a name tag of its own, so the plate shows that one in place of the worn
    // tag. The hat brings none, and there the worn tag stays.
    EXPECT_EQ(view.name_tag, "tag");
    // Each content card has the id, the slot and the title; the items have no names, so the title
    // is the id again. The cards keep the order of the set's items.
    EXPECT_EQ(view.contents, (std::vector<shop::ContentCard>{{"hat", "head", "hat"}, {"tag", "name_tag", "tag"}}));
    view = shop::item_view("hat", catalogue, me, "USD", "en_us");
    EXPECT_EQ(view.name_tag, "worn");
    EXPECT_TRUE(view.contents.empty());
    // The supporter's item has no label in this view, although shop_price_label gives it one from
    // the least amount.
    EXPECT_EQ(shop::item_view("heart", catalogue, me, "USD", "en_us").label, std::nullopt);
    view = shop::item_view("nowhere", catalogue, me, "USD", "en_us");
    EXPECT_EQ(view.title, "nowhere");
    // An id the catalogue does not know still gives a usable view: its id as the title and "set"
    // as the slot.
    EXPECT_EQ(view.slot, "set");
}

}  // namespace

namespace {

// Makes the least a model needs here, an id and a slot. It has no parts, and no emote data even
// when the slot is Emote, which a later test relies on.
wardrobe::Model model_of(std::string id, torvane_cosmetics::Slot slot) {
    auto made = std::make_shared<torvane_cosmetics::Item>();
    made->id = std::move(id);
    made->slot = slot;
    return made;
}

// GoogleTest builds the fixture anew for each test, so a test may change the catalogue or the
// models without affecting the others.
struct ShopPictures : ::testing::Test {
    wardrobe::Catalogue catalogue;
    wardrobe::Me me;
    wardrobe::Models models;
    void SetUp() override {
        using torvane_cosmetics::Slot;
        for (const auto& [id, slot, kind] : {std::tuple{"hat", "head", Slot::Head}, {"cape", "back", Slot::Back},
                                             {"tag", "name_tag", Slot::NameTag}, {"wave", "emote", Slot::Emote}}) {
            wardrobe::Entry entry;
            entry.id = id;
            entry.slot = slot;
            entry.hash = std::string("h-") + id;
            catalogue.items.push_back(entry);
            models[id] = model_of(id, kind);
        }
        // The order matters: "cape-only" is last so that one test can remove it with pop_back.
        // "all" holds the other three whole, while "pair" holds the two single ones.
        catalogue.sets = {set_of("pair", {"hat", "cape"}, {}), set_of("all", {"hat", "cape", "tag"}, {}),
                          set_of("hat-only", {"hat"}, {}), set_of("cape-only", {"cape"}, {})};
        // "missing" is in neither the catalogue nor the models, and "old-hat" has no model until a
        // test adds one. They stand for data that has not arrived.
        me.claim.items = {"hat", "missing"};
        me.equipped = {{"head", "old-hat"}, {"emote", "wave"}};
    }
};

// Each offer asks for its kind of picture under a key of its size and a stamp
// of its items' files and the skin; a name tag and an item without a loaded
// model ask for none.
TEST_F(ShopPictures, EachOfferAsksForItsKindOfThumbnail) {
    // A null pointer means the fixture's models, so a single call can try other models without
    // changing the fixture.
    const auto ask = [&](std::string_view offer, const wardrobe::Models* loaded = nullptr) {
        return shop::thumbnail_request(offer, 104, 92.5f, catalogue, me, loaded ? loaded : &models, "0xab");
    };
    const auto hat = ask("hat");
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->kind, 0);
    EXPECT_EQ(hat->models, std::vector{models["hat"]});
    // The key writes the size without needless decimals, 104 and not 104.0. The stamp is kept
    // apart from it: the key says which picture it is, and the stamp tells when its files or the
    // skin have changed.
    EXPECT_EQ(hat->key, "hat@104x92.5");
    EXPECT_EQ(hat->stamp, "h-hat|0xab");
    // Two sets inside it: one body each; one inside: all on one body.
    const auto all = ask("all");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->kind, 2);
    // The groups are the sets held inside "all", in catalogue order: "pair", "hat-only" and
    // "cape-only". The tag is in no group.
    EXPECT_EQ(all->groups, (std::vector<std::vector<wardrobe::Model>>{{models["hat"], models["cape"]}, {models["hat"]},
                                                                       {models["cape"]}}));
    // The tag's hash is part of the stamp although no model of it is drawn.
    EXPECT_EQ(all->stamp, "h-hat,h-cape,h-tag|0xab");
    // Removing "cape-only" leaves "hat-only" as the one set inside "pair". That is too few for
    // separate figures, so the request goes back to kind 1 with both models on one body.
    catalogue.sets.pop_back();
    const auto pair = ask("pair");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->kind, 1);
    EXPECT_EQ(pair->models, (std::vector{models["hat"], models["cape"]}));
    // The founder set holds the claim's items; the missing one has no model nor hash.
    const auto founder = ask("founder_set");
    ASSERT_TRUE(founder);
    EXPECT_EQ(founder->kind, 1);
    EXPECT_EQ(founder->models, std::vector{models["hat"]});
    EXPECT_EQ(founder->stamp, "h-hat|0xab");
    EXPECT_FALSE(ask("tag"));
    const wardrobe::Models none;
    EXPECT_FALSE(ask("hat", &none));
    EXPECT_TRUE(ask("pair", &none));  // a set still asks, with no models
    // No skin gives a fixed text whatever the number beside it.
    EXPECT_EQ(shop::skin_identity(nullptr, 1), "0x0");
    const int picture = 0;
    // The address alone does not identify a skin, so the number also goes into the text, and two
    // skins found at the same address get different stamps.
    EXPECT_NE(shop::skin_identity(&picture, 0), shop::skin_identity(&picture, 1));
}

// The viewer wears the player's outfit with the open offer on its slots, its
// name tag and emote left to the plate and the emote playback.
TEST_F(ShopPictures, TheViewerWearsTheOfferOverTheOutfit) {
    wardrobe_page::WardrobeState state;
    state.saved.catalogue = catalogue;
    state.saved.me = me;
    state.models = models;
    // Without this model the worn hat could not appear in the plain outfit below, and its
    // replacement by the offer's hat would prove nothing.
    state.models["old-hat"] = model_of("old-hat", torvane_cosmetics::Slot::Head);
    const auto worn = shop::shop_outfit(state, std::string("all"));
    // The offer's hat takes the head slot from "old-hat", and its cape is added. The tag is left
    // out of the items.
    EXPECT_EQ(worn.items, (std::vector{models["cape"], models["hat"]}));  // back before head
    EXPECT_EQ(worn.emote, "wave");
    // The model of "wave" is loaded, but it is the bare one from model_of, without emote data. The
    // outfit still names the emote by id.
    EXPECT_FALSE(worn.emote_model);  // it carries no emote
    EXPECT_EQ(worn.skin, wardrobe_page::default_character_skin());
    const auto plain = shop::shop_outfit(state, std::nullopt);
    EXPECT_EQ(plain.items, std::vector{state.models["old-hat"]});
    // Two outfits built from the same state share their models, so they compare as the same and
    // the viewer has no reason to redraw.
    EXPECT_TRUE(plain.same(shop::shop_outfit(state, std::nullopt)));
    EXPECT_FALSE(plain.same(worn));
}

// The offer opened before the wardrobe's models arrived: the emote is handed
// over again once its model is there, and again when a reload brings another
// model; an unchanged outfit hands nothing over.
TEST_F(ShopPictures, AnEmoteWhoseModelArrivesLateIsHandedOver) {
    wardrobe_page::WardrobeState state;
    state.saved.catalogue = catalogue;
    state.saved.me = me;
    // The state has no models yet. The emote's id is known from the player's equipment, so the
    // outfit can name it before there is anything to play.
    const auto opened = shop::shop_outfit(state, std::string("hat-only"));
    EXPECT_EQ(opened.emote, "wave");
    EXPECT_FALSE(opened.emote_model);
    // With no earlier outfit to compare with, the emote counts as new even though its model is
    // absent.
    EXPECT_TRUE(opened.new_emote(std::nullopt));

    // Each call makes a new object with the same content, so a later replacement differs only in
    // its identity.
    auto dancing = [] {
        auto made = std::make_shared<torvane_cosmetics::Item>();
        made->id = "wave";
        made->slot = torvane_cosmetics::Slot::Emote;
        made->emote = std::make_shared<const torvane_cosmetics::Emote>(torvane_cosmetics::Emote{{}, 40, 0, true});
        return made;
    };
    state.models = models;
    state.models["wave"] = dancing();
    const auto loaded = shop::shop_outfit(state, std::string("hat-only"));
    ASSERT_TRUE(loaded.emote_model);
    EXPECT_FALSE(loaded.same(opened));
    // The emote's id is the same as before; what makes it new is that its model is now there.
    // Comparing ids alone would leave the emote unplayed.
    EXPECT_TRUE(loaded.new_emote(opened));
    EXPECT_TRUE(loaded.same(shop::shop_outfit(state, std::string("hat-only"))));
    EXPECT_FALSE(shop::shop_outfit(state, std::string("hat-only")).new_emote(loaded));

    // A reload is imitated by a second model with equal content. It must be handed over again, so
    // the models are compared as objects and not by what they hold.
    state.models["wave"] = dancing();
    EXPECT_TRUE(shop::shop_outfit(state, std::string("hat-only")).new_emote(loaded));
}

}  // namespace

namespace {

// A shop section's rows: priced, not the excluded item, and by the collection
// test — a chosen collection takes only its own rows; none chosen takes the
// rows without one and those of collections not shown apart.
TEST(ShopChoices, PricedRowsPassTheCollectionTest) {
    // An unpriced row gets an empty price map. For the others one price in any currency is enough,
    // as no currency is passed to shop_choices.
    const auto in = [](std::string id, std::optional<std::string> collection, bool priced = true) {
        auto entry = item(std::move(id), priced ? wardrobe::PriceMap{{"eur", 100}} : wardrobe::PriceMap{});
        entry.slot = "head";
        entry.collection = std::move(collection);
        return entry;
    };
    const std::vector<wardrobe::Entry> items = {in("plain", std::nullopt), in("winter-hat", "winter"),
                                                in("stray", "unlisted"),   in("free", std::nullopt, false),
                                                in("tag", std::nullopt),   in("winter-scarf", "winter")};
    // Names the collections that have a section of their own. "unlisted" is not among them, so its
    // row has to appear among the rest or it would be shown nowhere.
    const std::set<std::string> apart = {"winter"};
    const auto ids = [&](const std::optional<std::string>& except, const std::optional<std::string>& chosen) {
        std::vector<std::string> out;
        for (const auto& choice : shop::shop_choices(items, except, chosen, apart)) out.push_back(choice.id);
        return out;
    };
    EXPECT_EQ(ids(std::nullopt, "winter"), (std::vector<std::string>{"winter-hat", "winter-scarf"}));
    // The excluded item is matched by id. The winter rows are missing because their collection is
    // shown apart, while "stray" stays.
    EXPECT_EQ(ids("tag", std::nullopt), (std::vector<std::string>{"plain", "stray"}));
    EXPECT_EQ(ids(std::nullopt, std::nullopt), (std::vector<std::string>{"plain", "stray", "tag"}));
    // A chosen collection takes its rows even when it is not one of those shown apart.
    EXPECT_EQ(ids(std::nullopt, "unlisted"), (std::vector<std::string>{"stray"}));
    EXPECT_EQ(shop::shop_choices(items, std::nullopt, "winter", apart).front().slot, "head");
    // The arguments are the chosen collection, those shown apart and the row's own. With "winter"
    // chosen, a row that belongs to no collection does not fit.
    EXPECT_FALSE(shop::in_chosen_collection("winter", apart, std::nullopt)) << "a row without one, a collection chosen";
    EXPECT_TRUE(shop::in_chosen_collection(std::nullopt, {}, "winter")) << "nothing shown apart";
}

}  // namespace
