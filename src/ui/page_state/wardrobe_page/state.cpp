/*
 * Moves the optional WardrobeState through its life: opens_wardrobe decides whether to go on,
 * open_wardrobe builds a busy state, and apply_wardrobe_answer folds a job's result back in. The
 * busy flag admits one job at a time, while changes queue in saved.pending and handed remembers
 * the part of the queue the job started with. The functions do no file or network work themselves;
 * their return values tell the caller what to save, write or start.
 */
#include "wardrobe_page/state.hpp"

#include "i18n/i18n.hpp"

namespace wardrobe_page {
namespace {

constexpr std::string_view not_synced_text = "Couldn't sync your outfit. It'll try again when you're online.";

// Falls back to the raw id when there is no catalogue or it does not list the item, so the message
// still names something.
std::string item_name(const wardrobe::Saved& saved, std::string_view id, std::string_view key) {
    if (saved.catalogue)
        for (const auto& entry : saved.catalogue->items)
            if (entry.id == id) return wardrobe::localized_name(entry, key);
    return std::string(id);
}

std::string change_message(const wardrobe::Saved& saved, const wardrobe::Change& change, std::string_view key) {
    if (const auto* visible = std::get_if<wardrobe::Change::Visible>(&change.what))
        return std::string(i18n::translate(visible->visible ? "Other players see your cosmetics again."
                                                            : "Other players see you without your cosmetics."));
    // std::get throws for a Change holding neither Visible nor Equip, so a new kind of change
    // needs its own branch before this line.
    const auto& equip = std::get<wardrobe::Change::Equip>(change.what);
    if (!equip.item) return std::string(i18n::translate("Taken off. Others see it the next time they meet you."));
    return i18n::translate_with("Equipped {name}. Others see it the next time they meet you.",
                                {{"name", item_name(saved, *equip.item, key)}});
}

}  // namespace

bool notice_shows(const Notice& notice, std::chrono::steady_clock::time_point now) {
    // Flooring drops the fraction: at 3.9 s the age counts as 3 and the notice shows, at 4.0 s it
    // is gone.
    return std::chrono::floor<std::chrono::seconds>(now - notice.at) < std::chrono::seconds(4);
}

bool apply_claim_refresh(ClaimsKept& kept, wardrobe::ClaimRefresh refresh, bool enabled,
                         const std::optional<WardrobeState>& wardrobe) {
    if (refresh.shop) kept.shop_claim = std::move(refresh.shop);
    kept.saved_claim = std::move(refresh.saved);
    // An open wardrobe whose saved state has no player entry yet also falls through to the saved
    // claim. The pointer refers into wardrobe or kept, so neither may change before the return.
    const wardrobe::Claim* player = wardrobe && wardrobe->saved.me ? &wardrobe->saved.me->claim
                                    : kept.saved_claim              ? &*kept.saved_claim
                                                                    : nullptr;
    return wardrobe::cosmetics_offered(enabled, kept.shop_claim, player);
}

bool opens_wardrobe(std::optional<WardrobeState>& wardrobe, const std::optional<std::string>& uuid) {
    if (!uuid) {
        wardrobe.reset();
        return false;
    }
    // Only a running job of the same account blocks opening; a busy wardrobe of another player
    // gives true and is then replaced.
    return !(wardrobe && wardrobe->account_uuid == *uuid && wardrobe->busy);
}

void open_wardrobe(std::optional<WardrobeState>& wardrobe, const std::string& uuid, wardrobe::Saved saved,
                   WardrobeSkin skin, std::uint64_t generation) {
    // Built aside and moved in at the end, so whatever is not carried over, such as the notice,
    // the preview and the load status, starts from its default.
    WardrobeState fresh;
    if (wardrobe && wardrobe->account_uuid == uuid) {
        fresh.session = std::move(wardrobe->session);
        fresh.models = std::move(wardrobe->models);
        fresh.selected_slot = std::move(wardrobe->selected_slot);
    }
    fresh.saved = std::move(saved);
    fresh.account_uuid = uuid;
    fresh.generation = generation;
    fresh.skin = std::move(skin);
    fresh.busy = true;
    fresh.handed = fresh.saved.pending;
    wardrobe = std::move(fresh);
}

AfterAnswer apply_wardrobe_answer(std::optional<WardrobeState>& wardrobe, wardrobe::WardrobeAnswer answer,
                                  std::string_view base, std::chrono::system_clock::time_point wall,
                                  std::chrono::steady_clock::time_point now) {
    // Another player's, or an earlier wardrobe's: it must not touch this one.
    if (!wardrobe || answer.uuid != wardrobe->account_uuid || answer.generation != wardrobe->generation) return {};
    auto& state = *wardrobe;
    AfterAnswer after;
    after.applied = true;
    state.busy = false;
    // An answer without models keeps the ones already loaded.
    if (!answer.models.empty()) state.models = std::move(answer.models);
    state.session = std::move(answer.session);
    // Needs both queues as they stood during the job, so it must run before handed is cleared and
    // before state.saved is replaced by the answer's copy.
    after.save = wardrobe::requeue_later_changes(answer.saved, state.handed, state.saved.pending);
    state.handed.clear();
    state.saved = std::move(answer.saved);
    after.game_files = !answer.error;

    // Cleared first, so text from an earlier failure does not linger under Loaded or Offline.
    state.status_text.clear();
    if (!answer.error) state.load_status = LoadStatus::Loaded;
    else if (answer.error->kind == wardrobe::WardrobeError::Kind::Offline) state.load_status = LoadStatus::Offline;
    else if (answer.error->kind == wardrobe::WardrobeError::Kind::Account) {
        state.load_status = LoadStatus::Message;
        state.status_text = std::string(i18n::translate(answer.error->text));
    } else {
        state.load_status = LoadStatus::Failed;
        state.status_text = wardrobe::failure_details(base, *answer.error, wall);
    }

    // An answer without a message also removes a notice still on show. With an error, the
    // message's own text is dropped, since it would announce a change that did not sync.
    if (!answer.message) state.notice.reset();
    else if (!answer.error) state.notice = Notice{std::move(*answer.message), now};
    else state.notice = Notice{std::string(i18n::translate(not_synced_text)), now};

    // Otherwise they would wait for the next load or change. After an error
    // they wait for the retry, so a failing service is not asked again and again.
    if (after.save && !answer.error && state.session && wardrobe::session_is_live(*state.session)) {
        state.busy = true;
        state.handed = state.saved.pending;
        after.sync = true;
    }
    return after;
}

AfterChange change_outfit(std::optional<WardrobeState>& wardrobe, const wardrobe::Change& change,
                          std::string_view ui_code, std::chrono::steady_clock::time_point now) {
    if (!wardrobe) return {};
    auto& state = *wardrobe;
    AfterChange after;
    after.changed = after.save = true;
    // Goes back to the caller instead of into the notice, because with a live session the text is
    // shown only once the sync answers.
    after.message = change_message(state.saved, change, wardrobe::content_language_key(ui_code));
    if (const auto* visible = std::get_if<wardrobe::Change::Visible>(&change.what)) after.mine = visible->visible;
    wardrobe::queue_change(state.saved, change);
    if (state.session && wardrobe::session_is_live(*state.session)) {
        // A job already runs: the change waits in the queue for a later one.
        if (state.busy) return after;
        state.busy = true;
        // Copied after queue_change, so the new change is part of what the job is handed; a later
        // change then differs from this snapshot.
        state.handed = state.saved.pending;
        after.sync = true;
        return after;
    }
    // Without a live session no sync starts and busy stays as it was; the change remains queued
    // and save is still true.
    state.notice = Notice{std::string(i18n::translate("Saved on this computer. It syncs when you're back online.")), now};
    return after;
}

bool start_founder_claim(std::optional<WardrobeState>& wardrobe, std::chrono::steady_clock::time_point now) {
    // A busy wardrobe refuses without a notice; only a missing or ended session sets one.
    if (!wardrobe || wardrobe->busy) return false;
    if (wardrobe->session && wardrobe::session_is_live(*wardrobe->session)) {
        wardrobe->busy = true;
        wardrobe->handed = wardrobe->saved.pending;
        return true;
    }
    wardrobe->notice = Notice{wardrobe::wardrobe_error_message(wardrobe::WardrobeError::signed_out()), now};
    return false;
}

}  // namespace wardrobe_page
