#include "launcher_view/top_bar.hpp"

#include <utility>

#include "i18n/i18n.hpp"

namespace launcher_view {
namespace {

constexpr std::string_view kind_words[] = {"microsoft", "offline", "game"};

const json::String* text_of(const json::Value& record, std::string_view name) {
    const auto* field = record.find(name);
    return field ? field->as_string() : nullptr;
}

std::optional<PlayAsKind> kind_named(const json::String* word) {
    if (!word) return std::nullopt;
    for (std::size_t i = 0; i < std::size(kind_words); ++i)
        if (word->view() == kind_words[i]) return static_cast<PlayAsKind>(i);
    return std::nullopt;
}

}  // namespace

TopBarLayout top_bar_layout(double width) {
    return {.compact = width < 1180, .status = width >= 1280, .strip_scrolls = width < 1380};
}

Page settings_button_target(Page shown, bool flat) {
    return !flat && shown == Page::Settings ? Page::Home : Page::Settings;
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
        read.choices.push_back({*kind, std::string(key->view()), std::string(name->view()),
                                chosen && chosen->as_bool() && *chosen->as_bool()});
    }
    const auto kind = kind_named(text_of(*playing, "kind"));
    const auto* name = text_of(*playing, "name");
    if (!kind || !name) return base::fail("the program's accounts do not read");
    read.playing = *kind;
    read.playing_name = std::string(name->view());
    return read;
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
    default: return std::string(i18n::translate(flat ? "Offline, the game's name" : "Offline"));
    }
}

std::string playing_kind_label(PlayAsKind kind) {
    return std::string(i18n::translate(kind == PlayAsKind::Microsoft ? "Microsoft account" : "Offline"));
}

}  // namespace launcher_view
