// Small pieces the pages share, as plain data: a game build's heading, the servers page's
// row base and the settings page's card rows scope. A hosted server's setting strip is
// launcher_view's `server_choice_setting`, beside the window's other choices.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "colour/colour.hpp"
#include "glass_ui/widgets.hpp"

namespace page_handlers {

struct BuildTagHeading {
    std::string text;
    std::string_view font_family = "Geist Mono";
    double font_size = 22, line_height = 28;
    int font_weight = 500;
};
// The nightly label, else the imported label, else the tag without its leading "v"s.
BuildTagHeading build_tag_heading(std::string_view tag);

using glass_ui::server_row_base;
using glass_ui::ServerRowBase;

// The settings page's rows take the card form while it builds its sections; the flag is
// put back as it was, not cleared, so a nested scope leaves the outer one's value.
class SettingsCardsOn {
public:
    SettingsCardsOn();
    ~SettingsCardsOn();
    SettingsCardsOn(const SettingsCardsOn&) = delete;
    SettingsCardsOn& operator=(const SettingsCardsOn&) = delete;

private:
    bool saved_;
};

}  // namespace page_handlers
