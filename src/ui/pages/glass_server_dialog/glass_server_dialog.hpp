// The glass tab strip of a hosted server's details and the difficulty choice
// of the create-a-server dialog.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "appearance/appearance.hpp"
#include "glass_ui/links.hpp"
#include "launcher_view/shell/servers_view.hpp"

namespace glass_server_dialog {

// The open tab of a hosted server's page: 0 Overview, 1 Players, 2 Settings, 3 Backups.
struct ServerTabEntry {
    std::uint8_t tab = 0;
    std::string_view label;
};
inline constexpr std::array<ServerTabEntry, 3> server_tabs = {
    ServerTabEntry{1, "Players"}, ServerTabEntry{2, "Settings"}, ServerTabEntry{3, "Backups"}};

struct Difficulty {
    std::string_view value;
    std::string_view label;
};
inline constexpr std::array<Difficulty, 4> difficulties = {
    Difficulty{"peaceful", "Peaceful"}, Difficulty{"easy", "Easy"}, Difficulty{"normal", "Normal"},
    Difficulty{"hard", "Hard"}};

struct ServerTabPill {
    glass_ui::NavPill pill;
    std::function<void()> click;
};
ServerTabPill server_tab_pill(const ServerTabEntry& entry, std::uint8_t open_tab, const appearance::Palette& palette,
                              std::weak_ptr<launcher_view::ServersView> view);

struct DifficultyOption {
    std::string id;
    bool selected = false;
    float height = 40;
    float padding = 16;
    float radius = 10;
    std::optional<colour::Hsla> fill;  // ink at 14 % when selected
    glass_ui::TextBlock label;         // "Geist" 14 px
    std::optional<colour::Hsla> hover_text;
    glass_ui::FocusRing ring;
    std::function<void()> click;
};
DifficultyOption difficulty_option(const Difficulty& entry, std::string_view chosen, const appearance::Palette& palette,
                                   std::weak_ptr<launcher_view::ServersView> view);

}  // namespace glass_server_dialog
