#include "settings_page/account_section.hpp"

#include <algorithm>
#include <charconv>

#include "account/players.hpp"
#include "account/secret_store.hpp"
#include "i18n/i18n.hpp"

namespace settings_page {
namespace {

using launcher_view::PlayAsKind;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// The index after PREFIX in ID, when ID is PREFIX and a number.
std::optional<std::size_t> index_after(const std::string& id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    std::size_t index = 0;
    const char* first = id.data() + prefix.size();
    const char* last = id.data() + id.size();
    const auto [end, error] = std::from_chars(first, last, index);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return index;
}

// The CHOICE-th entry of KIND, counted among that kind alone.
const launcher_view::PlayAsEntry* nth_of(const launcher_view::PlayAs& play_as, PlayAsKind kind, std::size_t nth) {
    for (const auto& entry : play_as.choices)
        if (entry.kind == kind && nth-- == 0) return &entry;
    return nullptr;
}

// The sign-in under way or kept signs in again the account `key`.
bool signs_in_again(const SignInNow& sign_in, const std::string& key) {
    return sign_in.target && sign_in.target->key == key;
}

bool needs_sign_in(const AccountChecks& checks, const std::string& key) {
    const auto state = checks.states.find(key);
    return state != checks.states.end() && state->second == "sign_in_required";
}

// A saved account's row, the INDEX-th: its state (or what runs for it) and its buttons.
NameRow account_row(const launcher_view::PlayAsEntry& entry, std::size_t index, const SignInNow& sign_in,
                    const AccountChecks& checks) {
    NameRow row;
    row.title = entry.name;
    row.description = tr(entry.chosen ? "Microsoft account · plays" : "Microsoft account");
    row.head = entry.key;
    const std::string i = std::to_string(index);
    bool busy = checks.busy.contains(entry.key);
    if (sign_in.working && signs_in_again(sign_in, entry.key)) {
        row.state = sign_in.step ? step_text(*sign_in.step)
                                 : tr(sign_in.code ? "Waiting for browser sign-in…" : "Asking Microsoft…");
        row.state_icon = "clock";
        busy = true;
    } else if (const auto step = checks.steps.find(entry.key); step != checks.steps.end()) {
        row.state = tr(account::phase_text(account::phase_from_code(step->second)));
        row.state_icon = "clock";
    } else if (const auto state = checks.states.find(entry.key); state != checks.states.end()) {
        struct Shown {
            const char* label;
            StateTone tone;
            const char* icon;
        };
        static const std::map<std::string, Shown, std::less<>> shown = {
            {"ready", {"Ready for online play", StateTone::Success, "check"}},
            {"needs_refresh", {"Needs refresh", StateTone::Warning, "reload"}},
            {"sign_in_required", {"Sign in again", StateTone::Danger, "user"}},
            {"retry", {"Could not check sign-in", StateTone::Warning, "reload"}},
        };
        const auto known = shown.find(state->second);
        const Shown fallback{"Could not check sign-in", StateTone::Warning, "reload"};
        const Shown& it = known != shown.end() ? known->second : fallback;
        row.state = tr(it.label);
        row.tone = it.tone;
        row.state_icon = it.icon;
        // "Sign in again in your browser." or a keychain's failure; never a repeat of the label.
        if (const auto detail = checks.details.find(entry.key);
            !busy && detail != checks.details.end() && !detail->second.empty() && detail->second != it.label)
            row.detail = detail->second == account::sign_in_again_text ? tr("Sign in again in your browser.")
                                                                       : tr(detail->second);
    } else {
        row.state = tr("Sign-in not checked");
        row.state_icon = "info-box";
    }
    // The account that plays can step back to playing offline; the others can be chosen.
    if (entry.chosen) row.buttons.push_back({"offline-" + i, tr("Play offline"), false});
    else row.buttons.push_back({"select-" + i, tr("Play as"), true});
    const char* refresh = busy ? "Checking…" : needs_sign_in(checks, entry.key) ? "Sign in again" : "Refresh";
    row.buttons.push_back({"refresh-" + i, tr(refresh), false, !busy});
    row.buttons.push_back({"sign-out-" + i, tr("Sign out"), false, !busy});
    // Numbered by row, but a click names the account it was drawn for: a list that changed before it acts on no other.
    for (auto& button : row.buttons) button.key = entry.key;
    return row;
}

}  // namespace

std::string step_text(std::uint8_t step) { return tr(account::phase_text(account::phase_from_code(step))); }

AccountSection account_section(const launcher_view::PlayAs& play_as, const SignInNow& sign_in,
                               const AccountChecks& checks) {
    AccountSection out;
    std::size_t offline = 0, online = 0;
    // The account signed in again keeps the name it had when that began,
    // even once it is signed out meanwhile.
    std::optional<std::string> target_name = sign_in.target ? sign_in.target->name : std::nullopt;
    for (const auto& entry : play_as.choices) {
        if (entry.kind == PlayAsKind::Microsoft) {
            if (signs_in_again(sign_in, entry.key) && !target_name) target_name = entry.name;
            out.accounts.push_back(account_row(entry, online, sign_in, checks));
            ++online;
            continue;
        }
        NameRow row;
        row.title = entry.name;
        NameChip chip{{}, entry.name, entry.chosen, {}};
        if (entry.kind == PlayAsKind::Offline) {
            const std::string index = std::to_string(offline);
            chip.id = "offline-chip-" + index;
            chip.buttons.push_back({"offline-skin-" + index, tr("Skin…"), false});
            // The chip of the name that plays offers no removal; its row does.
            if (!entry.chosen) chip.buttons.push_back({"offline-forget-" + index, tr("Forget"), false});
            ++offline;
            row.description = tr(entry.chosen ? "Offline name · plays" : "Offline name");
            if (!entry.chosen) row.buttons.push_back({"offline-play-" + index, tr("Play as"), true});
            row.buttons.push_back({"offline-skin-" + index, tr("Skin…"), false});
            // Forgetting the name that plays clears the choice, so the game's own name plays next.
            row.buttons.push_back({"offline-forget-" + index, tr("Forget"), false});
        } else {
            row.description = tr(entry.chosen ? "Offline name · the game's own · plays" : "Offline name · the game's own");
            row.buttons.push_back({"game-name-new", tr("New name"), false});
            chip.id = "game-name-chip";
            chip.buttons.push_back({"game-name-new", tr("New name"), false});
        }
        // A game without a name of its own has no row nor chip: nothing to play under yet.
        if (entry.kind != PlayAsKind::Offline && !entry.known) continue;
        out.names.push_back(std::move(row));
        out.chips.push_back(std::move(chip));
    }
    switch (play_as.playing) {
    case PlayAsKind::Microsoft:
        out.who = {play_as.playing_name, tr("Microsoft account · online servers too"), true, play_as.playing_head};
        break;
    case PlayAsKind::Offline:
        out.who = {play_as.playing_name, tr("Offline · plays on Lumeric and LAN worlds"), true, std::nullopt};
        break;
    case PlayAsKind::GameName:
        out.who = {play_as.playing_name.empty() ? tr("Player") : play_as.playing_name, tr("Enter a username to play"),
                   false, std::nullopt};
        break;
    }
    out.add_label = tr("Offline name");
    out.add_description =
        tr("Play offline under another name, and switch from the top bar. Online servers don't take offline names.");
    out.add_placeholder = tr("A name, 3 to 16 letters");
    out.add_button = tr("Add");
    out.chips_title = tr("Offline names");
    out.chip_placeholder = tr("Add a name");
    out.chips_hint = tr("3 to 16 letters, numbers or underscores. Switch names from the top bar too. Online servers don't "
                        "take offline names.");
    if (online > 0)
        out.java_note = tr("Java Edition plays as your Microsoft account while one is signed in, even with an "
                           "offline name chosen: offline names are for Torvane.");

    // An account signed in again keeps its card until a Cancel or a success,
    // whether or not it is still saved.
    const bool again = sign_in.target.has_value();
    if (again) out.card_title = i18n::translate_with("Sign in again as {name}", {{"name", target_name.value_or("")}});
    else out.card_title = tr(online == 0 ? "Play online with your Microsoft account" : "Another account");
    // A failed account action says why before anything else, also in a
    // build that cannot sign in: this card is where a refused offline name or
    // a failed choice of who plays is told, and the notice is back with the
    // next action.
    if (sign_in.failure && !sign_in.working) {
        out.card_body = sign_in.failure;
        out.failed = true;
    } else if (!sign_in.configured) {
        out.card_body = tr("This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).");
    } else if (sign_in.working && sign_in.code) {
        out.card_body = i18n::translate_with("Open {link} in your browser and enter this code:",
                                             {{"link", sign_in.link.value_or("")}});
        out.code = sign_in.code;
        if (!sign_in.private_browser) out.private_note = tr("Open this link in a private window to pick another account.");
        out.other = AccountButton{"sign-in-other", tr("Use a different Microsoft account"), false};
    } else if (sign_in.working) {
        out.card_body = sign_in.step ? step_text(*sign_in.step) : tr("Asking Microsoft…");
    } else if (sign_in.signed_in_as) {
        out.card_body = i18n::translate_with("Signed in as {name}.", {{"name", *sign_in.signed_in_as}});
    } else if (online > 0) {
        out.card_body = tr("Add another account.");
    } else {
        out.card_body = tr("A Microsoft account plays online servers with your name and skin, and lets Torvane "
                           "download Minecraft from Mojang.");
        out.intro = true;
    }
    if (again)
        out.target_line =
            i18n::translate_with("Use the Microsoft account for {name}.", {{"name", target_name.value_or("")}});
    if (online > 0) out.keychain = sign_in.keychain_warning;
    if (sign_in.configured) {
        if (sign_in.working && sign_in.code) {
            out.actions.push_back({"sign-in-copy", tr("Copy code"), true});
            if (sign_in.private_browser) out.actions.push_back({"sign-in-private", tr("Open in private window"), true});
            else out.actions.push_back({"sign-in-copy-link", tr("Copy link"), true});
            out.actions.push_back({"sign-in-open", tr("Open link"), true});
            out.actions.push_back({"sign-in-cancel", tr("Cancel"), false});
        } else if (sign_in.working) {
            out.actions.push_back({"sign-in-cancel-working", tr("Cancel"), false});
        } else if (again) {
            out.actions.push_back({"sign-in", tr("Sign in again"), true, true, sign_in.target->key});
            out.actions.push_back({"sign-in-cancel-target", tr("Cancel"), false});
        } else {
            out.sign_in = AccountButton{"sign-in", tr("Sign in with Microsoft"), true};
        }
        out.note = tr("Microsoft's own page opens in your browser. Torvane never sees your password.");
    }
    return out;
}

AccountAction account_action(const launcher_view::PlayAs& play_as, const std::string& id, const SignInNow& sign_in,
                             const AccountChecks& checks, const std::string& key) {
    using Kind = AccountAction::Kind;
    if (id == "game-name-new") return {Kind::NewGameName, {}};
    if (id == "offline-add") return {Kind::Add, {}};
    if (id == "glass-sign-in") return {Kind::SignIn, {}};
    if (id == "sign-in-cancel" || id == "sign-in-cancel-working" || id == "sign-in-cancel-target")
        return {Kind::CancelSignIn, {}};
    // The code's buttons act only while it shows.
    const bool code_shown = sign_in.working && sign_in.code && sign_in.link;
    if (id == "sign-in-copy") return code_shown ? AccountAction{Kind::CopyCode, *sign_in.code} : AccountAction{};
    if (id == "sign-in-copy-link") return code_shown ? AccountAction{Kind::CopyLink, *sign_in.link} : AccountAction{};
    if (id == "sign-in-private") return code_shown ? AccountAction{Kind::OpenPrivate, *sign_in.link} : AccountAction{};
    if (id == "sign-in-open") return code_shown ? AccountAction{Kind::OpenLink, *sign_in.link} : AccountAction{};
    if (id == "sign-in-other") return code_shown ? AccountAction{Kind::OtherAccount, *sign_in.link} : AccountAction{};
    if (id == "sign-in") {
        // "Sign in again" while a target is set: again for it while it is
        // still saved, nothing once it is gone; otherwise it is the new
        // account's button, unless it was drawn as a target's.
        if (sign_in.working) return {};
        if (sign_in.target) {
            for (const auto& entry : play_as.choices)
                if (entry.kind == PlayAsKind::Microsoft && signs_in_again(sign_in, entry.key))
                    return {Kind::SignInAgain, entry.key};
            return {};
        }
        if (!key.empty()) return {};
        return {Kind::SignIn, {}};
    }
    const auto named = [&](std::string_view prefix, PlayAsKind kind, Kind action) -> std::optional<AccountAction> {
        const auto index = index_after(id, prefix);
        if (!index) return std::nullopt;
        const auto* entry = nth_of(play_as, kind, *index);
        // A row the list no longer holds (changed meanwhile) does nothing.
        if (!entry) return AccountAction{};
        return AccountAction{action, entry->key};
    };
    if (auto a = named("offline-play-", PlayAsKind::Offline, Kind::PlayOffline)) return *a;
    // A chip's click: the name it shows plays, unless it already does.
    if (auto a = named("offline-chip-", PlayAsKind::Offline, Kind::PlayOffline)) {
        const auto* entry = nth_of(play_as, PlayAsKind::Offline, *index_after(id, "offline-chip-"));
        return entry && entry->chosen ? AccountAction{} : *a;
    }
    if (id == "game-name-chip") {
        const auto* entry = nth_of(play_as, PlayAsKind::GameName, 0);
        return entry && entry->known && !entry->chosen ? AccountAction{Kind::PlayGameName, {}} : AccountAction{};
    }
    if (auto a = named("offline-forget-", PlayAsKind::Offline, Kind::Forget)) return *a;
    if (auto a = named("offline-skin-", PlayAsKind::Offline, Kind::ToggleSkin)) return *a;
    static const std::map<std::string, Kind, std::less<>> chooser = {
        {"skin-choose", Kind::PickSkin},          {"cape-choose", Kind::PickCape},
        {"skin-remove", Kind::DefaultSkin},       {"cape-remove", Kind::NoCape},
        {"skin-model-classic", Kind::ClassicArms}, {"skin-model-slim", Kind::SlimArms},
    };
    if (const auto found = chooser.find(id); found != chooser.end()) return {found->second, {}};
    // A saved account's buttons are numbered by row; a click that names the
    // account its row showed acts on that account, or on none once it is gone.
    const auto account = [&](std::string_view prefix, Kind action) -> std::optional<AccountAction> {
        const auto index = index_after(id, prefix);
        if (!index) return std::nullopt;
        const launcher_view::PlayAsEntry* entry = nullptr;
        if (key.empty()) {
            entry = nth_of(play_as, PlayAsKind::Microsoft, *index);
        } else {
            for (const auto& listed : play_as.choices)
                if (listed.kind == PlayAsKind::Microsoft && listed.key == key) entry = &listed;
        }
        if (!entry) return AccountAction{};
        // Only the row of the account that plays offers to play offline.
        if (action == Kind::StopPlayingAccount && !entry->chosen) return AccountAction{};
        return AccountAction{action, entry->key};
    };
    if (auto a = account("select-", Kind::PlayMicrosoft)) return *a;
    if (auto a = account("offline-", Kind::StopPlayingAccount)) return *a;
    // A busy account's buttons do nothing; one that must sign in again does so.
    const auto idle = [&](AccountAction a) {
        const bool busy = checks.busy.contains(a.key) || (sign_in.working && signs_in_again(sign_in, a.key));
        return busy ? AccountAction{} : a;
    };
    if (auto a = account("refresh-", Kind::Refresh)) {
        if (a->kind == Kind::Refresh && needs_sign_in(checks, a->key)) a->kind = Kind::SignInAgain;
        return a->kind == Kind::None ? *a : idle(*a);
    }
    if (auto a = account("sign-out-", Kind::SignOut)) return a->kind == Kind::None ? *a : idle(*a);
    return {};
}

std::string kept_sentence(const std::string& name, bool cape) {
    return i18n::translate_with(cape ? "{name}'s cape is kept." : "{name}'s skin is kept.", {{"name", name}});
}

std::optional<SkinChooser> skin_chooser(const launcher_view::PlayAs& play_as, const std::optional<SkinEditor>& editor,
                                        const std::map<std::string, OfflineLook>& looks) {
    if (!editor) return std::nullopt;
    const auto listed = std::ranges::find_if(play_as.choices, [&](const auto& entry) {
        return entry.kind == PlayAsKind::Offline && entry.name == editor->name;
    });
    if (listed == play_as.choices.end()) return std::nullopt;
    const auto found = looks.find(editor->name);
    const OfflineLook look = found != looks.end() ? found->second : OfflineLook{};
    SkinChooser out;
    out.label = i18n::translate_with("{name}'s skin", {{"name", editor->name}});
    out.choose_skin = {"skin-choose", tr("Choose a skin…"), false};
    if (look.skin) out.default_skin = AccountButton{"skin-remove", tr("Default skin"), false};
    out.arms = {{"skin-model-classic", tr("Classic arms"), !look.slim}, {"skin-model-slim", tr("Slim arms"), look.slim}};
    out.choose_cape = {"cape-choose", tr("Choose a cape…"), false};
    if (look.cape) out.no_cape = AccountButton{"cape-remove", tr("No cape"), false};
    out.message = editor->message;
    out.error = editor->error;
    out.note = tr("A 64×64 (or 64×32) skin PNG and a 64×32 cape PNG, kept by the launcher and given to the game when this "
                  "name plays. You see them on yourself in single player and on servers that send no skin of their own; "
                  "other players see them only where the server shows skins for names (SkinsRestorer: /skin).");
    return out;
}

}  // namespace settings_page
