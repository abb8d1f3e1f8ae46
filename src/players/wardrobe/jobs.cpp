// The wardrobe's background jobs (load, sync, claim, the claim window's
// refresh) and the files the game reads after an answer.
#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "platform/local_time.hpp"
#include "torvane-cosmetics/game_files.hpp"
#include "wardrobe/service.hpp"

namespace wardrobe {
namespace {

// A failed write is reported on stderr and nowhere else, so the job still hands back its new state
// when the disk refuses it.
void save_or_say(const JobPlace& place, const std::string& uuid, const Saved& saved) {
    auto written = save_saved_wardrobe(saved, wardrobe_folder(place.launcher_home), uuid);
    if (!written) std::fprintf(stderr, "Torvane: the outfit is not saved: %s\n", written.error().message().c_str());
}

// `line` is the whole sentence, "{}" standing for the error: the files' names
// don't all take the same verb.
void say_failure(std::string_view line, const base::Result<void>& written) {
    // The sentence arrives at run time, so fmt::runtime is needed to pass it where fmt expects a
    // format string checked at compile time. One argument is given: a sentence with a second "{}"
    // would throw.
    if (!written) std::fputs((fmt::format(fmt::runtime(line), written.error().message()) + "\n").c_str(), stderr);
}

// Offline and statuses from 500 up count as passing trouble: 503 gives true, 404 gives false, and
// so does a refusal by the shop.
bool retried_later(const WardrobeError& error) {
    return error.kind == WardrobeError::Kind::Offline ||
           (error.kind == WardrobeError::Kind::Service && error.status >= 500);
}

}  // namespace

// A failed refresh still saves and returns what `state` holds at that point, with the error set
// beside it. `generation` goes through untouched, so the receiver can match the answer to its
// request.
WardrobeAnswer wardrobe_load_job(const JobPlace& place, const PlayerAccount& player, std::uint64_t generation,
                                 Saved saved, SessionHandle session, const JoinSessionServer& join) {
    Refreshed state{std::move(saved), {}, std::move(session)};
    auto refreshed =
        refresh_wardrobe(place.service, player, state, wardrobe_folder(place.launcher_home) / "items", join);
    // This has to come before the answer is built, because that moves `state.saved` away.
    save_or_say(place, player.uuid, state.saved);
    WardrobeAnswer answer{player.uuid, generation, std::move(state.saved), std::nullopt, std::move(state.models),
                          std::move(state.session), std::nullopt};
    if (!refreshed) answer.error = refreshed.error();
    return answer;
}

// Without a session nothing is pushed, yet the state is still written to disk and handed back,
// with the signed-out error. `message` is only carried through to the answer.
WardrobeAnswer wardrobe_sync_job(const JobPlace& place, std::string uuid, std::uint64_t generation, Saved saved,
                                 SessionHandle session, std::optional<std::string> message) {
    std::optional<WardrobeError> error;
    if (!session) error = WardrobeError::signed_out();
    else if (auto pushed = push_pending_changes(place.service, *session, saved); !pushed) error = pushed.error();
    save_or_say(place, uuid, saved);
    // A session the service refused is no session to keep.
    if (error && error->kind == WardrobeError::Kind::SignedOut) session.reset();
    return {std::move(uuid), generation, std::move(saved), error, {}, std::move(session), std::move(message)};
}

// The outcome reaches the player through `message` whether the claim succeeds or fails. `error` is
// set only for failures that retried_later accepts, so a 503 gives both and a 404 gives the
// message alone.
WardrobeAnswer wardrobe_claim_job(const JobPlace& place, std::string uuid, std::uint64_t generation, Saved saved,
                                  SessionHandle session) {
    Outcome<Me> claimed = session ? claim_founder_set(place.service, *session)
                                  : Outcome<Me>(base::unexpected(WardrobeError::signed_out()));
    std::string message;
    std::optional<WardrobeError> error;
    if (claimed) {
        // The service's answer replaces `saved.me` whole, so the changes still queued are applied
        // to it first, in queue order. Otherwise they would vanish from the player's state while
        // still waiting in `pending`.
        for (const auto& change : saved.pending) apply_change(*claimed, change);
        saved.me = std::move(*claimed);
        message = std::string(i18n::translate("The Founder Set is yours."));
    } else {
        // This refusal is remembered in the saved claim, so one click is not offered from it
        // again. It must happen before the save below to reach the disk.
        if (claimed.error() == WardrobeError::shop("use_checkout") && saved.me) saved.me->claim.one_click = false;
        message = wardrobe_error_message(claimed.error());
        if (retried_later(claimed.error())) error = claimed.error();
        if (claimed.error().kind == WardrobeError::Kind::SignedOut) session.reset();
    }
    save_or_say(place, uuid, saved);
    return {std::move(uuid), generation, std::move(saved), error, {}, std::move(session), std::move(message)};
}

// One date alone is not enough: a claim that is neither open nor claimed needs both its start and
// its end.
bool claim_announced(const Claim& claim) {
    return claim.open || claim.claimed == true || (claim.starts_at && claim.ends_at);
}

// One yes is enough, and an absent claim counts as no. With `enabled` false and no shop claim, a
// player whose own claim is announced still gets true.
bool cosmetics_offered(bool enabled, const std::optional<Claim>& shop_claim, const Claim* player_claim) {
    return enabled || (shop_claim && claim_announced(*shop_claim)) || (player_claim && claim_announced(*player_claim));
}

// Carries over the changes made while a job was running. With `handed` holding A and `kept`
// holding A and B, only B is queued on `answer` and the result is true. Changes are matched by
// value, not by position.
bool requeue_later_changes(Saved& answer, const std::vector<Change>& handed, const std::vector<Change>& kept) {
    bool any = false;
    for (const auto& change : kept) {
        if (std::ranges::find(handed, change) != handed.end()) continue;
        queue_change(answer, change);
        any = true;
    }
    return any;
}

// Builds one line from the host, the cause and the time, parted by middle dots. A Service error
// with status 503 gives "503" as its cause, and a Shop error gives its text in the form
// Shop("use_checkout").
std::string failure_details(std::string_view base, const WardrobeError& error,
                            std::chrono::system_clock::time_point when) {
    std::string what;
    switch (error.kind) {
        case WardrobeError::Kind::Service: what = std::to_string(error.status); break;
        case WardrobeError::Kind::Shop: what = fmt::format("Shop(\"{}\")", error.text); break;
        case WardrobeError::Kind::Account: what = fmt::format("Account(\"{}\")", error.text); break;
        default: what = error_details(error);
    }
    // At most the first 16 characters are kept; a shorter text passes whole.
    const auto time = platform::local_date_time_text(when).substr(0, 16);
    return fmt::format("{} \u00b7 {} \u00b7 {}", cosmetics_host(base), what, time);
}

// The two halves are filled independently. Without a uuid the disk is not read, and a failed fetch
// leaves `refresh.shop` unset without reporting an error, so the caller must expect either to be
// missing.
ClaimRefresh claim_refresh_job(const Service& service, const std::filesystem::path& folder,
                               const std::optional<std::string>& uuid) {
    ClaimRefresh refresh;
    if (uuid) {
        auto saved = load_saved_wardrobe(folder, *uuid);
        if (saved.me) refresh.saved = saved.me->claim;
    }
    if (auto claim = fetch_claim(service)) refresh.shop = std::move(*claim);
    return refresh;
}

// Writes ownership, then the confirmed visibility, then the player's own switch. A failed write is
// reported and the next one is still tried. Ownership is written even while a visibility change is
// pending; the other two wait until none is queued.
void write_cosmetics_files_for_game(const std::filesystem::path& game_folder, std::string_view uuid,
                                    const Saved& saved) {
    // The uuid begins each line: anything else could forge another player's line.
    if (!saved.me || !is_player_uuid(uuid)) return;
    const Me& me = *saved.me;
    say_failure("Torvane: the cosmetics ownership is not saved: {}",
                torvane_cosmetics::write_cosmetics_owned(game_folder, uuid, !me.owned.empty()));
    // Not confirmed yet: the switch the change wrote stays as it is.
    for (const auto& change : saved.pending)
        if (std::holds_alternative<Change::Visible>(change.what)) return;
    say_failure("Torvane: the cosmetics confirmation is not saved: {}",
                torvane_cosmetics::write_cosmetics_visible(game_folder, uuid, me.visible));
    // The switches are read first so that the write carries the others through unchanged, and
    // nothing is written when `mine` already agrees.
    auto switches = torvane_cosmetics::read_cosmetics_switches(game_folder);
    if (switches.mine == me.visible) return;
    switches.mine = me.visible;
    say_failure("Torvane: the cosmetics switches are not saved: {}",
                torvane_cosmetics::write_cosmetics_switches(switches, game_folder));
}

void save_game_switches(const std::filesystem::path& game_folder, const torvane_cosmetics::CosmeticsSwitches& switches) {
    say_failure("Torvane: the cosmetics switches are not saved: {}",
                torvane_cosmetics::write_cosmetics_switches(switches, game_folder));
}

// Reads, changes one field and writes back, so the other switches keep the values they had on
// disk.
void set_mine_switch(const std::filesystem::path& game_folder, bool mine) {
    auto switches = torvane_cosmetics::read_cosmetics_switches(game_folder);
    switches.mine = mine;
    save_game_switches(game_folder, switches);
}

}  // namespace wardrobe
