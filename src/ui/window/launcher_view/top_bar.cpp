/*
 * Holds the logic of the top bar: its layout by width, its button clicks, and the accounts one can
 * play as. read_play_as turns the program's reply into a PlayAs, from which the menu rows, the
 * shown name and the requests are derived. refresh_player_heads asks for the faces of those
 * accounts and notes in heads_asked what it asked, so repeated calls do not repeat a running job.
 * Menu dismissal and button click share state in the Shell, so one press does not close and reopen
 * the menu.
 */
#include "launcher_view/top_bar.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "i18n/i18n.hpp"
#include "launcher_view/widths.hpp"

namespace launcher_view {
namespace {

// The order must match PlayAsKind: kind_named casts the index to the enum, and play_as_request
// uses the enum as an index.
constexpr std::string_view kind_words[] = {"microsoft", "offline", "game"};

const json::String* text_of(const json::Value& record, std::string_view name) {
    const auto* field = record.find(name);
    return field ? field->as_string() : nullptr;
}

// Accepts null, so the result of text_of can be passed straight in; null and an unknown word both
// give no kind.
std::optional<PlayAsKind> kind_named(const json::String* word) {
    if (!word) return std::nullopt;
    for (std::size_t i = 0; i < std::size(kind_words); ++i)
        if (word->view() == kind_words[i]) return static_cast<PlayAsKind>(i);
    return std::nullopt;
}

}  // namespace

// The limits are exclusive below: at 1180 the bar is no longer compact, but the strip still
// scrolls until 1380.
TopBarLayout top_bar_layout(double width) {
    return {.compact = width < 1180, .status = width >= wide_window_width, .strip_scrolls = width < 1380};
}

// Outside the flat look the button works as a toggle, leading Home from the settings page. In the
// flat look it leads to the settings each time.
Page settings_button_target(Page shown, bool flat) {
    return !flat && shown == Page::Settings ? Page::Home : Page::Settings;
}

void build_log_button_clicked(Shell& shell) {
    shell.overlays.build_log_open = true;
    shell.overlays.build_log_notice.reset();
    shell.native.log_reload = true;
}

// Keeps the point of the dismissal, so that account_button_clicked can recognise a click made by
// the same press.
void account_menu_dismissed(Shell& shell, std::array<double, 2> at) {
    shell.play_as_menu_open = false;
    shell.menu_dismissed = true;
    shell.menu_dismiss_point = at;
}

bool account_button_clicked(Shell& shell, std::optional<std::array<double, 2>> pressed_at) {
    // Taken and cleared on every click, so an old dismissal cannot swallow a later one.
    const bool dismissed = std::exchange(shell.menu_dismissed, false);
    // The press that dismissed the menu also landed on the button. Toggling now would open the
    // menu again, so the click is used up and the menu stays closed.
    if (pressed_at && dismissed && *pressed_at == shell.menu_dismiss_point) return false;
    shell.play_as_menu_open = !shell.play_as_menu_open;
    return shell.play_as_menu_open;
}

// One choice without a known kind, a name or a key fails the whole reply, so no partial list is
// returned. The other fields have defaults: no head gives an empty string, and a missing chosen or
// signInAvailable counts as false.
base::Result<PlayAs> read_play_as(const json::Value& reply) {
    PlayAs read;
    const auto* choices = reply.find("choices");
    const auto* playing = reply.find("playing");
    if (!choices || !choices->as_array() || !playing) return base::fail("the program's accounts do not read");
    for (const auto& row : *choices->as_array()) {
        const auto kind = kind_named(text_of(row, "kind"));
        const auto* name = text_of(row, "name");
        const auto* key = text_of(row, "key");
        const auto* chosen = row.find("chosen");
        if (!kind || !name || !key) return base::fail("the program's accounts do not read");
        const auto* head = text_of(row, "head");
        const auto* known = row.find("known");
        const auto* source = text_of(row, "source");
        // known works the other way round from chosen: missing or not a boolean counts as true,
        // and only an explicit false clears it.
        read.choices.push_back({*kind, std::string(key->view()), std::string(name->view()),
                                chosen && chosen->as_bool() && *chosen->as_bool(),
                                head ? std::string(head->view()) : std::string(),
                                !known || !known->as_bool() || *known->as_bool(),
                                source ? std::optional(std::string(source->view())) : std::nullopt});
    }
    const auto kind = kind_named(text_of(*playing, "kind"));
    const auto* name = text_of(*playing, "name");
    if (!kind || !name) return base::fail("the program's accounts do not read");
    read.playing = *kind;
    read.playing_name = std::string(name->view());
    if (const auto* head = text_of(*playing, "head")) read.playing_head = std::string(head->view());
    const auto* available = reply.find("signInAvailable");
    read.sign_in_available = available && available->as_bool() && *available->as_bool();
    return read;
}

// Returns indexes into choices, not positions in the menu, so they hold only for the same PlayAs.
// A game name that is not known gets no row.
std::vector<std::size_t> account_menu_rows(const PlayAs& play_as) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < play_as.choices.size(); ++i)
        if (play_as.choices[i].kind != PlayAsKind::GameName || play_as.choices[i].known) rows.push_back(i);
    return rows;
}

// When not playing with Microsoft, the known game name is returned even if another offline name is
// being played. Without one the result is empty.
std::string own_player_name(const PlayAs& play_as) {
    if (play_as.playing == PlayAsKind::Microsoft) return play_as.playing_name;
    for (const auto& entry : play_as.choices)
        if (entry.kind == PlayAsKind::GameName && entry.known) return entry.name;
    return {};
}

json::Value heads_request(const std::vector<PlayAsEntry>& players) {
    json::Array wanted;
    for (const auto& entry : players) {
        json::Object player;
        player.emplace_back("account", entry.kind == PlayAsKind::Microsoft);
        // Microsoft players are looked up by key, the others by name. The account flag tells the
        // receiver which of the two it got.
        player.emplace_back("key", entry.kind == PlayAsKind::Microsoft ? entry.key : entry.name);
        player.emplace_back("source", entry.source ? json::Value(*entry.source) : json::Value());
        wanted.emplace_back(std::move(player));
    }
    json::Object request;
    request.emplace_back("players", std::move(wanted));
    return json::Value(std::move(request));
}

// Asks for faces that were not asked for yet, whose source changed, or whose retry time has come.
// faceless_again also asks for those that ended without a face.
void refresh_player_heads(Shell& shell, const ShellHooks& hooks, const PlayAs& play_as, bool faceless_again) {
    // Forgets heads that no choice uses any more, so an account that comes back is asked for
    // afresh. This happens even when no job can be started.
    std::erase_if(shell.heads_asked, [&](const auto& asked) {
        return std::ranges::none_of(play_as.choices, [&](const PlayAsEntry& entry) { return entry.head == asked.first; });
    });
    if (!hooks.start_job) return;
    const auto at = hooks.clock ? hooks.clock() : std::chrono::steady_clock::now();
    std::vector<PlayAsEntry> wanted;
    for (const auto& entry : play_as.choices) {
        const auto asked = shell.heads_asked.find(entry.head);
        // Tested before the fetching check, so a changed source is asked for even while the old
        // request still runs.
        if (asked == shell.heads_asked.end() || asked->second.source != entry.source) {
            wanted.push_back(entry);
            continue;
        }
        if (asked->second.fetching) continue;
        const auto face = shell.player_heads.find(entry.head);
        // A stored but empty face counts as faceless, the same as none at all.
        const bool faceless = face == shell.player_heads.end() || face->second.empty();
        const bool retry = asked->second.retry_at && at >= *asked->second.retry_at;
        if (retry || (faceless_again && faceless)) wanted.push_back(entry);
    }
    // The heads are marked only after the job has started. A refused start leaves the notes as
    // they were, and the next call tries again.
    if (wanted.empty() || !hooks.start_job("player-heads", heads_request(wanted))) return;
    for (const auto& entry : wanted) shell.heads_asked[entry.head] = {entry.source, true, std::nullopt};
}

// Reads 512 hex digits as 256 bytes, two for each: "0f" gives 15 and "a0" gives 160. Another
// length or any other character, capital letters included, gives nothing rather than a partly
// filled picture.
std::optional<std::array<std::uint8_t, 256>> head_pixels(std::string_view hex) {
    if (hex.size() != 512) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::array<std::uint8_t, 256> pixels{};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int high = digit(hex[2 * i]), low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        pixels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return pixels;
}

json::Value play_as_request(const PlayAsEntry& entry) {
    json::Object request;
    request.emplace_back("kind", std::string(kind_words[static_cast<std::size_t>(entry.kind)]));
    request.emplace_back("key", entry.key);
    return json::Value(std::move(request));
}

std::string play_as_kind_label(PlayAsKind kind, bool flat) {
    switch (kind) {
    case PlayAsKind::Microsoft: return std::string(i18n::translate("Microsoft"));
    case PlayAsKind::Offline: return std::string(i18n::translate("Offline"));
    // The game's name gets its longer label only in the flat look; otherwise it reads the same as
    // any offline player.
    default: return std::string(i18n::translate(flat ? "Offline, the game's name" : "Offline"));
    }
}

std::string playing_kind_label(PlayAsKind kind) {
    return std::string(i18n::translate(kind == PlayAsKind::Microsoft ? "Microsoft account" : "Offline"));
}

}  // namespace launcher_view
