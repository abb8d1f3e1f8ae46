// The settings page's Account section as plain data: the offline names with
// their buttons, the game's own name, the field that adds a name, the saved
// Microsoft accounts with the state of their sign-ins, and the Microsoft
// account card (its title, the line under it, the code with its buttons, the
// sign-in button and the note under that), read from who may play, the
// accounts' checks and the sign-in's state.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "launcher_view/shell/top_bar.hpp"

namespace settings_page {

struct AccountButton {
    std::string id;
    std::string label;  // translated
    bool primary = false;
    bool enabled = true;
    // A saved account's buttons: the account (its key) the row shows, which the click names.
    std::string key = {};
};

// The colour of a saved account's state line.
enum class StateTone : std::uint8_t { Success, Warning, Danger, Muted };

struct NameRow {
    std::string title;
    std::string description;
    std::vector<AccountButton> buttons;
    // Saved accounts only: the state of their sign-in, or what runs for them.
    std::optional<std::string> state;
    StateTone tone = StateTone::Muted;
    // The plain icon beside the state: "check", "reload", "user", "info-box", or "clock" while a job reports.
    std::string state_icon;
    // Saved accounts only: the check's own sentence where it says more than the state's label.
    std::optional<std::string> detail;
    // Saved accounts only: the key of the face drawn in front of the row.
    std::optional<std::string> head;
};

// Where the window's Microsoft sign-in stands.
struct SignInNow {
    bool configured = false;  // a Microsoft application id is set
    bool working = false;     // started, not yet ended
    std::optional<std::string> code;  // the code to enter, once Microsoft answered
    std::optional<std::string> link;  // where to enter it
    // The step the sign-in took once the player approved the code, an
    // `account::SignInPhase` code (its text: `step_text`).
    std::optional<std::uint8_t> step;
    // The last failed account action or sign-in, as reported.
    std::optional<std::string> failure;
    // The default browser opens private windows.
    bool private_browser = false;
    // The saved account being signed in again, with its name as it was when
    // that began: the card names it even once it is no longer saved.
    std::optional<launcher_view::SignInTarget> target;
    // The last sign-in's account, until another starts or is cancelled.
    std::optional<std::string> signed_in_as;
    // Why this run's sign-ins end with it (the credential store keeps nothing), if so.
    std::optional<std::string> keychain_warning;
};

// What the window knows of the saved accounts' sign-ins: the last check's
// state by account ("ready", "needs_refresh", "sign_in_required", "retry"),
// the accounts a check or sign-out runs for, and the step it reported.
struct AccountChecks {
    std::map<std::string, std::string> states;
    std::set<std::string> busy;
    std::map<std::string, std::uint8_t> steps;
    // The last check's own sentence by account.
    std::map<std::string, std::string> details;
};

// The translated text of a sign-in's step code.
std::string step_text(std::uint8_t step);

// Who plays, as the glass section's header shows it: the name, the line under
// it, whether its dot is lit, and the head drawn (a Microsoft account's only;
// the placeholder otherwise).
struct WhoPlays {
    std::string name;
    std::string status;
    bool lit = false;
    std::optional<std::string> head;
};

// The glass look's chip of an offline name or of the game's own name: a click
// on one that does not play makes it play; its small buttons (skin and
// remove, or a new name for the game) act on their own.
struct NameChip {
    std::string id;  // "offline-chip-{index}" or "game-name-chip"
    std::string name;
    bool plays = false;
    std::vector<AccountButton> buttons;
};

struct AccountSection {
    WhoPlays who;
    // The glass look: the chips' title, the chips in stored order with the
    // game's own name last, the add row's placeholder and the hint under them.
    std::string chips_title;
    std::vector<NameChip> chips;
    std::string chip_placeholder, chips_hint;
    std::vector<NameRow> names;  // offline names in stored order, then the game's own name
    std::string add_label, add_description, add_placeholder, add_button;
    // Under the names in both looks, once a Microsoft account is saved: a
    // Java Edition instance plays as it, whichever offline name is chosen.
    std::optional<std::string> java_note;
    std::vector<NameRow> accounts;  // saved Microsoft accounts, in the card
    std::string card_title;
    std::optional<std::string> card_body;
    bool failed = false;             // the body is a failure, in the warning colour
    // The body is the idle card's word on what an account is for (nobody
    // saved, nothing running), which the glass look leaves out.
    bool intro = false;
    std::optional<std::string> code;  // shown large under the body
    // While the code shows: the note when no private window can open it, and
    // the button that signs the browser out of its account first.
    std::optional<std::string> private_note;
    std::optional<AccountButton> other;
    // "Use the Microsoft account for {name}." while one is signed in again.
    std::optional<std::string> target_line;
    // The keychain's warning, once a Microsoft account is saved.
    std::optional<std::string> keychain;
    // The card's row: copy, open and cancel while a sign-in runs; "Sign in
    // again" and Cancel for an account signed in again.
    std::vector<AccountButton> actions;
    // "Sign in with Microsoft" ("sign-in"), in Microsoft's own look; the glass look's is its own.
    std::optional<AccountButton> sign_in;
    std::optional<std::string> note;
};

AccountSection account_section(const launcher_view::PlayAs& play_as, const SignInNow& sign_in,
                               const AccountChecks& checks = {});

// The skin chooser, open for one offline name (as it was clicked), with the
// last pick's sentence.
struct SkinEditor {
    std::string name;
    std::optional<std::string> message;
    bool error = false;
};
// An offline name's look as accounts.json keeps it.
struct OfflineLook {
    bool slim = false;
    bool skin = false;
    bool cape = false;
};
struct SkinChooser {
    std::string label;  // "{name}'s skin"
    AccountButton choose_skin;
    std::optional<AccountButton> default_skin;  // only while a skin is kept
    std::vector<AccountButton> arms;            // Classic, Slim; `primary` marks the one in use
    AccountButton choose_cape;
    std::optional<AccountButton> no_cape;  // only while a cape is kept
    std::optional<std::string> message;
    bool error = false;
    std::string note;
};
// None while closed, or once its name is no longer an offline name.
std::optional<SkinChooser> skin_chooser(const launcher_view::PlayAs& play_as, const std::optional<SkinEditor>& editor,
                                        const std::map<std::string, OfflineLook>& looks);
// The sentence a kept pick leaves: "{name}'s skin is kept." or "{name}'s cape is kept.".
std::string kept_sentence(const std::string& name, bool cape);

// What a click of the section asks for, by its element id.
struct AccountAction {
    enum class Kind {
        None,
        PlayOffline,
        PlayGameName,
        Forget,
        NewGameName,
        Add,
        SignIn,
        PlayMicrosoft,
        StopPlayingAccount,  // the account that plays steps back: the remembered offline name or the game's plays
        Refresh,       // the account's saved sign-in renewed
        SignInAgain,   // a device-code sign-in for the account
        SignOut,
        CancelSignIn,
        CopyCode,
        CopyLink,
        OpenPrivate,
        OpenLink,
        OtherAccount,
        ToggleSkin,    // the skin chooser opened or closed for the name
        PickSkin,
        PickCape,
        DefaultSkin,
        NoCape,
        ClassicArms,
        SlimArms,
    } kind = Kind::None;
    std::string key;  // the offline name or the account's key
};
// KEY, when given, is the account a saved account's button was drawn for
// ("select-{row}", "refresh-{row}", "sign-out-{row}", "offline-{row}"): the
// click acts on it, or on nothing once it is no longer saved; without one the
// row number picks the account.
AccountAction account_action(const launcher_view::PlayAs& play_as, const std::string& id, const SignInNow& sign_in = {},
                             const AccountChecks& checks = {}, const std::string& key = {});

}  // namespace settings_page
