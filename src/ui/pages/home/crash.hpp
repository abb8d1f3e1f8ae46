// The crash card at the end of the home page as plain data: what crashed and
// why, where the report is, its buttons, and the hint for reporting it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "launcher_view/home/game.hpp"

namespace home {

struct CrashButton {
    std::string id;
    std::string label;
    // 1 secondary, 2 quiet.
    int kind = 1;
    bool operator==(const CrashButton&) const = default;
};

struct CrashCard {
    std::string title;
    std::string summary;
    // The report as the player reads it (the home folder as "~"); empty without one.
    std::string path;
    std::vector<CrashButton> buttons;
    std::string hint;
    bool operator==(const CrashCard&) const = default;
};

// `discord` is the community chat's invite link, empty when there is none.
CrashCard crash_card(const launcher_view::CrashNotice& notice, std::string_view discord, std::string_view home);

}  // namespace home
