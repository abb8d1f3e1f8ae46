// What the Wardrobe page shows for each state of the wardrobe.
#include "wardrobe_page/page_view.hpp"

#include <gtest/gtest.h>

namespace wardrobe_page {
namespace {

using namespace std::chrono_literals;
using Kind = PageNotice::Kind;
using torvane_cosmetics::CosmeticsSwitches;
using torvane_cosmetics::OthersShown;

// Checks the functions that turn a WardrobeState into what the page draws: the notice and slot
// rows, the switches, the viewer's outfit, the name tag's mark and the item cards. These need no
// window or running job, so each test builds a state by hand, asks for the view and compares it.
// Most results are read from the saved player, the catalogue and the loaded models together, and
// an id may be missing from any of them. The time is taken once here and passed in, so a notice's
// age in a test is exact.
const auto now = std::chrono::steady_clock::now();

// Builds an idle, loaded wardrobe whose catalogue lists only "hat2". The owned and equipped ids
// are not checked against it, which the tests use to wear or own things the catalogue lacks.
WardrobeState loaded(std::vector<std::string> owned, std::map<std::string, std::string> equipped) {
    WardrobeState state;
    state.load_status = LoadStatus::Loaded;
    state.busy = false;
    state.saved.me.emplace();
    state.saved.me->owned = std::move(owned);
    state.saved.me->equipped = std::move(equipped);
    state.saved.catalogue.emplace();
    wardrobe::Entry hat;
    hat.id = "hat2";
    hat.slot = "head";
    hat.names = {{"en_us", "Blue Hat"}, {"fr_fr", "Chapeau bleu"}};
    state.saved.catalogue->items.push_back(hat);
    return state;
}

TEST(WardrobeView, ModesAndTheOneNotice) {
    const CosmeticsSwitches defaults;
    // A null state stands for no open wardrobe, and the view must cope with it by asking for a
    // sign-in.
    auto view = wardrobe_view(nullptr, false, defaults, "en", now);
    EXPECT_TRUE(view.sign_in);

    // A fresh state counts as busy and has no saved player, which is why the retry is dimmed and
    // the page shows a skeleton without slot rows.
    WardrobeState offline;
    offline.load_status = LoadStatus::Offline;
    view = wardrobe_view(&offline, true, defaults, "en", now);
    EXPECT_EQ(view.notice.kind, Kind::Offline);
    EXPECT_EQ(view.notice.text, "You're offline. You can still change what you wear: it saves on this computer and "
                                "syncs when you're back online.");
    EXPECT_TRUE(view.notice.retry);
    EXPECT_TRUE(view.notice.retry_dimmed);  // its load still runs
    EXPECT_TRUE(view.skeleton);
    EXPECT_TRUE(view.slot_rows.empty());
    // One waiting change adds its count to the end of the offline text.
    offline.saved.pending = {wardrobe::Change{wardrobe::Change::Visible{false}}};
    EXPECT_TRUE(wardrobe_view(&offline, true, defaults, "en", now).notice.text.ends_with(
        "back online. Changes waiting to sync: 1."));

    WardrobeState failed;
    failed.load_status = LoadStatus::Failed;
    view = wardrobe_view(&failed, true, defaults, "en", now);
    EXPECT_EQ(view.notice.kind, Kind::Failed);
    EXPECT_TRUE(view.notice.details);

    // Owning nothing, no claim offered: the empty note carries the shop button.
    auto empty = loaded({}, {});
    view = wardrobe_view(&empty, true, defaults, "en", now);
    EXPECT_EQ(view.notice.kind, Kind::OwnNothing);
    EXPECT_FALSE(view.shop_button);
    ASSERT_EQ(view.slot_rows.size(), 8u);
    // The rows are there even for a player who owns nothing, so all eight slots can be chosen.
    for (const auto& row : view.slot_rows) EXPECT_EQ(row.detail, "None owned yet") << row.key;
    EXPECT_TRUE(view.slot_rows[0].selected);
    EXPECT_EQ(view.slot_rows[3].label, "Shoulder pet");
    EXPECT_TRUE(view.others_on);  // not set, and nothing owned

    // The claim banner only while the player's claim says not yet claimed.
    const struct {
        std::optional<bool> claimed;
        bool busy;
        Kind kind;
    } claims[] = {{false, false, Kind::Claim}, {false, true, Kind::Claim}, {std::nullopt, false, Kind::OwnNothing},
                  {true, false, Kind::OwnNothing}};
    for (const auto& c : claims) {
        auto state = loaded({}, {});
        state.saved.me->claim.open = state.saved.me->claim.one_click = true;
        state.saved.me->claim.claimed = c.claimed;
        state.busy = c.busy;
        view = wardrobe_view(&state, true, defaults, "en", now);
        EXPECT_EQ(view.notice.kind, c.kind);
        EXPECT_EQ(view.notice.claim_dimmed, c.kind == Kind::Claim && c.busy);
    }
}

TEST(WardrobeView, SlotRowsSwitchesAndThePill) {
    auto owned = loaded({"hat2"}, {});
    auto view = wardrobe_view(&owned, true, CosmeticsSwitches{true, false, OthersShown::name_tags}, "en", now);
    EXPECT_EQ(view.notice.kind, Kind::None);
    EXPECT_TRUE(view.shop_button);
    // A slot with an owned item says that nothing is worn, while one without says that nothing is
    // owned.
    EXPECT_EQ(view.slot_rows[0].detail, "Nothing equipped");
    EXPECT_EQ(view.slot_rows[1].detail, "None owned yet");
    EXPECT_FALSE(view.others_on);

    auto worn = loaded({"hat2"}, {{"head", "hat2"}, {"back", "gone"}});
    worn.saved.me->visible = true;
    // "fr" finds the "fr_fr" name by its language, and "pt-br", which has no name here, falls back
    // to "en_us".
    for (const auto& [ui, name] : {std::pair{"fr", "Chapeau bleu"}, {"pt-br", "Blue Hat"}}) {
        view = wardrobe_view(&worn, true, CosmeticsSwitches{true, true, OthersShown::hidden}, ui, now);
        EXPECT_EQ(view.slot_rows[0].detail, name);
    }
    // "gone" is worn but not in the catalogue, so the row shows the bare id instead of staying
    // empty.
    EXPECT_EQ(view.slot_rows[1].detail, "gone");
    EXPECT_TRUE(view.mine_on);
    // This switch hides other players' items, so the value hidden reads as on.
    EXPECT_TRUE(view.others_on);
    EXPECT_TRUE(view.hide_fx_on);

    // "name_tags" reads as off; a click hides the others and keeps the rest as read.
    const CosmeticsSwitches tags{false, true, OthersShown::name_tags};
    // The second argument is how the switch reads now: off turns to hidden, on turns to shown. The
    // first two fields must come through unchanged, or a click here would alter other settings.
    EXPECT_EQ(others_clicked(tags, false), (CosmeticsSwitches{false, true, OthersShown::hidden}));
    EXPECT_EQ(others_clicked(tags, true), (CosmeticsSwitches{false, true, OthersShown::shown}));
    // Only the effects field flips; the others setting stays unset and is not filled in with a
    // default.
    EXPECT_EQ(hide_fx_clicked(CosmeticsSwitches{}), (CosmeticsSwitches{true, true, std::nullopt}));

    worn.notice = Notice{"Equipped Blue Hat. Others see it the next time they meet you.", now};
    // The pill lasts less than four seconds: it is there at 3.9 s and gone at exactly 4 s.
    EXPECT_EQ(wardrobe_view(&worn, true, {}, "en", now + 3900ms).status_pill, worn.notice->text);
    EXPECT_FALSE(wardrobe_view(&worn, true, {}, "en", now + 4s).status_pill);
}

TEST(WardrobeViewer, WornItemsWithThePreviewAndTheSkin) {
    // "aura" is worn but has no loaded model, so the viewer leaves it out and still shows the
    // rest.
    auto state = loaded({"hat2", "cape"}, {{"head", "hat2"}, {"back", "cape"}, {"aura", "unloaded"}});
    auto hat = std::make_shared<const torvane_cosmetics::Item>();
    auto cape = std::make_shared<const torvane_cosmetics::Item>();
    auto crown = std::make_shared<const torvane_cosmetics::Item>();
    state.models = {{"hat2", hat}, {"cape", cape}, {"crown", crown}};
    auto outfit = viewer_outfit(state);
    EXPECT_EQ(outfit.items, (std::vector<wardrobe::Model>{cape, hat}));  // back before head
    // Without a skin of the player's own, the viewer uses the mannequin's with the wide model.
    EXPECT_EQ(outfit.skin, mannequin_skin());
    EXPECT_EQ(outfit.model, WardrobeSkin::wide);
    // Two outfits built from the same state compare as the same, so a caller can tell whether
    // anything changed.
    EXPECT_TRUE(outfit.same(viewer_outfit(state)));

    // The preview takes the place of the worn item in its slot only, and works for an item the
    // player does not own. A preview without an item shows the slot empty, which leaves the hat
    // alone below.
    state.preview = Preview{"head", "crown"};
    EXPECT_EQ(viewer_outfit(state).items, (std::vector<wardrobe::Model>{cape, crown}));
    state.preview = Preview{"back", std::nullopt};
    EXPECT_EQ(viewer_outfit(state).items, (std::vector<wardrobe::Model>{hat}));
    EXPECT_FALSE(outfit.same(viewer_outfit(state)));

    state.skin = WardrobeSkin{default_character_skin(), WardrobeSkin::slim};
    EXPECT_EQ(viewer_outfit(state).skin, default_character_skin());
    EXPECT_EQ(viewer_outfit(state).model, WardrobeSkin::slim);
}

// The tag's mark and line come from the worn name tag once it is loaded, as
// the catalogue's drawing of it; a worn item that is no name tag has none.
TEST(WardrobeNameTag, TheWornLoadedNameTagGivesItsMarkAndLine) {
    auto state = loaded({"tag"}, {{"name_tag", "tag"}});
    wardrobe::Entry tag;
    tag.id = "tag";
    tag.hash = "t7";
    tag.slot = "name_tag";
    state.saved.catalogue->items.push_back(tag);
    EXPECT_FALSE(name_tag_mark(state)) << "not loaded yet";

    // Kept as a pointer to a changeable item, because the end of the test alters it while
    // state.models still shares it.
    auto item = std::make_shared<torvane_cosmetics::Item>();
    item->id = "tag";
    item->name_tag = true;
    item->line = {0xC9, 0x10, 0x2A};
    state.models = {{"tag", item}};
    auto mark = name_tag_mark(state);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->item, item);
    // The version is the catalogue entry's hash, not something stored in the item; that is why it
    // turns empty below when the entry is removed.
    EXPECT_EQ(mark->version, "t7");
    EXPECT_EQ(mark->line, (std::array<std::uint8_t, 3>{0xC9, 0x10, 0x2A}));

    state.saved.catalogue->items.pop_back();
    EXPECT_EQ(name_tag_mark(state)->version, "") << "a catalogue without it";
    state.saved.me->equipped = {{"head", "tag"}};
    EXPECT_FALSE(name_tag_mark(state)) << "worn elsewhere";
    // Puts the tag back in its own slot, so that the cleared flag is the only reason left for
    // having no mark.
    state.saved.me->equipped = {{"name_tag", "tag"}};
    item->name_tag = false;
    EXPECT_FALSE(name_tag_mark(state)) << "no name tag";
}

TEST(WardrobeItems, CardsOfTheSlotAndThePreviewUnderThePointer) {
    auto state = loaded({"hat2", "hat3", "cape"}, {});
    wardrobe::Entry hat3;
    hat3.id = "hat3";
    hat3.slot = "head";
    hat3.names = {{"en_us", "Crown"}};
    wardrobe::Entry cape;
    cape.id = "cape";
    cape.slot = "back";
    state.saved.catalogue->items.push_back(hat3);
    state.saved.catalogue->items.push_back(cape);
    // An owned id that the catalogue lacks has no name or slot to show and gets no card. The head
    // slot therefore has three: the one for wearing nothing, "hat2" and "hat3".
    state.saved.me->owned.push_back("unlisted");
    state.saved.me->claim.items = {"hat3"};

    auto panel = items_panel(state, "en");
    EXPECT_EQ(panel.title, "Head");
    ASSERT_EQ(panel.cards.size(), 3u);
    EXPECT_EQ(panel.cards[0].id, "wardrobe-none-head");
    EXPECT_EQ(panel.cards[0].subtitle, "Take it off");
    // With nothing worn in the slot, the card for taking it off is the selected one.
    EXPECT_TRUE(panel.cards[0].selected);
    EXPECT_EQ(panel.cards[1].id, "wardrobe-item-hat2");
    EXPECT_EQ(panel.cards[1].subtitle, "Yours");
    EXPECT_EQ(panel.cards[2].title, "Crown");
    EXPECT_EQ(panel.cards[2].subtitle, "Founder set");

    // A worn founder item reads as worn.
    state.saved.me->equipped["head"] = "hat3";
    panel = items_panel(state, "en");
    EXPECT_FALSE(panel.cards[0].selected);
    EXPECT_EQ(panel.cards[2].subtitle, "Equipped");
    EXPECT_TRUE(panel.cards[2].selected);

    // From A straight onto B, in either order of the two events: B.
    const Preview a{"head", "hat2"}, b{"head", "hat3"}, none{"back", std::nullopt};
    for (bool enter_first : {true, false}) {
        state.preview.reset();
        hover_card(state, a, true);
        // Entering B first makes the preview B, and the late leave of A must then be ignored
        // because the preview is no longer A's. In the other order the leave clears A and the
        // enter sets B. Clearing on every leave would lose the preview in the first order.
        if (enter_first) {
            hover_card(state, b, true);
            hover_card(state, a, false);
        } else {
            hover_card(state, a, false);
            hover_card(state, b, true);
        }
        EXPECT_EQ(state.preview, b);
    }
    hover_card(state, none, false);  // another slot's card: the preview stays
    EXPECT_EQ(state.preview, b);
    // Changing the slot drops the preview, which belonged to a card that is no longer listed.
    select_slot(state, "back");
    EXPECT_FALSE(state.preview);
    // The back slot has the card for wearing nothing and the cape.
    EXPECT_EQ(items_panel(state, "en").cards.size(), 2u);
    EXPECT_TRUE(wardrobe_view(&state, true, {}, "en", now).slot_rows[1].selected);
}

}  // namespace
}  // namespace wardrobe_page
