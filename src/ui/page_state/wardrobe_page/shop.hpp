// The Shop's plain view data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wardrobe/service.hpp"
#include "wardrobe/wardrobe.hpp"
#include "wardrobe_page/state.hpp"
#include "wardrobe_page/thumbs.hpp"

namespace shop {

// The founder set's own offer id; the listing labels it itself.
inline constexpr std::string_view founder_set = "founder_set";

// The short text under an offer's name: its price in the currency, "Owned",
// or the supporter offer's least amount with a plus sign. `owned` says whether
// the player has it, so buttons never decide by comparing texts.
struct PriceLabel {
    std::string text;
    bool owned = false;
    bool operator==(const PriceLabel&) const = default;
};
PriceLabel shop_price_label(std::string_view offer, const wardrobe::Catalogue& catalogue,
                            std::span<const std::string> owned, std::string_view currency);

// A language map's text for the key, else for "en_us", else none.
std::optional<std::string> localized_text(const wardrobe::TextMap& texts, std::string_view key);
// The items an offer holds: the founder set's are the player's claim's, a
// set's its own (a set id is looked for before an item id), else the one item.
std::vector<std::string> offer_items(std::string_view offer, const wardrobe::Catalogue& catalogue,
                                     const wardrobe::Me& me);
// The offer's title in the catalogue's language (its id when it has none) and
// its line, if any.
std::pair<std::string, std::optional<std::string>> offer_title_and_line(std::string_view offer,
                                                                        const wardrobe::Catalogue& catalogue,
                                                                        std::string_view key);

// One clickable card of the listing ("shop-tile-{id}"), in layout pixels.
struct Tile {
    std::string id;
    std::string slot;  // "set" for sets and the founder set
    int width = 0;
    int height = 0;
    int picture_height = 0;
    std::string title;
    PriceLabel label;
    bool operator==(const Tile&) const = default;
};
struct Section {
    std::optional<std::string> title;
    std::vector<Tile> tiles;
    bool operator==(const Section&) const = default;
};
// Nothing for no tiles, so an empty section never shows, not even its title.
std::optional<Section> shop_section(std::optional<std::string> title, std::vector<Tile> tiles);

// The wide card featuring one set ("shop-hero").
struct Hero {
    std::string id;
    std::string title;
    std::size_t items = 0;
    PriceLabel price;
    bool operator==(const Hero&) const = default;
};
// The set the hero features: the first collection's pack that is a priced
// set, else the priced set with the most items (the last of equals); none
// without a priced set.
std::optional<std::string> hero_set(const wardrobe::Catalogue& catalogue);
// The ids of the sets with a price, in catalogue order, but `except` (the
// hero, which shows above them).
std::vector<std::string> sets_on_sale(std::span<const wardrobe::Set> sets, const std::optional<std::string>& except);
// The other sets `shown` holds whole, in catalogue order: those without items
// and those whose every item is one of its own (so none with items when it
// has none). They point into `sets`.
std::vector<const wardrobe::Set*> shop_subsets(const wardrobe::Set& shown, std::span<const wardrobe::Set> sets);

// The collection test of a shop row: with a collection chosen, only a row of
// that collection passes; with none, a row without one or of a collection that
// is not shown apart.
bool in_chosen_collection(const std::optional<std::string>& chosen, const std::set<std::string>& shown_apart,
                          const std::optional<std::string>& row);
// The item rows a shop section lists, in catalogue order: those on sale (with
// a price), other than `except` (the supporter's item), that pass the
// collection test. Copies of their ids and slot names.
struct ShopChoice {
    std::string id;
    std::string slot;
};
std::vector<ShopChoice> shop_choices(std::span<const wardrobe::Entry> items, const std::optional<std::string>& except,
                                     const std::optional<std::string>& chosen,
                                     const std::set<std::string>& shown_apart);

// The Shop's body while no offer is open: the hero, "Looks" with the other
// priced sets, a section per collection, the items outside any collection,
// then the founder set and the supporter tag; or that nothing is on sale.
struct Listing {
    std::optional<Hero> hero;
    std::vector<Section> sections;
    bool nothing_on_sale = false;
};
Listing shop_listing(const wardrobe::Catalogue& catalogue, const wardrobe::Me& me, std::string_view currency,
                     std::string_view key);

// The supporter offer's bounds in a currency: the least (0 when unpriced)
// and the most (the least when unpriced or below it).
struct SupporterBounds {
    std::uint32_t least = 0;
    std::uint32_t most = 0;
};
SupporterBounds supporter_bounds(const wardrobe::Supporter& supporter, std::string_view currency);

// What the item view's buy and gift section shows, from the Shop's state.
struct BuyInputs {
    std::string_view currency;
    bool busy = false;
    bool gift_mode = false;
    const wardrobe::Player* friend_found = nullptr;
    std::optional<std::string> message = {};
    // The wardrobe's notice and the whole seconds since it was set.
    std::optional<std::pair<std::string, std::int64_t>> notice = {};
};
struct BuySection {
    // The supporter offer's amount, brought within its bounds (the caller
    // stores it), with the stepper's bounds.
    std::optional<std::uint32_t> amount;
    SupporterBounds bounds;
    std::string amount_text;
    bool buy = false;        // "shop-buy" shows
    bool dimmed = false;     // Buy and Pay take no click while a job runs
    bool gift_form = false;
    bool asks_name = false;  // the name field and "shop-find"
    std::string for_friend;  // "For {name}"
    std::optional<std::string> pay;  // "Pay {price} in your browser"
    std::optional<std::string> friend_owns;  // the friend's "Owned"
    bool tax_note = false;
    std::optional<std::string> status;
};
BuySection buy_section(std::string_view offer, const wardrobe::Catalogue& catalogue, const wardrobe::Me& me,
                       std::optional<std::uint32_t> supporter_amount, const BuyInputs& in);

// The founder set's claim section.
struct ClaimSection {
    bool owned = false;
    std::optional<std::string> button;  // "shop-claim"'s label; none when the claim is not open
    std::optional<std::string> message;
};
ClaimSection claim_section(const wardrobe::Claim& claim, bool busy, bool wardrobe_busy,
                           std::optional<std::string> message);

// The open offer's view: its texts, its slot (for the colour), the name tag
// its card's plate shows, and the small cards of a set's items.
struct ContentCard {
    std::string id;
    std::string slot;
    std::string title;
    bool operator==(const ContentCard&) const = default;
};
struct ItemView {
    std::string title;
    std::optional<std::string> line;
    std::string slot;
    std::optional<std::string> label;  // none for the supporter offer, which shows its amount
    std::string name_tag;              // empty: the plate shows the name alone
    std::vector<ContentCard> contents; // only for an offer of more than one item
};
// The catalogue slot of an item, "set" for anything the catalogue's items lack.
std::string catalogue_slot(std::string_view id, const wardrobe::Catalogue& catalogue);
ItemView item_view(std::string_view offer, const wardrobe::Catalogue& catalogue, const wardrobe::Me& me,
                   std::string_view currency, std::string_view key);

// The thumbnail an offer's picture at width × height asks for: one item
// alone, a set on one body, or a set of two or more contained sets as one
// body each. None for an item without a loaded model and for a name tag,
// which shows as a plate. `models` is the wardrobe's (none without one);
// `skin` tells the player's skin picture and arms apart in the stamp.
std::optional<wardrobe_page::ThumbRequest> thumbnail_request(std::string_view offer, float width, float height,
                                                             const wardrobe::Catalogue& catalogue,
                                                             const wardrobe::Me& me, const wardrobe::Models* models,
                                                             std::string_view skin);
// What the Shop's viewer wears: the player's outfit with the open offer's
// items on their slots, on the player's skin (the default art without one),
// and the emote worn, with its model when that carries an emote.
struct ShopOutfit {
    std::vector<wardrobe::Model> items;
    std::shared_ptr<const wardrobe_page::SkinPicture> skin;
    std::uint8_t model = 0;
    std::optional<std::string> emote;
    wardrobe::Model emote_model;
    // Shared objects compared by identity: an unchanged outfit is one comparison.
    // The emote's model counts too: it may load after the offer was opened.
    bool same(const ShopOutfit& other) const {
        return items == other.items && skin == other.skin && model == other.model && emote == other.emote &&
               emote_model == other.emote_model;
    }
    // Whether the viewer is to start this outfit's emote afresh after `before`
    // was handed over: another emote, or its model arrived or changed since.
    bool new_emote(const std::optional<ShopOutfit>& before) const {
        return !before || before->emote != emote || before->emote_model != emote_model;
    }
};
ShopOutfit shop_outfit(const wardrobe_page::WardrobeState& state, const std::optional<std::string>& offer);

// The skin's part of a stamp: "0x0" without a skin picture.
std::string skin_identity(const void* picture, std::uint8_t model);

}  // namespace shop
