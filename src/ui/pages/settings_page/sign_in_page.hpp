// The full-window sign-in page as plain data: what the account is for, the
// panel of the running sign-in (the button, a step, the code with its
// buttons, or a failure) and what a click of it asks for. Its start mode
// shows a sample code instead of the live sign-in, its buttons acting for real.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings_page/account_section.hpp"

namespace settings_page {

// The start mode's sample: Microsoft's device-login page and a made-up code.
inline constexpr std::string_view sample_sign_in_link = "https://www.microsoft.com/link";
inline constexpr std::string_view sample_sign_in_code = "F7K-29QX";

// A link as the caption shows it: every leading "https://", then every
// leading "http://", then one leading "www." left out.
std::string link_for_display(std::string_view link);

struct SignInPage {
    enum class Panel { Nothing, Progress, Code, Failure };
    std::string caption, title;
    std::vector<std::string> lines;
    Panel panel = Panel::Nothing;
    std::string text;  // Progress and Failure
    // Code: the caption with the short link, the code, the full link, the
    // note when no browser opens private windows, the row of buttons (copy,
    // private window or copy link, another account) and Open link.
    std::string code_caption, code, link;
    std::optional<std::string> private_note;
    std::vector<AccountButton> code_buttons;
    std::optional<AccountButton> open;
    std::optional<std::string> waiting_note;
    std::optional<AccountButton> sign_in;
    AccountButton not_now;
};

SignInPage sign_in_page(bool preview, const SignInNow& now);
// A click on the page, by element id: only a button the page shows acts, with
// the code or link it shows.
AccountAction sign_in_page_action(const SignInPage& page, std::string_view id);

}  // namespace settings_page
