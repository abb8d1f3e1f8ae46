// The Wardrobe as the Launcher keeps it: the playing account's wardrobe, the
// founder-set claim windows, and what its page's clicks and its jobs' answers
// do. File work and the cosmetics service are the program's (its calls
// "wardrobe-open", "wardrobe-change", "wardrobe-game-files" and the jobs
// "wardrobe-load", "wardrobe-sync", "wardrobe-claim",
// "cosmetics-claim-refresh"); only plain state lives here.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "launcher_view/shared/animations.hpp"
#include "shell_messages/job_message.hpp"
#include "wardrobe_page/state.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

struct WardrobeWindow {
    std::optional<wardrobe_page::WardrobeState> wardrobe;
    wardrobe_page::ClaimsKept claims;
    // The last opening found nobody playing with a Microsoft account.
    bool nobody_plays = false;
    std::uint64_t generation = 0;
    // The claim refresh: asked now and again 1800 s after each answer.
    bool refresh_running = false;
    std::optional<Instant> refresh_due;
    // A notice shown: one more redraw once it is over.
    std::optional<Instant> notice_redraw_at;
    // The models built from the item files, once per (id, hash).
    std::map<std::pair<std::string, std::string>, wardrobe::Model> built;
};

// Whether the Wardrobe and the Shop are offered now.
bool cosmetics_offered(const Shell& shell);

// Opens (or reopens) the playing account's wardrobe and starts its load;
// drops it when nobody plays with a Microsoft account.
void open_wardrobe(Shell& shell, const ShellHooks& hooks);
// What a draw of the page does first: an opening when none was made or the
// page was switched to again.
void prepare_wardrobe_page(Shell& shell, const ShellHooks& hooks);
// An item put on, a slot emptied or the visibility switched.
void change_outfit(Shell& shell, const ShellHooks& hooks, const wardrobe::Change& change);
void start_founder_claim(Shell& shell, const ShellHooks& hooks);

// The jobs' answers; true: redraw.
bool apply_wardrobe_answered(Shell& shell, const ShellHooks& hooks, shell_messages::WardrobeAnswered answered);
bool apply_claims_refreshed(Shell& shell, const ShellHooks& hooks, shell_messages::ClaimsRefreshed refreshed);
// Asks for the claim windows; as the window opens, then from the pump 1800 s
// after each answer.
void start_claim_refresh(Shell& shell, const ShellHooks& hooks);
// The pump's clocked duties: the claim refresh when due, the redraw that
// ends a notice.
bool wardrobe_tick(Shell& shell, const ShellHooks& hooks);

// The answer as the window applies it, its models built from the files.
wardrobe::WardrobeAnswer wardrobe_answer(WardrobeWindow& window, shell_messages::WardrobeAnswered answered);

}  // namespace launcher_view
