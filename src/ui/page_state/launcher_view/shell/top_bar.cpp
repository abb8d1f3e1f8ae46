#include "launcher_view/shell/top_bar.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "launcher_view/shared/widths.hpp"
#include "shell_messages/account_requests.hpp"
#include "wardrobe_page/default_skins.hpp"

namespace launcher_view {
namespace {

constexpr std::string_view kind_words[] = {"microsoft", "offline", "game"};

// A face older than this is asked for again at the next page switch.
constexpr auto head_max_age = std::chrono::seconds(59);
// A due head whose job would not start waits this long before the pump tries again.
constexpr auto head_retry_wait = std::chrono::seconds(60);

std::optional<PlayAsKind> kind_named(std::string_view word) {
    for (std::size_t i = 0; i < std::size(kind_words); ++i)
        if (word == kind_words[i]) return static_cast<PlayAsKind>(i);
    return std::nullopt;
}

}  // namespace

TopBarLayout top_bar_layout(double width) {
    return {.compact = width < 1180, .status = width >= wide_window_width, .strip_scrolls = width < 1380};
}

Page settings_button_target(Page shown, bool flat) {
    return !flat && shown == Page::Settings ? Page::Home : Page::Settings;
}

void build_log_button_clicked(Shell& shell) {
    shell.overlays.build_log_open = true;
    shell.overlays.build_log_notice.reset();
    shell.native.log_reload = true;
}

void account_menu_dismissed(Shell& shell, std::array<double, 2> at) {
    shell.play_as_menu_open = false;
    shell.menu_dismissed = true;
    shell.menu_dismiss_point = at;
}

bool account_button_clicked(Shell& shell, std::optional<std::array<double, 2>> pressed_at) {
    const bool dismissed = std::exchange(shell.menu_dismissed, false);
    if (pressed_at && dismissed && *pressed_at == shell.menu_dismiss_point) return false;
    shell.play_as_menu_open = !shell.play_as_menu_open;
    return shell.play_as_menu_open;
}

base::Result<PlayAs> read_play_as(const shell_messages::AccountsReply& reply) {
    PlayAs read;
    for (const auto& row : reply.choices) {
        const auto kind = kind_named(row.kind);
        if (!kind) return base::fail("the program's accounts do not read");
        read.choices.push_back({*kind, row.key, row.name, row.chosen, row.head, row.known.value_or(true), row.source});
    }
    const auto kind = kind_named(reply.playing.kind);
    if (!kind) return base::fail("the program's accounts do not read");
    read.playing = *kind;
    read.playing_name = reply.playing.name;
    read.playing_head = reply.playing.head;
    read.sign_in_available = reply.sign_in_available;
    return read;
}

base::Result<PlayAs> read_play_as(const json::Value& reply) {
    auto read = json::from_value<shell_messages::AccountsReply>(json::Value(reply));
    if (!read) return base::fail("the program's accounts do not read");
    return read_play_as(*read);
}

std::string own_player_name(const PlayAs& play_as) {
    if (play_as.playing == PlayAsKind::Microsoft) return play_as.playing_name;
    for (const auto& entry : play_as.choices)
        if (entry.kind == PlayAsKind::GameName && entry.known) return entry.name;
    return {};
}

HeadJob head_job(const PlayAsEntry& entry) {
    if (entry.kind == PlayAsKind::Microsoft)
        return {shell_messages::AccountHead::job,
                shell_messages::value_of(shell_messages::AccountHead{entry.key, entry.source})};
    return {shell_messages::OfflineHead::job,
            shell_messages::value_of(shell_messages::OfflineHead{entry.name, entry.source})};
}

namespace {

void refresh_heads(Shell& shell, const ShellHooks& hooks, const std::vector<PlayAsEntry>& players, bool page_switch) {
    // A player no longer a choice is forgotten, face and all: one added again
    // later never shows the face of an earlier skin.
    const auto gone = [&](const auto& kept) {
        return std::ranges::none_of(players, [&](const PlayAsEntry& entry) { return entry.head == kept.first; });
    };
    std::erase_if(shell.heads_asked, gone);
    std::erase_if(shell.player_heads, gone);
    if (!hooks.start_job) return;
    const auto at = hooks.now();
    for (const auto& entry : players) {
        const auto asked = shell.heads_asked.find(entry.head);
        const bool changed = asked != shell.heads_asked.end() && asked->second.source != entry.source;
        bool wanted = asked == shell.heads_asked.end() || changed;
        // A name's face is made from the files at hand: the one of the skin it
        // had goes at once, so a skin turned off or replaced is not shown while
        // the new face comes, nor kept by an answer that has no face to give.
        if (changed && entry.kind != PlayAsKind::Microsoft) shell.player_heads.erase(entry.head);
        if (!wanted && !asked->second.fetching) {
            const auto face = shell.player_heads.find(entry.head);
            const bool faceless = face == shell.player_heads.end() || face->second.empty();
            const bool retry = asked->second.retry_at && at >= *asked->second.retry_at;
            const auto& fetched = asked->second.fetched_at;
            const bool old = !fetched || at - *fetched > head_max_age;
            wanted = retry || (page_switch && (faceless || old));
        }
        if (!wanted) continue;
        // One job a player, side by side: an account's slow download holds back no other head.
        const auto [job, request] = head_job(entry);
        if (hooks.start_job(job, request)) shell.heads_asked[entry.head] = {entry.source, true, std::nullopt};
    }
}

bool retry_due(const Shell::HeadAsked& asked, Instant at) {
    return !asked.fetching && asked.retry_at && at >= *asked.retry_at;
}

}  // namespace

void refresh_player_heads(Shell& shell, const ShellHooks& hooks, const PlayAs& play_as, bool page_switch) {
    shell.head_players = std::make_shared<const std::vector<PlayAsEntry>>(play_as.choices);
    refresh_heads(shell, hooks, play_as.choices, page_switch);
}

std::optional<Instant> next_head_retry(const Shell& shell) {
    std::optional<Instant> next;
    for (const auto& [id, asked] : shell.heads_asked)
        if (!asked.fetching && asked.retry_at && (!next || *asked.retry_at < *next)) next = asked.retry_at;
    return next;
}

bool retry_player_heads(Shell& shell, const ShellHooks& hooks) {
    const auto at = hooks.now();
    const auto due = next_head_retry(shell);
    if (!due || at < *due || !shell.head_players) return false;
    // Held here: the players outlive a refresh that is handed them.
    const auto players = shell.head_players;
    refresh_heads(shell, hooks, *players, false);
    // A job that would not start is tried again a minute later, not on every run.
    for (auto& [id, asked] : shell.heads_asked)
        if (retry_due(asked, at)) asked.retry_at = at + head_retry_wait;
    return true;
}

const std::string& default_head_digits() {
    static const std::string digits = [] {
        static constexpr char hex[] = "0123456789abcdef";
        const auto& skin = *wardrobe_page::default_character_skin();
        const auto at = [&](std::uint32_t x, std::uint32_t y) { return &skin[(y * wardrobe_page::skin_side + x) * 4]; };
        std::string out;
        out.reserve(512);
        // The hat layer where it is drawn, else the face beneath, as a skin's head is read.
        for (std::uint32_t r = 0; r < 8; ++r)
            for (std::uint32_t c = 0; c < 8; ++c) {
                const auto* hat = at(40 + c, 8 + r);
                const auto* from = hat[3] != 0 ? hat : at(8 + c, 8 + r);
                for (int i = 0; i < 4; ++i) {
                    out += hex[from[i] >> 4];
                    out += hex[from[i] & 15];
                }
            }
        return out;
    }();
    return digits;
}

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

shell_messages::ChoosePlayer choose_request(const PlayAsEntry& entry) {
    return {std::string(kind_words[static_cast<std::size_t>(entry.kind)]), entry.key};
}

json::Value play_as_request(const PlayAsEntry& entry) { return shell_messages::value_of(choose_request(entry)); }

std::string play_as_kind_label(PlayAsKind kind, bool flat) {
    switch (kind) {
    case PlayAsKind::Microsoft: return std::string(i18n::translate("Microsoft"));
    case PlayAsKind::Offline: return std::string(i18n::translate("Offline"));
    default: return std::string(i18n::translate(flat ? "Offline, the game's name" : "Offline"));
    }
}

std::string playing_kind_label(PlayAsKind kind) {
    return std::string(i18n::translate(kind == PlayAsKind::Microsoft ? "Microsoft account" : "Offline"));
}

}  // namespace launcher_view
