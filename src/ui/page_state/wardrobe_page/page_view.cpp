/*
 * Turns the wardrobe's state into what the page shows: notice, slot rows, switches, item cards,
 * the dressed viewer and the name tag's mark. The view functions read the state and return fresh
 * values, so the page asks again after a change. The two switch functions return changed copies of
 * the switches, while select_slot and hover_card write to the state itself. What they set, the
 * selected slot and the preview, is read back by items_panel, wardrobe_view and viewer_outfit.
 */
#include "wardrobe_page/page_view.hpp"

#include <algorithm>

#include "i18n/i18n.hpp"

namespace wardrobe_page {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// Picks one notice by priority. A load that ended offline, failed or with a message wins over
// anything about the player; the claim offer and the note about owning nothing follow once those
// are ruled out.
PageNotice notice_of(const WardrobeState& state) {
    PageNotice notice;
    notice.retry_dimmed = state.busy;
    const auto& me = state.saved.me;
    switch (state.load_status) {
        case LoadStatus::Offline:
            notice.kind = PageNotice::Kind::Offline;
            notice.text = tr("You're offline. You can still change what you wear: it saves on this computer and syncs "
                             "when you're back online.");
            // With three changes pending, the text ends in "Changes waiting to sync: 3."; with
            // none, the sentence is left off.
            if (!state.saved.pending.empty())
                notice.text += " " + i18n::translate_with("Changes waiting to sync: {n}.",
                                                          {{"n", std::to_string(state.saved.pending.size())}});
            notice.retry = true;
            return notice;
        case LoadStatus::Failed:
            notice.kind = PageNotice::Kind::Failed;
            notice.text = tr("The Wardrobe didn't load. What you wear still shows in the game: the launcher kept your "
                             "last outfit.");
            notice.retry = notice.details = true;
            return notice;
        case LoadStatus::Message:
            notice.kind = PageNotice::Kind::Message;
            notice.text = state.status_text;
            notice.retry = true;
            return notice;
        case LoadStatus::Loading:
        case LoadStatus::Loaded: break;
    }
    // While loading, a player saved earlier still gets the notices below; without one the notice
    // stays at its default kind.
    if (!me) return notice;
    if (me->claim.open && me->claim.one_click && me->claim.claimed == false) {
        notice.kind = PageNotice::Kind::Claim;
        notice.text = tr("The shop's payment provider doesn't serve your country, so you can claim the Founder Set "
                         "here for free.");
        notice.claim_dimmed = state.busy;
    } else if (me->owned.empty()) {
        // Comes after the claim, so a player who owns nothing but can claim the set here is
        // offered the claim instead.
        notice.kind = PageNotice::Kind::OwnNothing;
        notice.text = tr("You don't own any cosmetics yet.");
    }
    return notice;
}

// Needs saved.me to be set, as it is dereferenced unchecked; wardrobe_view returns before building
// rows when it is missing.
std::string slot_detail(const wardrobe::Saved& saved, std::string_view key, std::string_view name_key) {
    const auto& me = *saved.me;
    const auto* items = saved.catalogue ? &saved.catalogue->items : nullptr;
    if (auto worn = me.equipped.find(std::string(key)); worn != me.equipped.end()) {
        if (items)
            for (const auto& entry : *items)
                if (entry.id == worn->second) return wardrobe::localized_name(entry, name_key);
        // Without a catalogue, or with an item it doesn't list, the row falls back to the bare
        // item id.
        return worn->second;
    }
    // The owned list holds ids without their slots, so the catalogue has to tell which slot an
    // owned item belongs to.
    const bool owns_one = items && std::ranges::any_of(*items, [&](const wardrobe::Entry& entry) {
        return entry.slot == key && std::ranges::find(me.owned, entry.id) != me.owned.end();
    });
    return tr(owns_one ? "Nothing equipped" : "None owned yet");
}

}  // namespace

// Fills the view in stages: without a wardrobe just the sign-in and shop buttons, without a loaded
// player the notice and a skeleton, otherwise the rows and switches too.
WardrobeView wardrobe_view(const WardrobeState* wardrobe, bool someone_plays,
                           const torvane_cosmetics::CosmeticsSwitches& switches, std::string_view ui_code,
                           std::chrono::steady_clock::time_point now) {
    WardrobeView view;
    if (!wardrobe) {
        view.sign_in = !someone_plays;
        view.shop_button = true;
        return view;
    }
    const auto& me = wardrobe->saved.me;
    // In the other load states the notice speaks of the load instead of the empty wardrobe, so the
    // page keeps its shop button even when nothing is owned.
    const bool settled = wardrobe->load_status == LoadStatus::Loading || wardrobe->load_status == LoadStatus::Loaded;
    // The note of an empty wardrobe carries its own shop button.
    view.shop_button = !(settled && me && me->owned.empty());
    view.notice = notice_of(*wardrobe);
    if (!me) {
        view.skeleton = true;
        return view;
    }
    const auto name_key = wardrobe::content_language_key(ui_code);
    for (const auto& [key, label] : slot_table)
        view.slot_rows.push_back({key, tr(label), slot_detail(wardrobe->saved, key, name_key), key == wardrobe->selected_slot});
    view.mine_on = me->visible;
    // This switch is on when others' cosmetics are hidden; a set value other than hidden shows it
    // off. While unset, it follows ownership: on for a player who owns nothing, off once something
    // is owned.
    view.others_on = switches.others ? *switches.others == torvane_cosmetics::OthersShown::hidden : me->owned.empty();
    view.hide_fx_on = switches.hide_effects;
    if (wardrobe->notice && notice_shows(*wardrobe->notice, now)) view.status_pill = wardrobe->notice->text;
    return view;
}

ItemsPanel items_panel(const WardrobeState& wardrobe, std::string_view ui_code) {
    ItemsPanel panel;
    const auto& slot = wardrobe.selected_slot;
    for (const auto& [key, label] : slot_table)
        if (key == slot) panel.title = tr(label);
    const auto& me = wardrobe.saved.me;
    if (!me) return panel;
    const auto worn = me->equipped.find(slot);
    const auto* worn_id = worn == me->equipped.end() ? nullptr : &worn->second;
    // Taking the item off is a card like the others, without an item id, and counts as equipped
    // while the slot is empty.
    panel.cards.push_back({"wardrobe-none-" + slot, std::nullopt, tr("Nothing"), tr("Take it off"), worn_id == nullptr});
    if (!wardrobe.saved.catalogue) return panel;
    const auto name_key = wardrobe::content_language_key(ui_code);
    const auto holds = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::ranges::find(ids, id) != ids.end();
    };
    for (const auto& entry : wardrobe.saved.catalogue->items) {
        // Cards come from the catalogue in its order, limited to owned items of this slot. A worn
        // item that isn't owned gets no card, and then no card is marked as equipped.
        if (entry.slot != slot || !holds(me->owned, entry.id)) continue;
        const bool equipped = worn_id && *worn_id == entry.id;
        // Being worn outranks coming from the founder set, so an equipped founder item reads
        // "Equipped".
        const char* subtitle = equipped ? "Equipped" : holds(me->claim.items, entry.id) ? "Founder set" : "Yours";
        panel.cards.push_back(
            {"wardrobe-item-" + entry.id, entry.id, wardrobe::localized_name(entry, name_key), tr(subtitle), equipped});
    }
    return panel;
}

// Works from the state the page displayed, since an unset switch may have shown as on. Unset and
// shown on, a click stores shown; shown off, it stores hidden. Either way the switch is set
// afterwards.
torvane_cosmetics::CosmeticsSwitches others_clicked(torvane_cosmetics::CosmeticsSwitches switches, bool was_on) {
    switches.others = was_on ? torvane_cosmetics::OthersShown::shown : torvane_cosmetics::OthersShown::hidden;
    return switches;
}

torvane_cosmetics::CosmeticsSwitches hide_fx_clicked(torvane_cosmetics::CosmeticsSwitches switches) {
    switches.hide_effects = !switches.hide_effects;
    return switches;
}

ViewerOutfit viewer_outfit(const WardrobeState& wardrobe) {
    ViewerOutfit outfit;
    if (wardrobe.skin.model == WardrobeSkin::none || !wardrobe.skin.picture) {
        // The Wardrobe shows clothes on a plain body; the painted character is the Shop's.
        outfit.skin = mannequin_skin();
        outfit.model = WardrobeSkin::wide;
    } else {
        outfit.skin = wardrobe.skin.picture;
        outfit.model = wardrobe.skin.model;
    }
    if (!wardrobe.saved.me) return outfit;
    // A copy, so trying on a hovered card never alters the saved outfit.
    auto worn = wardrobe.saved.me->equipped;  // a std::map: slot names in byte order
    if (const auto& preview = wardrobe.preview) {
        // A preview without an item is the "Nothing" card: it empties the slot in the viewer
        // instead of dressing it.
        if (preview->item) worn[preview->slot] = *preview->item;
        else worn.erase(preview->slot);
    }
    // An item whose model isn't in the map is skipped, and the rest of the outfit still shows.
    for (const auto& [slot, item] : worn)
        if (auto model = wardrobe.models.find(item); model != wardrobe.models.end()) outfit.items.push_back(model->second);
    return outfit;
}

std::optional<NameTagMark> name_tag_mark(const WardrobeState& wardrobe) {
    if (!wardrobe.saved.me) return std::nullopt;
    const auto& equipped = wardrobe.saved.me->equipped;
    const auto worn = equipped.find("name_tag");
    if (worn == equipped.end()) return std::nullopt;
    const auto model = wardrobe.models.find(worn->second);
    if (model == wardrobe.models.end() || !model->second || !model->second->name_tag) return std::nullopt;
    // The version starts empty and stays so when the catalogue is missing or doesn't list the
    // item; the mark is returned all the same.
    NameTagMark mark{model->second, {}, model->second->line};
    if (const auto& catalogue = wardrobe.saved.catalogue)
        for (const auto& entry : catalogue->items)
            if (entry.id == worn->second) {
                mark.version = entry.hash;
                break;
            }
    return mark;
}

// The preview belongs to the slot being left; kept, it would go on dressing the viewer with a card
// that is no longer listed.
void select_slot(WardrobeState& wardrobe, std::string_view key) {
    wardrobe.selected_slot = std::string(key);
    wardrobe.preview.reset();
}

// Leaving clears the preview only if it is still this card's. When the pointer moves from A to B
// and B's enter arrives first, A's late leave finds B there and lets it stand.
void hover_card(WardrobeState& wardrobe, const Preview& card, bool entered) {
    if (entered) wardrobe.preview = card;
    else if (wardrobe.preview == card) wardrobe.preview.reset();
}

}  // namespace wardrobe_page
