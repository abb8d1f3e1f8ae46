/*
 * Works out what the Shop shows from the catalogue, the player's record and a currency, as values
 * that hold no widgets. An offer is named by one id string, which may be the founder set, a set,
 * or a single item; offer_items, offer_title_and_line and shop_price_label resolve that id, and
 * the larger builders rest on them. shop_listing assembles the front page, item_view, buy_section
 * and claim_section describe an open offer, and shop_outfit and thumbnail_request pick the models
 * to draw. Nothing is stored between calls, so a changed wardrobe or currency shows once the
 * caller builds the data again.
 */
#include "wardrobe_page/shop.hpp"

#include <algorithm>
#include <cstdio>

#include "game_builds/game_run_checks.hpp"
#include "i18n/i18n.hpp"

namespace shop {

namespace {

PriceLabel owned_label() { return {std::string(i18n::translate("Owned")), true}; }

}  // namespace

// Tests run from the most special kind of offer to the plainest, because the supporter's id may
// also be an ordinary catalogue item and would then lose its plus sign. An empty text with `owned`
// false means there is no price to show.
PriceLabel shop_price_label(std::string_view offer, const wardrobe::Catalogue& catalogue,
                            std::span<const std::string> owned, std::string_view currency) {
    const auto has = [&](std::string_view id) { return std::ranges::find(owned, id) != owned.end(); };
    if (offer == founder_set) return {};
    if (const auto& supporter = catalogue.supporter; supporter && supporter->item == offer) {
        if (has(offer)) return owned_label();
        return {wardrobe::format_price(wardrobe::price_in(supporter->min, currency), currency) + "+", false};
    }
    if (const auto set = std::ranges::find(catalogue.sets, offer, &wardrobe::Set::id); set != catalogue.sets.end()) {
        // A set is judged by its items, not by its own id in `owned`. With three items, an owned
        // count of 3 gives "Owned"; a count of 2 gives the amount computed for this owner.
        const auto price = wardrobe::set_price_for_owner(*set, catalogue, owned, currency);
        if (price.owned == set->items.size()) return owned_label();
        return {wardrobe::format_price(price.amount, currency), false};
    }
    // Ownership comes before the price lookup, so an owned item still reads "Owned" when it has no
    // price in this currency.
    if (has(offer)) return owned_label();
    if (const auto item = std::ranges::find(catalogue.items, offer, &wardrobe::Entry::id); item != catalogue.items.end()) {
        const auto found = item->prices.find(std::string(currency));
        if (found != item->prices.end()) return {wardrobe::format_price(found->second, currency), false};
    }
    return {};
}

std::optional<std::string> localized_text(const wardrobe::TextMap& texts, std::string_view key) {
    if (const auto found = texts.find(std::string(key)); found != texts.end()) return found->second;
    if (const auto english = texts.find("en_us"); english != texts.end()) return english->second;
    return std::nullopt;
}

// An unknown id comes back as a list of just itself, so callers have to look each result up in the
// catalogue before relying on it.
std::vector<std::string> offer_items(std::string_view offer, const wardrobe::Catalogue& catalogue,
                                     const wardrobe::Me& me) {
    if (offer == founder_set) return me.claim.items;
    if (const auto set = std::ranges::find(catalogue.sets, offer, &wardrobe::Set::id); set != catalogue.sets.end())
        return set->items;
    return {std::string(offer)};
}

std::pair<std::string, std::optional<std::string>> offer_title_and_line(std::string_view offer,
                                                                        const wardrobe::Catalogue& catalogue,
                                                                        std::string_view key) {
    if (offer == founder_set)
        return {std::string(i18n::translate("The founder set")),
                std::string(i18n::translate(
                    "For the players who were here first. Free to claim; once claimed, it's yours to keep."))};
    // Generic because sets and items are different types that both carry `names` and `lines`. A
    // missing name falls back to the offer id, while a missing line stays none.
    const auto named = [&](const auto& record) -> std::pair<std::string, std::optional<std::string>> {
        return {localized_text(record.names, key).value_or(std::string(offer)), localized_text(record.lines, key)};
    };
    if (const auto set = std::ranges::find(catalogue.sets, offer, &wardrobe::Set::id); set != catalogue.sets.end())
        return named(*set);
    if (const auto item = std::ranges::find(catalogue.items, offer, &wardrobe::Entry::id); item != catalogue.items.end())
        return named(*item);
    return {std::string(offer), std::nullopt};
}

std::optional<Section> shop_section(std::optional<std::string> title, std::vector<Tile> tiles) {
    if (tiles.empty()) return std::nullopt;
    return Section{std::move(title), std::move(tiles)};
}

std::optional<std::string> hero_set(const wardrobe::Catalogue& catalogue) {
    const auto priced_set = [&](std::string_view id) {
        return std::ranges::any_of(catalogue.sets,
                                   [&](const wardrobe::Set& set) { return set.id == id && !set.prices.empty(); });
    };
    // A pack that names no listed set, or one without prices, is passed over and the next
    // collection is tried.
    for (const auto& collection : catalogue.collections)
        if (collection.pack && priced_set(*collection.pack)) return collection.pack;
    const wardrobe::Set* most = nullptr;
    // The `>=` lets a later set replace an equal one: with priced sets of 3, 5 and 5 items, the
    // third is taken.
    for (const auto& set : catalogue.sets)
        if (!set.prices.empty() && (!most || set.items.size() >= most->items.size())) most = &set;
    if (!most) return std::nullopt;
    return most->id;
}

std::vector<std::string> sets_on_sale(std::span<const wardrobe::Set> sets, const std::optional<std::string>& except) {
    std::vector<std::string> ids;
    // An empty `except` is unequal to each id, so nothing is held back when there is no hero.
    for (const auto& set : sets)
        if (!set.prices.empty() && set.id != except) ids.push_back(set.id);
    return ids;
}

std::vector<const wardrobe::Set*> shop_subsets(const wardrobe::Set& shown, std::span<const wardrobe::Set> sets) {
    std::vector<const wardrobe::Set*> kept;
    for (const auto& other : sets) {
        if (other.id == shown.id) continue;
        // If `shown` holds a, b and c, a set of a and b is kept, while a set of a and d is not,
        // since d is missing from `shown`.
        const bool inside = std::ranges::all_of(
            other.items, [&](const std::string& item) { return std::ranges::find(shown.items, item) != shown.items.end(); });
        if (inside) kept.push_back(&other);
    }
    return kept;
}

// With no collection chosen, a row whose collection the catalogue doesn't list still passes. That
// puts such items in the listing's untitled section instead of dropping them.
bool in_chosen_collection(const std::optional<std::string>& chosen, const std::set<std::string>& shown_apart,
                          const std::optional<std::string>& row) {
    if (chosen) return row == chosen;
    return !row || !shown_apart.contains(*row);
}

std::vector<ShopChoice> shop_choices(std::span<const wardrobe::Entry> items, const std::optional<std::string>& except,
                                     const std::optional<std::string>& chosen,
                                     const std::set<std::string>& shown_apart) {
    std::vector<ShopChoice> choices;
    for (const auto& item : items)
        if (!item.prices.empty() && item.id != except && in_chosen_collection(chosen, shown_apart, item.collection))
            choices.push_back({item.id, item.slot});
    return choices;
}

// Sections are appended in display order, so moving a block here moves it on the page.
Listing shop_listing(const wardrobe::Catalogue& catalogue, const wardrobe::Me& me, std::string_view currency,
                     std::string_view key) {
    Listing listing;
    const std::span<const std::string> owned = me.owned;
    const auto tile = [&](const std::string& id, std::string slot, int width, int height, int picture, PriceLabel label) {
        return Tile{id, std::move(slot), width, height, picture, offer_title_and_line(id, catalogue, key).first,
                    std::move(label)};
    };
    // Takes the optional from shop_section, so a group without tiles adds neither a heading nor a
    // gap.
    const auto add = [&](std::optional<Section> section) {
        if (section) listing.sections.push_back(std::move(*section));
    };
    const auto hero = hero_set(catalogue);
    if (hero)
        listing.hero = Hero{*hero, offer_title_and_line(*hero, catalogue, key).first,
                            offer_items(*hero, catalogue, me).size(), shop_price_label(*hero, catalogue, owned, currency)};

    std::vector<Tile> looks;
    for (const auto& set : sets_on_sale(catalogue.sets, hero))
        looks.push_back(tile(set, "set", 356, 396, 336, shop_price_label(set, catalogue, owned, currency)));
    add(shop_section(std::string(i18n::translate("Looks")), std::move(looks)));

    // Held back from the item sections because the supporter's item gets its own tile in the last
    // section; without this it could appear twice.
    const auto supporter_item = catalogue.supporter ? std::optional(catalogue.supporter->item) : std::nullopt;
    // Every collection the catalogue lists has a section of its own.
    std::set<std::string> shown_apart;
    for (const auto& collection : catalogue.collections) shown_apart.insert(collection.id);
    bool any_item = false;
    // Besides building tiles, this sets `any_item`, so the calls for the collections and for the
    // loose items must all come before the nothing-on-sale test.
    const auto items_of = [&](const std::optional<std::string>& chosen) {
        std::vector<Tile> tiles;
        for (auto& choice : shop_choices(catalogue.items, supporter_item, chosen, shown_apart)) {
            any_item = true;
            tiles.push_back(tile(choice.id, choice.slot, 168, 228, 160,
                                 shop_price_label(choice.id, catalogue, owned, currency)));
        }
        return tiles;
    };
    for (const auto& collection : catalogue.collections)
        add(shop_section(localized_text(collection.names, key), items_of(collection.id)));
    add(shop_section(std::nullopt, items_of(std::nullopt)));

    std::vector<Tile> last;
    const bool claimed = me.claim.claimed == true;
    // The founder tile shows while the claim is open and also after it was claimed; a closed claim
    // that was not taken leaves it out.
    if (me.claim.open || claimed)
        last.push_back(tile(std::string(founder_set), "set", 356, 396, 336,
                            {std::string(i18n::translate(claimed ? "Owned" : "Free for founders")), claimed}));
    if (supporter_item)
        last.push_back(tile(*supporter_item, "name_tag", 168, 228, 160,
                            shop_price_label(*supporter_item, catalogue, owned, currency)));
    // "Looks" needs no test of its own: one priced set is enough for hero_set to return something.
    // When this branch is taken, no section has been added either.
    if (!hero && !any_item && last.empty()) {
        listing.nothing_on_sale = true;
        return listing;
    }
    add(shop_section(std::nullopt, std::move(last)));
    return listing;
}

SupporterBounds supporter_bounds(const wardrobe::Supporter& supporter, std::string_view currency) {
    const auto least = wardrobe::price_in(supporter.min, currency);
    const auto most = supporter.max.contains(std::string(currency)) ? wardrobe::price_in(supporter.max, currency) : least;
    // Keeps most at or above least, which std::clamp in buy_section requires. A minimum of 500
    // with a maximum of 300 gives 500 for both.
    return {least, std::max(least, most)};
}

BuySection buy_section(std::string_view offer, const wardrobe::Catalogue& catalogue, const wardrobe::Me& me,
                       std::optional<std::uint32_t> supporter_amount, const BuyInputs& in) {
    BuySection section;
    const auto owned_text = std::string(i18n::translate("Owned"));
    const bool supporter = catalogue.supporter && catalogue.supporter->item == offer;
    if (supporter) {
        section.bounds = supporter_bounds(*catalogue.supporter, in.currency);
        // Starts at the least amount when none was chosen. With bounds 300 to 5000, a stored 200
        // becomes 300 and a stored 9000 becomes 5000.
        section.amount = std::clamp(supporter_amount.value_or(section.bounds.least), section.bounds.least,
                                    section.bounds.most);
        section.amount_text = wardrobe::format_price(*section.amount, in.currency);
    }
    // Relies on the label's flag, not its text, and on the player's own items; whether a friend
    // has the offer is decided separately below.
    section.buy = !shop_price_label(offer, catalogue, me.owned, in.currency).owned;
    section.dimmed = in.busy;
    section.gift_form = in.gift_mode;
    if (in.gift_mode && !in.friend_found) section.asks_name = true;
    if (in.gift_mode && in.friend_found) {
        const auto& found = *in.friend_found;
        section.for_friend = i18n::translate_with("For {name}", {{"name", found.name}});
        PriceLabel label;
        // A supporter gift is paid at the chosen amount, whereas shop_price_label would give the
        // minimum with a plus sign. Bypassing it means the friend's ownership has to be tested
        // here.
        if (supporter && section.amount) {
            const bool has = std::ranges::find(found.owned, offer) != found.owned.end();
            label = has ? PriceLabel{owned_text, true} : PriceLabel{wardrobe::format_price(*section.amount, in.currency), false};
        } else {
            // Priced against the friend's items, so a gifted set's amount follows what the friend
            // has, not what the player has.
            label = shop_price_label(offer, catalogue, found.owned, in.currency);
        }
        if (label.owned) {
            section.friend_owns = label.text;
        } else {
            section.pay = i18n::translate_with("Pay {price} in your browser", {{"price", label.text}});
        }
    }
    section.tax_note = in.currency == "USD";
    // A message takes precedence over the notice. The notice shows at ages 0 to 3 whole seconds
    // and is gone at 4; a negative age is ignored as well.
    if (in.message) {
        section.status = in.message;
    } else if (in.notice && in.notice->second >= 0 && in.notice->second <= 3) {
        section.status = in.notice->first;
    }
    return section;
}

ClaimSection claim_section(const wardrobe::Claim& claim, bool busy, bool wardrobe_busy,
                           std::optional<std::string> message) {
    ClaimSection section;
    // Claimed is tested before open, so a founder set already taken reads as owned even after the
    // claim closes.
    if (claim.claimed == true) {
        section.owned = true;
        return section;
    }
    // A closed claim returns without its message, so the message appears only along with the
    // button.
    if (!claim.open) return section;
    // A running job of either kind wins over the other labels. The button stays present while
    // busy, with only its words changed.
    const char* label = busy || wardrobe_busy                      ? "Claiming…"
                        : claim.one_click && claim.claimed == false ? "Claim for free"
                                                                    : "Claim the founder set";
    section.button = std::string(i18n::translate(label));
    section.message = std::move(message);
    return section;
}

std::string catalogue_slot(std::string_view id, const wardrobe::Catalogue& catalogue) {
    const auto item = std::ranges::find(catalogue.items, id, &wardrobe::Entry::id);
    // The founder set and sets also end up at "set" here, as they are not among the catalogue's
    // items.
    return item == catalogue.items.end() ? "set" : item->slot;
}

ItemView item_view(std::string_view offer, const wardrobe::Catalogue& catalogue, const wardrobe::Me& me,
                   std::string_view currency, std::string_view key) {
    ItemView view;
    auto [title, line] = offer_title_and_line(offer, catalogue, key);
    view.title = std::move(title);
    view.line = std::move(line);
    view.slot = catalogue_slot(offer, catalogue);
    const auto items = offer_items(offer, catalogue, me);
    // The plate wears the offer's own name tag before the one the player wears.
    if (const auto worn = me.equipped.find("name_tag"); worn != me.equipped.end()) view.name_tag = worn->second;
    // Each name tag found overwrites the last, so the worn tag stands only if the offer has none,
    // and the final one wins if it has several.
    for (const auto& id : items)
        if (const auto item = std::ranges::find(catalogue.items, id, &wardrobe::Entry::id);
            item != catalogue.items.end() && item->slot == "name_tag")
            view.name_tag = id;
    const bool supporter = catalogue.supporter && catalogue.supporter->item == offer;
    if (!supporter) {
        auto label = shop_price_label(offer, catalogue, me.owned, currency);
        // Offers without a price text, such as the founder set, leave the label none instead of an
        // empty string.
        if (!label.text.empty()) view.label = std::move(label.text);
    }
    if (items.size() > 1)
        for (const auto& id : items)
            view.contents.push_back({id, catalogue_slot(id, catalogue), offer_title_and_line(id, catalogue, key).first});
    return view;
}

namespace {

// 104, not 104.0.
std::string shortest(float value) {
    // "%g" drops trailing zeros and keeps at most six significant digits: 104.5 stays "104.5". The
    // longest such text fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Missing and null entries are skipped, so the result can be shorter than `items` and its
// positions need not match theirs.
std::vector<wardrobe::Model> loaded_models(const std::vector<std::string>& items, const wardrobe::Models& models) {
    std::vector<wardrobe::Model> found;
    for (const auto& item : items)
        if (const auto model = models.find(item); model != models.end() && model->second) found.push_back(model->second);
    return found;
}

}  // namespace

ShopOutfit shop_outfit(const wardrobe_page::WardrobeState& state, const std::optional<std::string>& offer) {
    ShopOutfit outfit;
    // Picture and arm model fall back together, so the default art is not paired with the arms of
    // another skin.
    if (state.skin.model == wardrobe_page::WardrobeSkin::none || !state.skin.picture) {
        outfit.skin = wardrobe_page::default_character_skin();
        outfit.model = wardrobe_page::WardrobeSkin::wide;
    } else {
        outfit.skin = state.skin.picture;
        outfit.model = state.skin.model;
    }
    // Before the player's record and catalogue are there, the viewer gets the bare body.
    if (!state.saved.me || !state.saved.catalogue) return outfit;
    const auto& catalogue = *state.saved.catalogue;
    auto items = offer ? offer_items(*offer, catalogue, *state.saved.me) : std::vector<std::string>{};
    const auto worn = game_builds::outfit_by_slot(state.saved.me->equipped, std::move(items), catalogue.items);
    for (const auto& [slot, item] : worn) {  // slot names in byte order
        const auto model = state.models.find(item);
        // A model not loaded yet is left out; calling again after it arrives adds it, and `same`
        // then reports a difference.
        if (model == state.models.end() || !model->second) continue;
        const auto kind = model->second->slot;
        if (kind == torvane_cosmetics::Slot::NameTag || kind == torvane_cosmetics::Slot::Emote) continue;
        outfit.items.push_back(model->second);
    }
    // The emote id is kept even while its model is absent. When the model arrives, only
    // `emote_model` changes, and new_emote picks that up to start the animation.
    if (const auto emote = worn.find("emote"); emote != worn.end()) {
        outfit.emote = emote->second;
        if (const auto model = state.models.find(emote->second);
            model != state.models.end() && model->second && model->second->emote)
            outfit.emote_model = model->second;
    }
    return outfit;
}

std::string skin_identity(const void* picture, std::uint8_t model) {
    if (!picture) return "0x0";
    char text[48];
    // The picture's address with its arms: a new picture or other arms is a new stamp.
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(picture)) ^
                                                  static_cast<unsigned long long>(model));
    return text;
}

std::optional<wardrobe_page::ThumbRequest> thumbnail_request(std::string_view offer, float width, float height,
                                                             const wardrobe::Catalogue& catalogue,
                                                             const wardrobe::Me& me, const wardrobe::Models* models,
                                                             std::string_view skin) {
    const auto items = offer_items(offer, catalogue, me);
    // A named const map, so that both arms of the conditional are lvalues of one type and `loaded`
    // refers to the caller's map without copying it.
    const wardrobe::Models none;
    const auto& loaded = models ? *models : none;
    wardrobe_page::ThumbRequest request;
    std::string hashes;
    for (const auto& item : items)
        if (const auto entry = std::ranges::find(catalogue.items, item, &wardrobe::Entry::id); entry != catalogue.items.end()) {
            // Hashes follow the offer's item order, joined by commas; an item the catalogue lacks
            // adds nothing.
            if (!hashes.empty()) hashes += ",";
            hashes += entry->hash;
        }
    const auto set = std::ranges::find(catalogue.sets, offer, &wardrobe::Set::id);
    if (set != catalogue.sets.end()) {
        std::vector<std::vector<wardrobe::Model>> groups;
        for (const auto* other : shop_subsets(*set, catalogue.sets)) groups.push_back(loaded_models(other->items, loaded));
        // Groups count contained sets, not loaded models. With one contained set or none, the
        // whole set goes on a single body.
        if (groups.size() >= 2) {
            request.kind = 2;
            request.groups = std::move(groups);
        } else {
            request.kind = 1;
            request.models = loaded_models(items, loaded);
        }
    } else if (offer == founder_set) {
        request.kind = 1;
        request.models = loaded_models(items, loaded);
    } else {
        auto found = loaded_models(items, loaded);
        // The empty test must come first, as front() on an empty vector is undefined. Only this
        // single-item branch returns none; sets are requested even with no model loaded.
        if (found.empty() || found.front()->slot == torvane_cosmetics::Slot::NameTag) return std::nullopt;
        request.kind = 0;
        request.models = {found.front()};
    }
    // The key names the offer and size, for example "abc@168x160", while the stamp names the
    // content, for example "h1,h2|0x0". A new item hash or skin therefore changes the stamp under
    // an unchanged key.
    request.key = std::string(offer) + "@" + shortest(width) + "x" + shortest(height);
    request.stamp = hashes + "|" + std::string(skin);
    request.width = width;
    request.height = height;
    return request;
}

}  // namespace shop
