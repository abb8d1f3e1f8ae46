// The settings page's Account section as plain data: the offline names with
// their buttons, the game's own name, the field that adds a name, and the
// Microsoft account card (its title, the line under it, the sign-in button
// and the note under that), read from who may play and the sign-in's state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "launcher_view/top_bar.hpp"

namespace settings_page {

struct AccountButton {
    std::string id;
    std::string label;  // translated
    bool primary = false;
};

struct NameRow {
    std::string title;
    std::string description;
    std::vector<AccountButton> buttons;
};

// Where the window's Microsoft sign-in stands.
struct SignInNow {
    bool configured = false;  // a Microsoft application id is set
    bool working = false;     // started, not yet ended
    std::optional<std::string> code;  // the code to enter, once Microsoft answered
    std::optional<std::string> link;  // where to enter it
    // The last failed account action or sign-in, as reported.
    std::optional<std::string> failure;
};

struct AccountSection {
    std::vector<NameRow> names;  // offline names in stored order, then the game's own name
    std::string add_label, add_description, add_placeholder, add_button;
    std::vector<NameRow> accounts;  // saved Microsoft accounts, in the card
    std::string card_title;
    std::optional<std::string> card_body;
    bool failed = false;             // the body is a failure, in the warning colour
    std::optional<std::string> code;  // shown large under the body
    std::optional<AccountButton> sign_in;
    std::optional<std::string> note;
};

AccountSection account_section(const launcher_view::PlayAs& play_as, const SignInNow& sign_in);

// What a click of the section asks for, by its element id.
struct AccountAction {
    enum class Kind { None, PlayOffline, Forget, NewGameName, Add, SignIn, PlayMicrosoft } kind = Kind::None;
    std::string key;  // the offline name or the account's key
};
AccountAction account_action(const launcher_view::PlayAs& play_as, const std::string& id);

}  // namespace settings_page
