// TORVANE_LAUNCHER_PAGE: the page the window opens on. The window reads it
// once as it opens (`read_start_page`) into its start record; two names open
// it in a fixed preview state.
#pragma once

#include <optional>
#include <string>

namespace run_context {

struct StartPage {
    // None when the variable is not set; else its bytes as they are (even empty).
    std::optional<std::string> name;
    // Exactly "sign-in" / "getting-ready".
    bool sign_in() const { return name == "sign-in"; }
    bool getting_ready() const { return name == "getting-ready"; }
};

StartPage read_start_page();

}  // namespace run_context
