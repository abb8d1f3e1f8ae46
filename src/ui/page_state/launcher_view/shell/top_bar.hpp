// The top bar as plain data: what its width leaves room for, the account
// menu's open and close rules, who may play with their kind labels, and where
// the settings button leads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/startup_calls.hpp"

namespace launcher_view {

// What the glass bar shows at a window width (logical px).
struct TopBarLayout {
    bool compact = false;        // below 1180: tighter tabs, a shorter name, no kind line
    bool status = false;         // from 1280: the toast's text in the bar (narrower: the floating toast)
    bool strip_scrolls = false;  // below 1380: the page strip shrinks and scrolls sideways
};
TopBarLayout top_bar_layout(double width);

// The glass settings button goes back Home from Settings; the flat plate stays.
Page settings_button_target(Page shown, bool flat);

// The build-log button shows once a native build was started in this run;
// a click opens the log view on a fresh read, its last status gone.
inline bool build_log_button_shown(const Shell& shell) { return shell.native.started_in_run; }
void build_log_button_clicked(Shell& shell);

// A press outside the open account menu closes it and keeps where it was.
void account_menu_dismissed(Shell& shell, std::array<double, 2> at);
// A click of the account button, with its press position when a mouse made
// it. The press that just closed the menu on this button does not reopen it;
// otherwise the menu flips. True when it opened, so its choices are read again.
bool account_button_clicked(Shell& shell, std::optional<std::array<double, 2>> pressed_at);

enum class PlayAsKind : std::uint8_t { Microsoft, Offline, GameName };
struct PlayAsEntry {
    PlayAsKind kind = PlayAsKind::GameName;
    std::string key;   // the account's id or the offline name; empty for the game's name
    std::string name;  // as shown
    bool chosen = false;
    std::string head;  // the id its head picture is kept under
    // The game's own name: false while torvane-player.txt names none ("Player" then stands in).
    bool known = true;
    // What its face is made from (an account's skin, a name's skin file); a
    // change asks for the face again.
    std::optional<std::string> source = std::nullopt;
};
// Every saved account, every offline name, then the game's own name, and who
// plays now; as the program's `accounts` call gives them.
struct PlayAs {
    std::vector<PlayAsEntry> choices;
    PlayAsKind playing = PlayAsKind::GameName;
    std::string playing_name;
    std::string playing_head = {};
    // This build has a Microsoft application id: the sign-in is offered at all.
    bool sign_in_available = false;
};
base::Result<PlayAs> read_play_as(const shell_messages::AccountsReply& reply);
base::Result<PlayAs> read_play_as(const json::Value& reply);
// The `choose-player` call that makes this entry play, and the same as its JSON.
shell_messages::ChoosePlayer choose_request(const PlayAsEntry& entry);
json::Value play_as_request(const PlayAsEntry& entry);

// The job that makes one choice's head and its request: "account-head" for
// a Microsoft account by its id, "offline-head" for a name.
struct HeadJob {
    std::string_view job;
    json::Value request;
};
HeadJob head_job(const PlayAsEntry& entry);
// Starts one such job for each choice whose face is wanted: one never asked
// for, one whose source changed, an account whose skin could not be fetched
// once its minute has passed, and, with `page_switch`, one still without a
// face (a build prepared meanwhile may give the default skins) or whose last
// answer is older than 59 seconds (a skin changed elsewhere). A player who is
// no longer a choice is forgotten.
void refresh_player_heads(Shell& shell, const ShellHooks& hooks, const PlayAs& play_as, bool page_switch = false);
// The message pump's part of that refresh: once an account whose skin could
// not be fetched is due again, the refresh runs on the players it last saw,
// asking for nothing a page switch waits for. True when it ran.
bool retry_player_heads(Shell& shell, const ShellHooks& hooks);
// When the next of those falls due; none while no head waits for one.
std::optional<Instant> next_head_retry(const Shell& shell);
// The default head, for a menu row that names no player's id: the face of
// the program's own default character, as 512 hexadecimal digits.
const std::string& default_head_digits();
// 64 RGBA pixels from a head's 512 hexadecimal digits; none for anything else.
std::optional<std::array<std::uint8_t, 256>> head_pixels(std::string_view hex);

// A menu row's kind label: "Microsoft", "Offline", and "Offline" for the
// game's own name too in the glass look ("Offline, the game's name" in the flat one).
std::string play_as_kind_label(PlayAsKind kind, bool flat);
// The account button's kind line: "Microsoft account" or "Offline".
std::string playing_kind_label(PlayAsKind kind);
// The sign-in button shows when this build can sign in and no Microsoft account plays.
inline bool sign_in_shown(const PlayAs& play_as) {
    return play_as.sign_in_available && play_as.playing != PlayAsKind::Microsoft;
}

// The player's own name for a new server's friends: the Microsoft account
// that plays, else the game's own name when it has one, else empty, so a
// stand-in name is never let in nor made an operator.
std::string own_player_name(const PlayAs& play_as);

}  // namespace launcher_view
