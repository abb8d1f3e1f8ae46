// The settings' Account part: the accounts, the offline names, the skin and
// cape chooser, and their clicks.
#include "window/settings/settings_view.hpp"
#include "window/test_hooks/test_env.hpp"

#include <algorithm>

#include <QColor>

#include "colour/colour.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/settings/accounts.hpp"
#include "launcher_view/versions/versions.hpp"
#include "settings_page/account_section.hpp"
#include "settings_page/sign_in_page.hpp"
#include "shell_messages/account_calls.hpp"
#include "shell_messages/startup_calls.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The tick of the name that plays is Torvane's own violet, whatever accent
// the player picked: the default accent's shades, light then dark.
QVariantList default_accent_ticks() {
    thread_local const colour::GlassLook shade = colour::accent_surface();
    const auto rgb = [](colour::Colour c) { return QColor::fromRgb(static_cast<QRgb>(0xff000000u | c)); };
    return {rgb(shade.accent), rgb(shade.accent_fg)};
}

}  // namespace

void SettingsView::read_accounts() const {
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    accounts_seen_.note(live->shell);
    auto reply = shell_messages::call(live->shell_hooks.call, shell_messages::Accounts{});
    if (!reply) return;
    if (auto read = launcher_view::read_play_as(*reply)) play_as_ = std::move(*read);
    looks_.clear();
    for (const auto& choice : reply->choices)
        if (choice.look) looks_[choice.name] = {choice.look->slim, choice.look->skin, choice.look->cape};
    sign_in_configured_ = reply->sign_in_available;
}

settings_page::AccountChecks SettingsView::account_checks() const {
    settings_page::AccountChecks checks;
    auto live = launcher_.lock();
    if (!live) return checks;
    checks.states = live->shell.account_states;
    checks.details = live->shell.account_details;
    for (const auto& [key, generation] : live->shell.account_checks) checks.busy.insert(key);
    checks.steps = live->shell.account_steps;
    return checks;
}

std::vector<std::string> SettingsView::saved_accounts() const {
    std::vector<std::string> keys;
    if (play_as_)
        for (const auto& entry : play_as_->choices)
            if (entry.kind == launcher_view::PlayAsKind::Microsoft) keys.push_back(entry.key);
    return keys;
}

QVariantMap SettingsView::account() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto checks = account_checks();
    const auto section = settings_page::account_section(play_as_.value_or(launcher_view::PlayAs{}), sign_in_now(), checks);
    const auto button = [](const settings_page::AccountButton& b) {
        return QVariantMap{
            {"id", q(b.id)}, {"label", q(b.label)}, {"primary", b.primary}, {"enabled", b.enabled}, {"key", q(b.key)}};
    };
    const auto rows = [&](const std::vector<settings_page::NameRow>& from) {
        QVariantList out;
        for (const auto& row : from) {
            QVariantList buttons;
            for (const auto& b : row.buttons) buttons.append(button(b));
            out.append(QVariantMap{{"title", q(row.title)},
                                   {"description", q(row.description)},
                                   {"buttons", buttons},
                                   {"state", row.state ? q(*row.state) : QString()},
                                   {"stateIcon", q(row.state_icon)},
                                   {"detail", row.detail ? q(*row.detail) : QString()},
                                   {"head", row.head ? q(*row.head) : QString()},
                                   {"tone", static_cast<int>(row.tone)}});
        }
        return out;
    };
    QVariantList actions;
    for (const auto& b : section.actions) actions.append(button(b));
    const auto text_or_empty = [](const std::optional<std::string>& text) { return text ? q(*text) : QString(); };
    return {{"who", QVariantMap{{"name", q(section.who.name)},
                                {"status", q(section.who.status)},
                                {"lit", section.who.lit},
                                {"head", q(section.who.head.value_or(std::string()))}}},
            {"names", rows(section.names)},
            {"chips", [&] {
                 QVariantList out;
                 for (const auto& chip : section.chips) {
                     QVariantList buttons;
                     for (const auto& b : chip.buttons) buttons.append(button(b));
                     out.append(QVariantMap{
                         {"id", q(chip.id)}, {"name", q(chip.name)}, {"plays", chip.plays}, {"buttons", buttons}});
                 }
                 return out;
             }()},
            {"chipTicks", default_accent_ticks()},
            {"chipsTitle", q(section.chips_title)},
            {"chipPlaceholder", q(section.chip_placeholder)},
            {"chipsHint", q(section.chips_hint)},
            {"javaNote", text_or_empty(section.java_note)},
            {"accounts", rows(section.accounts)},
            {"add", QVariantMap{{"label", q(section.add_label)},
                                {"description", q(section.add_description)},
                                {"placeholder", q(section.add_placeholder)},
                                {"button", q(section.add_button)}}},
            {"cardTitle", q(section.card_title)},
            {"cardBody", text_or_empty(section.card_body)},
            {"failed", section.failed},
            {"intro", section.intro},
            {"code", text_or_empty(section.code)},
            {"privateNote", text_or_empty(section.private_note)},
            {"other", section.other ? QVariant(button(*section.other)) : QVariant()},
            {"targetLine", text_or_empty(section.target_line)},
            {"keychain", text_or_empty(section.keychain)},
            {"actions", actions},
            {"signIn", section.sign_in ? QVariant(button(*section.sign_in)) : QVariant()},
            {"note", text_or_empty(section.note)},
            {"skin", skin_map()}};
}

void SettingsView::read_look_preview() {
    if (!skin_editor_ || (preview_ && preview_->name == skin_editor_->name)) return;
    preview_ = LookPreview{skin_editor_->name, {}, {}};
    auto live = launcher_.lock();
    if (live && live->shell_hooks.call)
        if (auto read = shell_messages::call(live->shell_hooks.call, shell_messages::OfflinePreview{skin_editor_->name})) {
            preview_->skin = read->skin ? q(*read->skin) : QString();
            preview_->cape = read->cape ? q(*read->cape) : QString();
        }
}

QVariant SettingsView::skin_map() const {
    const auto chooser = settings_page::skin_chooser(play_as_.value_or(launcher_view::PlayAs{}), skin_editor_, looks_);
    // A name forgotten meanwhile closes its chooser.
    if (!chooser) {
        skin_editor_.reset();
        return {};
    }
    const auto button = [](const settings_page::AccountButton& b) {
        return QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"primary", b.primary}};
    };
    QVariantList arms;
    for (const auto& b : chooser->arms) arms.append(button(b));
    // The pictures as the page's refresh read them, once they are of this name.
    const bool read = preview_ && preview_->name == skin_editor_->name;
    return QVariantMap{{"label", q(chooser->label)},
                       {"skinPixels", read ? preview_->skin : QString()},
                       {"capePixels", read ? preview_->cape : QString()},
                       {"noSkinText", q(i18n::translate("Default"))},
                       {"noCapeText", q(i18n::translate("No cape"))},
                       {"chooseSkin", button(chooser->choose_skin)},
                       {"defaultSkin", chooser->default_skin ? QVariant(button(*chooser->default_skin)) : QVariant()},
                       {"arms", arms},
                       {"chooseCape", button(chooser->choose_cape)},
                       {"noCape", chooser->no_cape ? QVariant(button(*chooser->no_cape)) : QVariant()},
                       {"message", chooser->message ? q(*chooser->message) : QString()},
                       {"error", chooser->error},
                       {"note", q(chooser->note)}};
}

// A change of the open chooser's look through the account service; the
// accounts are read again whatever it did.
base::Result<void> SettingsView::change_look(shell_messages::OfflineLook request) {
    auto live = launcher_.lock();
    if (!live || !skin_editor_ || !live->shell_hooks.call) return {};
    request.name = skin_editor_->name;
    auto changed = shell_messages::call(live->shell_hooks.call, request);
    read_accounts();
    // The top bar reads them again too: a new skin is a new face there.
    live->shell.accounts_stale = true;
    preview_.reset();
    if (!changed) return base::fail(changed.error().message());
    return {};
}

void SettingsView::pick_look_file(bool cape) {
    if (const auto answer = test_env::file_dialog_answer()) {
        lookFilePicked(cape, answer->value(0));
        return;
    }
    emit pickLookFile(cape);
}

void SettingsView::lookFilePicked(bool cape, const QUrl& file) {
    // A closed picker, or a chooser closed meanwhile, leaves everything as it is.
    if (file.isEmpty() || !skin_editor_) return;
    const std::string name = skin_editor_->name;
    shell_messages::OfflineLook request;
    (cape ? request.cape : request.skin) =
        file.isLocalFile() ? file.toLocalFile().toStdString() : file.toString().toStdString();
    auto kept = change_look(std::move(request));
    if (!skin_editor_) return;
    skin_editor_->message = kept ? settings_page::kept_sentence(name, cape) : kept.error().message();
    skin_editor_->error = !kept;
    emit changed();
    if (auto live = launcher_.lock()) live->redraw();
}

// The sign-in card's link opened by the program: privately when asked and
// possible, else in the default browser; a failure is the toast.
void SettingsView::open_sign_in_link(const std::string& link, bool in_private) {
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    if (auto opened = shell_messages::call(live->shell_hooks.call, shell_messages::OpenSignInLink{link, in_private}); !opened)
        if (live->toasts) live->toasts->show(opened.error().message());
}

// An Account section click; false when the id is none of its.
bool SettingsView::account_click(const std::string& id, const std::string& key) {
    using Kind = settings_page::AccountAction::Kind;
    if (id != "game-name-new" && id != "game-name-chip" && id != "offline-add" && id != "glass-sign-in" &&
        !id.starts_with("offline-") &&
        !id.starts_with("select-") && !id.starts_with("sign-in") && !id.starts_with("refresh-") &&
        !id.starts_with("sign-out-") && !id.starts_with("skin-") && !id.starts_with("cape-"))
        return false;
    auto live = launcher_.lock();
    if (!live) return true;
    if (!play_as_) read_accounts();
    const auto action =
        settings_page::account_action(play_as_.value_or(launcher_view::PlayAs{}), id, sign_in_now(), account_checks(), key);
    if (action.kind == Kind::None) return true;
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    const auto saved = saved_accounts();
    // A start clears the card's failure itself; one that cannot start says why.
    const auto started = [&](base::Result<void> result) {
        if (!result) launcher_view::account_action_failed(shell, result.error().message());
    };
    switch (action.kind) {
    case Kind::SignIn: started(launcher_view::start_sign_in(shell, hooks, std::nullopt, saved)); return true;
    case Kind::SignInAgain: {
        // The card names the account by the name it has now, even once it is signed out meanwhile.
        std::optional<std::string> name;
        if (play_as_)
            for (const auto& entry : play_as_->choices)
                if (entry.kind == launcher_view::PlayAsKind::Microsoft && entry.key == action.key) name = entry.name;
        started(launcher_view::start_sign_in(shell, hooks, action.key, saved, std::move(name)));
        return true;
    }
    case Kind::Refresh: started(launcher_view::refresh_account(shell, hooks, action.key, false, saved)); return true;
    case Kind::SignOut: started(launcher_view::sign_out_account(shell, hooks, action.key)); return true;
    case Kind::CancelSignIn: launcher_view::cancel_sign_in(shell, hooks); return true;
    case Kind::CopyCode:
    case Kind::CopyLink: emit copyRequested(q(action.key)); return true;
    case Kind::OpenPrivate:
    case Kind::OpenLink:
    case Kind::OtherAccount: act_on_link(action); return true;
    case Kind::ToggleSkin:
        if (skin_editor_ && skin_editor_->name == action.key) skin_editor_.reset();
        else skin_editor_ = settings_page::SkinEditor{action.key, std::nullopt, false};
        preview_.reset();
        return true;
    case Kind::PickSkin:
    case Kind::PickCape:
        if (skin_editor_) pick_look_file(action.kind == Kind::PickCape);
        return true;
    case Kind::DefaultSkin:
    case Kind::NoCape:
    case Kind::ClassicArms:
    case Kind::SlimArms: {
        // A failure here changes nothing and says nothing, as the chooser's pickers do not.
        shell_messages::OfflineLook request;
        if (action.kind == Kind::DefaultSkin) request.no_skin = true;
        else if (action.kind == Kind::NoCape) request.no_cape = true;
        else request.model = action.kind == Kind::SlimArms ? "slim" : "classic";
        (void)change_look(std::move(request));
        return true;
    }
    default: break;
    }
    base::Result<json::Value> done = json::Value(json::Object{});
    const auto choose = [&](std::string_view kind, const std::string& key) -> base::Result<json::Value> {
        // The choices are read again below, whatever the answer.
        TORVANE_TRY(shell_messages::call(hooks.call, shell_messages::ChoosePlayer{std::string(kind), key}));
        return json::Value(json::Object{});
    };
    // A field of only blanks adds nothing, so it is no action on the names either.
    if (action.kind == Kind::Add && offline_name_.trimmed().isEmpty()) return true;
    launcher_view::names_action_started(shell, sign_in_configured_);
    switch (action.kind) {
    case Kind::PlayOffline: done = choose("offline", action.key); break;
    case Kind::PlayGameName: done = choose("game", ""); break;
    case Kind::PlayMicrosoft: done = choose("microsoft", action.key); break;
    case Kind::StopPlayingAccount: {
        // A failed write changes nothing and says nothing: the account still plays.
        (void)shell_messages::call(hooks.call, shell_messages::ChoosePlayer{"no-account", std::nullopt});
        read_accounts();
        live->shell.accounts_stale = true;
        return true;
    }
    case Kind::Add: {
        const std::string name = offline_name_.trimmed().toStdString();
        done = choose("offline", name);
        if (!done) launcher_view::account_action_failed(shell, done.error().message());
        // A failure still on the card, this one or an earlier one, keeps the typed name.
        else if (!shell.sign_in_failure) {
            offline_name_.clear();
            emit offlineNameAdded();
        }
        read_accounts();
        shell.accounts_stale = true;
        return true;
    }
    case Kind::Forget:
        // A name that is gone already, or a file that cannot be read or written,
        // changes nothing and says nothing: the names stay as the window has them.
        if (!shell_messages::call(hooks.call, shell_messages::ForgetOfflineName{action.key})) return true;
        read_accounts();
        live->shell.accounts_stale = true;
        return true;
    case Kind::NewGameName:
        if (auto named = shell_messages::call(hooks.call, shell_messages::NewOfflineName{}); !named)
            done = base::fail(named.error());
        break;
    default: break;
    }
    // A success leaves an earlier failure on the card.
    if (!done) launcher_view::account_action_failed(shell, done.error().message());
    read_accounts();
    // The top bar's account control reads them again too.
    live->shell.accounts_stale = true;
    return true;
}

}  // namespace window
