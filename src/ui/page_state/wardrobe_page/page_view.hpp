// What the Wardrobe page shows, as plain data the window draws: the mode,
// the one notice under the header, the skeleton or the content, the slot
// rows, the switches and the status pill.
#pragma once

#include <array>
#include <memory>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "torvane-cosmetics/game_files.hpp"
#include "wardrobe_page/state.hpp"

namespace wardrobe_page {

// The slots in the list's order, with their labels before translation.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 8> slot_table = {{
    {"head", "Head"},
    {"back", "Back"},
    {"torso", "Shirt"},
    {"shoulder", "Shoulder pet"},
    {"companion", "Companion"},
    {"trail", "Trail"},
    {"aura", "Aura"},
    {"name_tag", "Name tag"},
}};

struct PageNotice {
    enum class Kind : std::uint8_t { None, Offline, Failed, Message, Claim, OwnNothing };
    Kind kind = Kind::None;
    std::string text;
    bool retry = false;    // "wardrobe-retry"
    bool details = false;  // "wardrobe-details", copying the failure's details
    bool claim_dimmed = false;
    bool retry_dimmed = false;  // a job runs: "Try again" takes no clicks
};

struct SlotRow {
    std::string_view key;
    std::string label;
    std::string detail;  // the worn item's name, "Nothing equipped" or "None owned yet"
    bool selected = false;
};

struct WardrobeView {
    bool sign_in = false;      // nobody plays with a Microsoft account: the sign-in prompt only
    bool shop_button = false;  // "wardrobe-shop" in the header
    PageNotice notice;
    bool skeleton = false;  // no `me` yet: placeholder bars instead of the content
    std::vector<SlotRow> slot_rows;
    bool mine_on = false, others_on = false, hide_fx_on = false;
    std::optional<std::string> status_pill;
};

struct ItemCard {
    std::string id;  // "wardrobe-none-{slot}" or "wardrobe-item-{item}"
    std::optional<std::string> item;
    std::string title;
    std::string subtitle;
    bool selected = false;
};
// The selected slot's title and cards: "Nothing" first, then each owned
// catalogue item of the slot in catalogue order. Empty without a `me`.
struct ItemsPanel {
    std::string title;
    std::vector<ItemCard> cards;
};
ItemsPanel items_panel(const WardrobeState& wardrobe, std::string_view ui_code);

// The pointer entered or left a card of `slot`; leaving clears only a preview
// that is still that card's, so moving straight from one card to the next
// ends on the next whichever comes first.
void hover_card(WardrobeState& wardrobe, const Preview& card, bool entered);

// What the game's switches become on a click of "wardrobe-others" (shown
// when it was on, hidden when off) or "wardrobe-hide-fx" (flipped); the other
// switches as they were read.
torvane_cosmetics::CosmeticsSwitches others_clicked(torvane_cosmetics::CosmeticsSwitches switches, bool was_on);
torvane_cosmetics::CosmeticsSwitches hide_fx_clicked(torvane_cosmetics::CosmeticsSwitches switches);

// What the viewer wears: the player's skin (else the default character with
// wide arms), and the loaded items of what is worn with the card under the
// pointer tried on, in slot-name order.
struct ViewerOutfit {
    std::vector<wardrobe::Model> items;
    std::shared_ptr<const SkinPicture> skin;
    std::uint8_t model = WardrobeSkin::wide;
    // The same shared objects and byte: nothing to hand the viewer again.
    bool same(const ViewerOutfit& other) const { return items == other.items && skin == other.skin && model == other.model; }
};
ViewerOutfit viewer_outfit(const WardrobeState& wardrobe);

// The worn name tag beside the player's name: its loaded item (whose mark is
// drawn), the catalogue's hash as the mark's version (empty when the
// catalogue lacks it) and the colour of the line under the tag. None while
// nothing is worn there or the item is not loaded or is no name tag.
struct NameTagMark {
    wardrobe::Model item;
    std::string version;
    std::array<std::uint8_t, 3> line{0, 0, 0};
};
std::optional<NameTagMark> name_tag_mark(const WardrobeState& wardrobe);

// A slot row's click: its items are listed and no card is tried on.
void select_slot(WardrobeState& wardrobe, std::string_view key);

// `wardrobe` none with `someone_plays` false: the sign-in prompt.
WardrobeView wardrobe_view(const WardrobeState* wardrobe, bool someone_plays,
                           const torvane_cosmetics::CosmeticsSwitches& switches, std::string_view ui_code,
                           std::chrono::steady_clock::time_point now);

}  // namespace wardrobe_page
