// The settings page as plain data: the eight sections with their navigation
// icons, the section the pane's scroll reads as active, the status lines of
// the game builds and of the launcher with their optional buttons, the
// switches' states and texts, and the appearance choice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher_view/shell/shell_state.hpp"
#include "settings/record.hpp"

namespace settings_page {

struct SectionEntry {
    std::string_view title;      // untranslated
    std::string_view icon;       // the glass navigation's, under icons/glass/
    std::string_view flat_icon;  // the flat column's heading, under icons/; none for data collection
};
inline constexpr std::array<SectionEntry, 8> sections = {{{"Account", "user", "user"},
                                                          {"Updates", "refresh", "reload"},
                                                          {"Launcher", "computer", "monitor"},
                                                          {"Network", "globe-02", "globe"},
                                                          {"Game", "game-controller-01", "gamepad"},
                                                          {"AI", "ai-chat-02", "terminal"},
                                                          {"About", "information-circle", "info-box"},
                                                          {"Data collection", "view", ""}}};

// 1180 px and wider: the navigation is a column beside the pane.
bool wide_layout(double width);

// The section whose top is at or above the pane's reading line: 30 % down the
// pane, sliding to its bottom over the last stretch of scrolling, so the last,
// short sections become active at the end. `tops` are the sections' tops in
// the content (none past the first unknown), `height` the pane's visible
// height, `scroll` its offset and `max_scroll` the largest offset.
std::size_t active_section(const std::vector<double>& tops, double height, double scroll, double max_scroll);
// The sections' tops in the scrolled content, in section order, from each
// section's top in the pane as laid out (none while it is not placed yet) and
// the pane's scroll offset. The list ends at the first section not placed, so
// before the first layout it is empty and no later section reads as active.
std::vector<double> section_tops(const std::vector<std::optional<double>>& tops_in_pane, double scroll);

// A status line with its dot's tone and the button it offers, if any.
struct Status {
    enum class Tone : std::uint8_t { Success, Accent, Neutral, Warning };
    std::string text;
    Tone tone = Tone::Neutral;
    std::optional<std::string> button_id;
    std::string button_label;
};
// The game builds: the offered release, else the check's error, else "Up to
// date" once a check answered, else "Checking…"; "Install" while the offer
// stands and no install runs.
Status game_status(const launcher_view::Shell& shell);
// The colour of the game status text: ink, the warning colour or the success colour.
enum class GameTextTone : std::uint8_t { Ink, Warning, Success };
// The game tile's detail: the selected build by its name, a Nightly the
// release list holds by its title, "Nightly" while none is selected.
std::string selected_version_label(const launcher_view::Shell& shell, const settings::Settings& settings);
// 1200 px and wider: the Updates tiles stand side by side.
bool tiles_side_by_side(double width);
// The launcher's own line: its version, then what its update is doing, and
// the button that fits ("Update", "Download again", "Check now").
Status launcher_status(const launcher_view::Shell& shell, std::string_view version);

struct Switch {
    std::string id;
    std::string label;
    std::string description;
    bool on = false;
};
// "auto-install", "auto-prune", "opening", in the page's order.
std::vector<Switch> switches(const settings::Settings& settings);
// The glass look's "performance" switch.
Switch performance_switch(const settings::Settings& settings);

// A row's translated label and description.
struct RowText {
    std::string label;
    std::string description;
};
RowText appearance_row();
// The glass look's row that puts the look back as shipped, and its button's label.
RowText look_reset_row();
std::string look_reset_label();
// The look back as shipped: appearance, accent, theme, glass, blur,
// background, language, while playing and the opening; every other key
// (performance mode among them) keeps its value.
void reset_look(settings::Settings& settings);

struct Choice {
    std::string id;     // "appearance-Dark"
    std::string label;  // translated
    bool selected = false;
};
std::vector<Choice> appearance_choices(const settings::Settings& settings);

}  // namespace settings_page
