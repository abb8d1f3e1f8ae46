// The wardrobe the window keeps for the playing Microsoft account, as plain
// data: its saved state, how its last load ended, the short notice after a
// change, and the rules that decide what a change, a claim and a job's answer
// do to it. The window runs the jobs and the file work these rules ask for.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wardrobe/service.hpp"
#include "wardrobe_page/skin.hpp"

namespace wardrobe_page {

enum class LoadStatus : std::uint8_t { Loading = 0, Loaded = 1, Offline = 2, Failed = 3, Message = 4 };

struct Notice {
    std::string text;
    std::chrono::steady_clock::time_point at;
};
// A notice shows while fewer than 4 whole seconds have passed since it was set.
bool notice_shows(const Notice& notice, std::chrono::steady_clock::time_point now);

// The card under the pointer, worn by the viewer: a slot and an item, or no
// item for the card that takes the slot off.
struct Preview {
    std::string slot;
    std::optional<std::string> item;
    bool operator==(const Preview&) const = default;
};

struct WardrobeState {
    wardrobe::Saved saved;
    LoadStatus load_status = LoadStatus::Loading;
    std::string status_text;  // Failed: the details to copy; Message: the text shown
    std::string account_uuid;
    // A new number for every new wardrobe: answers of an earlier one are dropped.
    std::uint64_t generation = 0;
    std::optional<Notice> notice;
    wardrobe::Models models;
    std::string selected_slot = "head";
    std::optional<Preview> preview;
    WardrobeSkin skin;
    wardrobe::SessionHandle session;
    bool busy = true;
    // The queue the running job was handed, to tell the changes made meanwhile.
    std::vector<wardrobe::Change> handed;
};

// Whether opening the wardrobe of `uuid` (none: no Microsoft account plays)
// goes on to read its saved state: not while that wardrobe's job runs. With
// no player the wardrobe is dropped here.
bool opens_wardrobe(std::optional<WardrobeState>& wardrobe, const std::optional<std::string>& uuid);
// The new wardrobe of `uuid` from what this computer saved; the same
// player's session, models and selected slot carry over, anything of another
// player goes. It is busy with the load the window starts next.
void open_wardrobe(std::optional<WardrobeState>& wardrobe, const std::string& uuid, wardrobe::Saved saved,
                   WardrobeSkin skin, std::uint64_t generation);

// The claim windows the window keeps between refreshes.
struct ClaimsKept {
    std::optional<wardrobe::Claim> shop_claim;
    std::optional<wardrobe::Claim> saved_claim;
};
// A refresh answer: a failed public fetch keeps the earlier window; the saved
// claim is replaced every time. Gives whether cosmetics are still offered,
// the wardrobe's own claim counting before the saved one.
bool apply_claim_refresh(ClaimsKept& kept, wardrobe::ClaimRefresh refresh, bool enabled,
                         const std::optional<WardrobeState>& wardrobe);
inline constexpr std::chrono::seconds claim_refresh_interval{1800};

// What the window does after an answer was applied.
struct AfterAnswer {
    bool applied = false;     // false: the answer was for another wardrobe and changed nothing
    bool save = false;        // changes made during the job: save the state again
    bool game_files = false;  // rewrite the game's cosmetics files from the state
    // Changes made during a job that ended well wait and the session is live:
    // the state is busy again with them handed to a sync the window starts now.
    bool sync = false;
};
AfterAnswer apply_wardrobe_answer(std::optional<WardrobeState>& wardrobe, wardrobe::WardrobeAnswer answer,
                                  std::string_view base, std::chrono::system_clock::time_point wall,
                                  std::chrono::steady_clock::time_point now);

// What a change of the outfit asks of the window, after it was queued in the state.
struct AfterChange {
    bool changed = false;      // false: no wardrobe, nothing happened
    bool save = false;         // save the state now
    bool sync = false;         // start a sync job with a copy of the state and this message
    std::optional<bool> mine;  // a visibility change: write the game's first switch now
    std::string message;       // the text the sync's answer shows
};
// `ui_code` is the interface language's code, for the item's name.
AfterChange change_outfit(std::optional<WardrobeState>& wardrobe, const wardrobe::Change& change,
                          std::string_view ui_code, std::chrono::steady_clock::time_point now);

// Whether a claim job is to start (the state is then busy); otherwise the
// notice may say the session ended.
bool start_founder_claim(std::optional<WardrobeState>& wardrobe, std::chrono::steady_clock::time_point now);

}  // namespace wardrobe_page
