#include "window/settings/settings_view.hpp"

#include <algorithm>

#include <QTimer>

#include "build_info/build_info.hpp"
#include "i18n/i18n.hpp"
#include "run_context/launcher_facts.hpp"
#include "launcher_view/accounts.hpp"
#include "launcher_view/flat_servers.hpp"
#include "launcher_view/versions.hpp"
#include "settings_page/account_section.hpp"
#include "settings_page/settings_page.hpp"
#include "settings_page/sign_in_page.hpp"
#include "while_playing/while_playing.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QVariantMap status_map(const settings_page::Status& status) {
    return {{"text", q(status.text)},
            {"tone", static_cast<int>(status.tone)},
            {"button", status.button_id ? q(*status.button_id) : QString()},
            {"label", q(status.button_label)}};
}

QVariantMap row_map(const while_playing::Row& row) {
    QVariantList options;
    for (const auto& o : row.options)
        options.append(QVariantMap{{"id", q(o.id)}, {"label", q(o.label)}, {"selected", o.selected}});
    return {{"label", q(row.label)}, {"description", q(row.description)}, {"options", options}, {"on", row.on}};
}

QVariantMap field_map(const while_playing::FieldRow& row, const std::string& text) {
    return {{"label", q(row.label)},
            {"description", q(row.description)},
            {"placeholder", q(row.placeholder)},
            {"problem", row.problem},
            {"text", q(text)}};
}

// The "sign-in" start mode: the variable exactly so, read once.
bool sign_in_preview() {
    static const bool preview =
        qEnvironmentVariableIsSet("TORVANE_LAUNCHER_PAGE") && qgetenv("TORVANE_LAUNCHER_PAGE") == QByteArrayLiteral("sign-in");
    return preview;
}

QVariantMap button_map(const settings_page::AccountButton& b) {
    return {{"id", q(b.id)}, {"label", q(b.label)}, {"primary", b.primary}};
}

bool host_is_arm64() {
#if defined(TORVANE_TEST_HOOKS)
    // Test builds may stand in for an ARM64 computer.
    if (const QByteArray host = qgetenv("TORVANE_TEST_HOST_ARCHITECTURE"); !host.isEmpty()) return host == "aarch64";
#endif
    return run_context::host_architecture() == "aarch64";
}

}  // namespace

void SettingsView::read_data_home() const {
    if (data_home_) return;
    data_home_.emplace();
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    auto answer = live->shell_hooks.call("data-folder", json::Value(json::Object{}));
    if (!answer) return;
    const auto text = [&](std::string_view name) {
        const auto* value = answer->find(name);
        return value && value->as_string() ? std::string(value->as_string()->view()) : std::string();
    };
    data_home_->folder = text("folder");
    data_home_->logs = text("logs");
    if (const auto* fixed = answer->find("fixed"); fixed && fixed->as_bool()) data_home_->fixed = *fixed->as_bool();
}

std::optional<std::string> SettingsView::data_move_blocker() const {
    auto live = launcher_.lock();
    if (!live) return std::nullopt;
    read_data_home();
    return location_page::data_move_blocker(data_home_->fixed, live->shell);
}

// The start-up's word on the data (a location problem, a failed move) is the
// part's first line.
void SettingsView::seed_location() const {
    if (location_seeded_) return;
    location_seeded_ = true;
    if (auto live = launcher_.lock()) location_.message = live->shell.relocation_error;
}

QVariantMap SettingsView::data_folder() const {
    auto live = launcher_.lock();
    if (!live) return {};
    seed_location();
    const auto blocker = data_move_blocker();
    const std::string home = qEnvironmentVariable("HOME").toStdString();
    const auto part = location_page::data_folder_part(location_, blocker, launcher_view::display_path(data_home_->folder, home),
                                                      live->shell.relocation_backup, live->shell.data_location_problem);
    const auto text_or_empty = [](const std::optional<std::string>& text) { return text ? q(*text) : QString(); };
    return {{"title", q(part.title)},
            {"folder", q(part.folder)},
            {"moveLabel", q(part.move_label)},
            {"moveEnabled", part.move_enabled},
            {"about", q(part.about)},
            {"aboutRestart", q(part.about_restart)},
            {"movedNotice", text_or_empty(part.moved_notice)},
            {"message", text_or_empty(part.message)},
            // Without a move to fade, the glass look says only what an action left.
            {"actionMessage", text_or_empty(location_.message)},
            {"confirm", text_or_empty(part.confirm)},
            {"confirmLabel", q(part.confirm_label)},
            {"cancelLabel", q(part.cancel_label)},
            {"locationProblem", part.location_problem},
            {"retryLabel", q(part.retry_label)},
            {"defaultLabel", q(part.default_label)},
            {"openLabel", q(i18n::translate("Open"))},
            {"logsTitle", q(i18n::translate("Logs"))},
            {"logs", q(launcher_view::display_path(data_home_->logs, home) + "  ·  " +
                       std::string(i18n::translate("crash reports beside it")))}};
}

void SettingsView::choose_data_folder() {
    seed_location();
    if (!location_page::may_go_on(location_, data_move_blocker())) return;
    location_.target.reset();
#if defined(TORVANE_TEST_HOOKS)
    // Test builds: TORVANE_TEST_FILE_DIALOG answers the picker without showing it.
    if (qEnvironmentVariableIsSet("TORVANE_TEST_FILE_DIALOG")) {
        const QString answer = qEnvironmentVariable("TORVANE_TEST_FILE_DIALOG");
        dataFolderPicked(answer == QLatin1String("cancel") ? QUrl() : QUrl::fromLocalFile(answer));
        return;
    }
#endif
    emit pickDataFolder();
}

void SettingsView::dataFolderPicked(const QUrl& folder) {
    auto live = launcher_.lock();
    if (!live) return;
    std::optional<location_page::Chosen> chosen;
    if (!folder.isEmpty()) {
        chosen.emplace();
        if (!folder.isLocalFile()) {
            chosen->error = "not a folder on this computer";
        } else {
            chosen->folder = folder.toLocalFile().toStdString();
            json::Object request;
            request.emplace_back("folder", chosen->folder);
            auto answer = live->shell_hooks.call("data-folder-listing", json::Value(std::move(request)));
            if (!answer) {
                chosen->error = answer.error().message();
            } else if (const auto* empty = answer->find("empty"); empty && empty->as_bool()) {
                chosen->empty = *empty->as_bool();
            }
        }
    }
    location_page::folder_chosen(location_, data_move_blocker(), chosen);
    emit changed();
    live->redraw();
}

void SettingsView::start_data_move() {
    auto live = launcher_.lock();
    if (!live || !location_page::may_go_on(location_, data_move_blocker())) return;
    // The move copies settings.json: a save that failed before is tried again
    // first, and the window's last choices are on disk before it starts.
    if (live->shell.settings_save_error) launcher_view::save_settings_now(live->shell, live->settings, live->shell_hooks);
    if (settings_written) {
        if (auto written = settings_written(); !written) {
            live->shell.settings_save_error = written.error().message();
            emit changed();
            live->redraw();
            return;
        }
    }
    if (!location_.target) return;
    json::Object request;
    request.emplace_back("folder", *location_.target);
    if (auto started = live->shell_hooks.call("start-data-move", json::Value(std::move(request))); !started) {
        location_page::move_failed(location_, started.error().message());
        return;
    }
    if (live->shell_hooks.quit) live->shell_hooks.quit();
}

void SettingsView::read_accounts() const {
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    auto reply = live->shell_hooks.call("accounts", json::Value(json::Object{}));
    if (!reply) return;
    if (auto read = launcher_view::read_play_as(*reply)) play_as_ = std::move(*read);
    looks_.clear();
    if (const auto* choices = reply->find("choices"); choices && choices->as_array())
        for (const auto& choice : *choices->as_array()) {
            const auto* look = choice.find("look");
            const auto* name = choice.find("name");
            if (!look || !name || !name->as_string()) continue;
            const auto flag = [&](std::string_view key) {
                const auto* value = look->find(key);
                return value && value->as_bool() && *value->as_bool();
            };
            looks_[std::string(name->as_string()->view())] = {flag("slim"), flag("skin"), flag("cape")};
        }
    if (const auto* available = reply->find("signInAvailable"); available && available->as_bool())
        sign_in_configured_ = *available->as_bool();
}

settings_page::SignInNow SettingsView::sign_in_now() const {
    settings_page::SignInNow now;
    auto live = launcher_.lock();
    if (!live) return now;
    now.configured = sign_in_configured_;
    now.working = live->shell.signing_in;
    if (live->shell.sign_in_code) {
        now.code = live->shell.sign_in_code->first;
        now.link = live->shell.sign_in_code->second;
    }
    now.step = live->shell.sign_in_step;
    now.failure = account_failure_ ? account_failure_ : live->shell.sign_in_failure;
    // Only the start mode's page asks before a sign-in brings its own answer.
    now.private_browser = live->shell.sign_in_code ? live->shell.sign_in_private_browser
                                                   : sign_in_preview() && private_browser();
    now.target = live->shell.sign_in_target;
    now.signed_in_as = live->shell.signed_in_as;
    now.keychain_warning = live->shell.keychain_warning;
    return now;
}

bool SettingsView::private_browser() const {
    if (!private_browser_) {
        private_browser_ = false;
        auto live = launcher_.lock();
        if (live && live->shell_hooks.call)
            if (auto answer = live->shell_hooks.call("private-browser", json::Value(json::Object{})))
                if (const auto* value = answer->find("private"); value && value->as_bool()) private_browser_ = *value->as_bool();
    }
    return *private_browser_;
}

QVariantMap SettingsView::sign_in_page() const {
    if (!sign_in_preview()) return {{"shown", false}};
    if (!play_as_) read_accounts();
    const auto page = settings_page::sign_in_page(true, sign_in_now());
    static constexpr const char* panels[] = {"nothing", "progress", "code", "failure"};
    QVariantList lines, code_buttons;
    for (const auto& line : page.lines) lines.append(q(line));
    for (const auto& b : page.code_buttons) code_buttons.append(button_map(b));
    const auto optional_button = [](const std::optional<settings_page::AccountButton>& b) {
        return b ? QVariant(button_map(*b)) : QVariant();
    };
    return {{"shown", true},
            {"caption", q(page.caption)},
            {"title", q(page.title)},
            {"lines", lines},
            {"panel", QString::fromLatin1(panels[static_cast<int>(page.panel)])},
            {"text", q(page.text)},
            {"codeCaption", q(page.code_caption)},
            {"code", q(page.code)},
            {"privateNote", q(page.private_note.value_or(std::string()))},
            {"codeButtons", code_buttons},
            {"open", optional_button(page.open)},
            {"waitingNote", q(page.waiting_note.value_or(std::string()))},
            {"signIn", optional_button(page.sign_in)},
            {"notNow", button_map(page.not_now)}};
}

bool SettingsView::sign_in_page_click(const std::string& id) {
    if (!id.starts_with("owner-")) return false;
    auto live = launcher_.lock();
    if (!live || !sign_in_preview()) return true;
    if (!play_as_) read_accounts();
    const auto action = settings_page::sign_in_page_action(settings_page::sign_in_page(true, sign_in_now()), id);
    using Kind = settings_page::AccountAction::Kind;
    switch (action.kind) {
    case Kind::SignIn: {
        auto started = launcher_view::start_sign_in(live->shell, live->shell_hooks, std::nullopt, saved_accounts());
        if (started) account_failure_.reset();
        else account_failure_ = started.error().message();
        break;
    }
    case Kind::CancelSignIn: launcher_view::cancel_sign_in(live->shell, live->shell_hooks); break;
    case Kind::CopyCode:
    case Kind::CopyLink: emit signInPageCopy(q(action.key)); break;
    default: act_on_link(action); break;
    }
    emit signInPageChanged();
    live->redraw();
    return true;
}

// Opening the sign-in's link: in the default browser, privately (the default
// browser when that cannot be), or after signing the browser out of its
// Microsoft account.
void SettingsView::act_on_link(const settings_page::AccountAction& action) {
    using Kind = settings_page::AccountAction::Kind;
    if (action.kind == Kind::OpenPrivate) open_sign_in_link(action.key, true);
    if (action.kind == Kind::OpenLink) open_sign_in_link(action.key, false);
    if (action.kind == Kind::OtherAccount) {
        // The browser forgets its Microsoft account first; the sign-in page
        // follows once that has had time, unless the window went meanwhile.
        open_sign_in_link("https://login.live.com/logout.srf", false);
        QTimer::singleShot(2500, this, [this, link = action.key] { open_sign_in_link(link, false); });
    }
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
    // A sign-in or an account's job that ended may have changed the saved accounts: read them again.
    const auto checks = account_checks();
    const bool job_ended = std::ranges::any_of(was_busy_, [&](const auto& key) { return !checks.busy.contains(key); });
    if (!play_as_ || job_ended || (was_signing_in_ && !live->shell.signing_in)) read_accounts();
    was_signing_in_ = live->shell.signing_in;
    was_busy_ = checks.busy;
    const auto section = settings_page::account_section(play_as_.value_or(launcher_view::PlayAs{}), sign_in_now(), checks);
    const auto button = [](const settings_page::AccountButton& b) {
        return QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"primary", b.primary}, {"enabled", b.enabled}};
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
            {"chipsTitle", q(section.chips_title)},
            {"chipPlaceholder", q(section.chip_placeholder)},
            {"chipsHint", q(section.chips_hint)},
            {"accounts", rows(section.accounts)},
            {"add", QVariantMap{{"label", q(section.add_label)},
                                {"description", q(section.add_description)},
                                {"placeholder", q(section.add_placeholder)},
                                {"button", q(section.add_button)}}},
            {"cardTitle", q(section.card_title)},
            {"cardBody", text_or_empty(section.card_body)},
            {"failed", section.failed},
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
    if (!preview_ || preview_->name != skin_editor_->name) {
        preview_ = LookPreview{skin_editor_->name, {}, {}};
        auto live = launcher_.lock();
        json::Object request;
        request.emplace_back("name", skin_editor_->name);
        if (live && live->shell_hooks.call)
            if (auto read = live->shell_hooks.call("offline-preview", json::Value(std::move(request)))) {
                const auto text = [&](std::string_view key) {
                    const auto* value = read->find(key);
                    return value && value->as_string() ? q(std::string(value->as_string()->view())) : QString();
                };
                preview_->skin = text("skin");
                preview_->cape = text("cape");
            }
    }
    return QVariantMap{{"label", q(chooser->label)},
                       {"skinPixels", preview_->skin},
                       {"capePixels", preview_->cape},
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
base::Result<void> SettingsView::change_look(json::Object request) {
    auto live = launcher_.lock();
    if (!live || !skin_editor_ || !live->shell_hooks.call) return {};
    request.emplace_back("name", skin_editor_->name);
    auto changed = live->shell_hooks.call("offline-look", json::Value(std::move(request)));
    read_accounts();
    // The top bar reads them again too: a new skin is a new face there.
    live->shell.accounts_stale = true;
    preview_.reset();
    if (!changed) return base::fail(changed.error().message());
    return {};
}

void SettingsView::pick_look_file(bool cape) {
#if defined(TORVANE_TEST_HOOKS)
    // Test builds: TORVANE_TEST_FILE_DIALOG answers the picker without showing it.
    if (qEnvironmentVariableIsSet("TORVANE_TEST_FILE_DIALOG")) {
        const QString answer = qEnvironmentVariable("TORVANE_TEST_FILE_DIALOG");
        lookFilePicked(cape, answer == QLatin1String("cancel") ? QUrl() : QUrl::fromLocalFile(answer));
        return;
    }
#endif
    emit pickLookFile(cape);
}

void SettingsView::lookFilePicked(bool cape, const QUrl& file) {
    // A closed picker, or a chooser closed meanwhile, leaves everything as it is.
    if (file.isEmpty() || !skin_editor_) return;
    const std::string name = skin_editor_->name;
    json::Object request;
    request.emplace_back(cape ? "cape" : "skin", file.isLocalFile() ? file.toLocalFile().toStdString() : file.toString().toStdString());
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
    json::Object request;
    request.emplace_back("link", link);
    request.emplace_back("private", in_private);
    if (auto opened = live->shell_hooks.call("open-sign-in-link", json::Value(std::move(request))); !opened)
        if (live->toasts) live->toasts->show(opened.error().message());
}

// An Account section click; false when the id is none of its.
bool SettingsView::account_click(const std::string& id) {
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
        settings_page::account_action(play_as_.value_or(launcher_view::PlayAs{}), id, sign_in_now(), account_checks());
    if (action.kind == Kind::None) return true;
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    const auto saved = saved_accounts();
    const auto started = [&](base::Result<void> result) {
        if (result) account_failure_.reset();
        else account_failure_ = result.error().message();
    };
    switch (action.kind) {
    case Kind::SignIn: started(launcher_view::start_sign_in(shell, hooks, std::nullopt, saved)); return true;
    case Kind::SignInAgain: started(launcher_view::start_sign_in(shell, hooks, action.key, saved)); return true;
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
        json::Object request;
        if (action.kind == Kind::DefaultSkin) request.emplace_back("noSkin", true);
        else if (action.kind == Kind::NoCape) request.emplace_back("noCape", true);
        else request.emplace_back("model", action.kind == Kind::SlimArms ? "slim" : "classic");
        (void)change_look(std::move(request));
        return true;
    }
    default: break;
    }
    base::Result<json::Value> done = json::Value(json::Object{});
    const auto choose = [&](std::string_view kind, const std::string& key) {
        json::Object request;
        request.emplace_back("kind", std::string(kind));
        request.emplace_back("key", key);
        return hooks.call("choose-player", json::Value(std::move(request)));
    };
    switch (action.kind) {
    case Kind::PlayOffline: done = choose("offline", action.key); break;
    case Kind::PlayGameName: done = choose("game", ""); break;
    case Kind::PlayMicrosoft: done = choose("microsoft", action.key); break;
    case Kind::StopPlayingAccount: {
        // A failed write changes nothing and says nothing: the account still plays.
        json::Object request;
        request.emplace_back("kind", "no-account");
        if (hooks.call("choose-player", json::Value(std::move(request)))) account_failure_.reset();
        read_accounts();
        live->shell.accounts_stale = true;
        return true;
    }
    case Kind::Add: {
        const std::string name = offline_name_.trimmed().toStdString();
        if (name.empty()) return true;
        done = choose("offline", name);
        if (done) {
            offline_name_.clear();
            emit offlineNameAdded();
        }
        break;
    }
    case Kind::Forget: {
        json::Object request;
        request.emplace_back("name", action.key);
        done = hooks.call("forget-offline-name", json::Value(std::move(request)));
        break;
    }
    case Kind::NewGameName: done = hooks.call("new-offline-name", json::Value(json::Object{})); break;
    default: break;
    }
    if (done) account_failure_.reset();
    else account_failure_ = done.error().message();
    read_accounts();
    // The top bar's account control reads them again too.
    live->shell.accounts_stale = true;
    return true;
}

void SettingsView::read_agents() const {
    agent_clients_.emplace();
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    auto answer = live->shell_hooks.call("agents", json::Value(json::Object{}));
    if (!answer) return;
    const auto text = [](const json::Value& from, std::string_view name) {
        const auto* value = from.find(name);
        return value && value->as_string() ? std::string(value->as_string()->view()) : std::string();
    };
    if (const auto* on = answer->find("noAi"); on && on->as_bool()) no_ai_ = *on->as_bool();
    const auto* clients = answer->find("clients");
    if (!clients || !clients->as_array()) return;
    for (const auto& c : *clients->as_array()) {
        agents::AgentClient client{text(c, "id"), text(c, "name"), text(c, "file"), text(c, "config"), std::nullopt};
        if (const auto* args = c.find("args"); args && args->as_array()) {
            agents::AddCommand add{text(c, "program"), {}};
            for (const auto& arg : *args->as_array())
                if (arg.as_string()) add.args.emplace_back(arg.as_string()->view());
            client.add = std::move(add);
        }
        agent_clients_->push_back(std::move(client));
    }
}

void SettingsView::read_pane_facts() const {
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    auto answer = live->shell_hooks.call("collection-facts", json::Value(json::Object{}));
    if (!answer) return;  // the line keeps what it last showed
    collection::PaneFacts facts;
    if (const auto* v = answer->find("version"); v && v->as_u64()) facts.consent.version = static_cast<std::uint32_t>(*v->as_u64());
    if (const auto* v = answer->find("install_id"); v && v->as_string()) facts.consent.install_id = v->as_string()->str();
    if (const auto* v = answer->find("choices"); v && v->as_array() && v->as_array()->size() == 4) {
        const auto on = [&](std::size_t i) { return (*v->as_array())[i].as_bool() && *(*v->as_array())[i].as_bool(); };
        facts.consent.choices = {on(0), on(1), on(2), on(3)};
    }
    if (const auto* v = answer->find("off"); v && v->as_bool()) facts.sending_off = *v->as_bool();
    // Counted as the frame began, not here.
    facts.waiting = live->outbox_waiting;
    pane_facts_ = std::move(facts);
}

QVariantMap SettingsView::collection() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // The consent and the endpoint are read at each drawing of the pane, never cached.
    read_pane_facts();
    const auto pane = collection::collection_pane(pane_facts_, pane_, live->ping_explanation);
    QVariantList rows;
    for (const auto& row : pane.rows)
        rows.append(QVariantMap{{"id", q(row.switch_id)}, {"title", q(row.title)}, {"description", q(row.description)},
                                {"on", row.on}});
    QVariantList preview;
    for (const auto& line : pane.preview_lines) preview.append(q(line));
    return {{"intro", q(pane.intro)},
            {"rows", rows},
            {"pingTitle", q(pane.ping_title)},
            {"pingText", q(pane.ping_text)},
            {"alwaysOn", q(pane.always_on)},
            {"dataTitle", q(pane.data_title)},
            {"dataLine", q(pane.data_line)},
            {"viewLabel", q(pane.view_label)},
            {"deleteLabel", q(pane.delete_label)},
            {"note", q(pane.note)},
            {"message", pane.message ? q(*pane.message) : QString()},
            {"previewHeader", pane.preview_header ? q(*pane.preview_header) : QString()},
            {"preview", preview}};
}

bool SettingsView::collection_click(const std::string& id) {
    auto live = launcher_.lock();
    if (!live) return false;
    static constexpr std::string_view switches[] = {"data-perf", "data-crash", "data-bug", "data-benchmark"};
    for (std::uint8_t kind = 0; kind < 4; ++kind) {
        if (id != switches[kind]) continue;
        if (!collection::switches_free(pane_)) return true;
        const auto shown = collection::shown_choices(pane_facts_.consent)[kind];
        // The Launcher's save also marks the ping notice seen the first time.
        live->consent_error.reset();
        live->save_collection_choice(collection::toggled_kind(pane_facts_.consent, kind, shown));
        collection::choice_saved(pane_, live->consent_error);
        return true;
    }
    // The view and the deletion run as jobs; their answer comes through the pump.
    const bool view = id == "data-view";
    if (!view && id != "data-delete") return false;
    if (!(view ? collection::view_click(pane_) : collection::delete_click(pane_))) return true;
    const auto& hooks = live->shell_hooks;
    auto started = hooks.start_job ? hooks.start_job(view ? "collection-view" : "collection-delete",
                                                     json::Value(json::Object{}))
                                   : base::Result<void>(base::fail("the window starts no jobs"));
    if (!started) collection::work_not_started(pane_, started.error().message());
    return true;
}

void SettingsView::collection_answered(shell_messages::CollectionAnswered answer) {
    collection::collection_answered(pane_, std::move(answer));
    emit changed();
}

QVariantMap SettingsView::ai() const {
    auto live = launcher_.lock();
    if (!live) return {};
    if (!agent_clients_) read_agents();
    // A task that ended while the page was away is taken now.
    if (auto done = std::exchange(live->shell.agent_task_done, std::nullopt)) {
        agents_page::Status status{done->ok, done->sentence};
        if (done->test)
            status = agents_page::test_status(done->tools ? base::Result<std::size_t>(static_cast<std::size_t>(*done->tools))
                                                          : base::Result<std::size_t>(base::fail(done->sentence)));
        agents_page::finish_task(agents_, std::move(status));
    }
    const auto t = [](std::string_view text) { return q(i18n::translate(text)); };
    const auto row = agents_page::no_ai_row(no_ai_);
    QVariantMap out{{"noAi", QVariantMap{{"title", t(row.title)}, {"description", t(row.description)}, {"on", row.on}}}};
    const auto block = agents_page::agents_block(agents_, no_ai_, *agent_clients_);
    if (!block) return out;
    const auto button = [&](const agents_page::Button& b) { return QVariantMap{{"id", q(b.id)}, {"label", t(b.label)}}; };
    const auto lines = [](const agents_page::CodeBox& box) {
        QStringList out;
        for (const auto& line : box.lines) out.append(q(line));
        return out.join(QLatin1Char('\n'));
    };
    QVariantList chooser;
    for (const auto& c : block->chooser) chooser.append(QVariantMap{{"id", q(c.id)}, {"label", q(c.label)}, {"chosen", c.chosen}});
    QVariantMap b{{"heading", t(block->heading)},
                  {"paragraph", t(block->paragraph)},
                  {"chooser", chooser},
                  {"configIntro", q(block->config_intro)},
                  {"config", lines(block->config)},
                  {"copyConfig", button(block->copy_config)},
                  {"test", button(block->test)},
                  {"docsId", q(block->docs_id)},
                  {"docsText", t(block->docs_text)}};
    if (block->command) {
        b["commandIntro"] = q(block->command_intro.value_or(""));
        b["command"] = lines(*block->command);
        b["add"] = button(*block->add);
        b["copyCommand"] = button(*block->copy_command);
    }
    if (block->status)
        b["status"] = QVariantMap{{"ok", block->status->ok}, {"sentence", q(block->status->sentence.value_or(""))}};
    out["block"] = b;
    return out;
}

// An AI section click; false when the id is none of its.
bool SettingsView::agents_click(const std::string& id) {
    if (id != "no-ai" && !id.starts_with("agent-")) return false;
    auto live = launcher_.lock();
    if (!live) return true;
    if (!agent_clients_) read_agents();
    const auto& hooks = live->shell_hooks;
    const auto& clients = *agent_clients_;
    const std::size_t chosen = clients.empty() ? 0 : std::min(agents_.agent_client, clients.size() - 1);
    if (id == "no-ai") {
        json::Object request;
        request.emplace_back("on", !no_ai_);
        base::Result<void> saved = {};
        if (auto answer = hooks.call("no-ai", json::Value(std::move(request))); !answer)
            saved = base::fail(answer.error().message());
        agents_page::no_ai_saved(agents_, saved);
        // What is drawn is what the file says now.
        read_agents();
    } else if (id == "agent-add" || id == "agent-test") {
        if (clients.empty() || !agents_page::begin_task(agents_)) return true;
        json::Object request;
        if (id == "agent-add") request.emplace_back("client", clients[chosen].id);
        auto started = hooks.start_job ? hooks.start_job(id, json::Value(std::move(request)))
                                       : base::Result<void>(base::fail("this window cannot start background work"));
        if (!started) agents_page::finish_task(agents_, {false, started.error().message()});
    } else if (id == "agent-copy-command" || id == "agent-copy-config") {
        if (clients.empty()) return true;
        const auto text = id == "agent-copy-config" ? std::optional(clients[chosen].config)
                                                    : agents::agent_command_text(clients[chosen]);
        if (!text) return true;
        agents_page::copy_pressed(agents_, id);
        emit copyRequested(q(*text));
    } else if (id == "agent-docs") {
        std::string site = live->shell.links ? live->shell.links->website : std::string();
        while (site.ends_with('/')) site.pop_back();
        if (!site.empty()) emit openLink(q(site + "/docs/agents"));
    } else {
        for (std::size_t i = 0; i < clients.size(); ++i)
            if (id == "agent-client-" + clients[i].name) agents_page::select_client(agents_, i);
    }
    return true;
}

QVariantMap SettingsView::architecture() const {
    auto live = launcher_.lock();
    if (!live) return {};
    auto row = while_playing::architecture_row(live->settings, host_is_arm64());
    return row ? row_map(*row) : QVariantMap{};
}

QVariantMap SettingsView::proxy() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const std::string stored = live->settings.proxy.value_or("");
    const std::string typed = proxy_text_ ? proxy_text_->toStdString() : stored;
    return field_map(while_playing::proxy_row(typed, proxy_focused_), stored);
}

QVariantMap SettingsView::game_args() const {
    auto live = launcher_.lock();
    return live ? field_map(while_playing::game_args_row(), live->settings.game_args) : QVariantMap{};
}

void SettingsView::proxyTyped(const QString& text) {
    auto live = launcher_.lock();
    if (!live) return;
    const bool retyped = proxy_text_ != text;
    proxy_text_ = text;
    auto stored = while_playing::stored_proxy(text.toStdString());
    if (stored != live->settings.proxy) {
        // Saved as typed; the jobs' downloads keep to the last usable proxy
        // while this one is still half written.
        live->settings.proxy = std::move(stored);
        launcher_view::save_settings_now(live->shell, live->settings, live->shell_hooks);
    } else if (!retyped) {
        return;
    }
    emit changed();
}

void SettingsView::proxyFocused(bool focused) {
    if (focused == proxy_focused_) return;
    proxy_focused_ = focused;
    emit changed();
}

void SettingsView::gameArgsTyped(const QString& text) {
    auto live = launcher_.lock();
    if (!live) return;
    std::string typed = text.toStdString();
    if (typed == live->settings.game_args) return;
    live->settings.game_args = std::move(typed);
    launcher_view::save_settings_now(live->shell, live->settings, live->shell_hooks);
    emit changed();
}

QVariantMap SettingsView::while_playing() const {
    auto live = launcher_.lock();
    return live ? row_map(while_playing::while_playing_row(live->settings)) : QVariantMap{};
}

QVariantMap SettingsView::mods_update() const {
    auto live = launcher_.lock();
    return live ? row_map(while_playing::mods_update_row(live->settings)) : QVariantMap{};
}

QVariantMap SettingsView::native_profile() const {
    auto live = launcher_.lock();
    return live ? row_map(while_playing::native_profile_row(live->settings)) : QVariantMap{};
}

void SettingsView::refresh_if_shown() {
    auto live = launcher_.lock();
    if (live && live->shell.page == launcher_view::Page::Settings) emit changed();
    if (sign_in_preview()) emit signInPageChanged();
}

QVariantList SettingsView::sections() const {
    QVariantList out;
    int index = 0;
    for (const auto& entry : settings_page::sections)
        out.append(QVariantMap{{"index", index++},
                               {"title", q(i18n::translate(entry.title))},
                               {"icon", QStringLiteral("icons/glass/") + q(entry.icon) + QStringLiteral(".svg")},
                               {"flatIcon", entry.flat_icon.empty() ? QString()
                                                                    : QStringLiteral("icons/") + q(entry.flat_icon) + QStringLiteral(".svg")}});
    return out;
}

QVariantMap SettingsView::updates() const {
    auto live = launcher_.lock();
    if (!live) return {};
    return {{"game", status_map(settings_page::game_status(live->shell))},
            {"launcher", status_map(settings_page::launcher_status(live->shell, build_info::version))},
            {"gameLabel", q(i18n::translate("Torvane"))},
            {"launcherLabel", q(i18n::translate("Launcher"))},
            {"gameDetail", q(settings_page::selected_version_label(live->shell, live->settings))},
            // The game status text's colour: an offer or no check yet in ink,
            // a failed check in the warning colour, an answered one in green.
            {"gameTextTone", live->shell.latest_release ? 0 : live->shell.release_check_error ? 1
                             : live->shell.release_check_answered ? 2 : 0}};
}

QVariantList SettingsView::switches() const {
    QVariantList out;
    auto live = launcher_.lock();
    if (!live) return out;
    for (const auto& s : settings_page::switches(live->settings))
        out.append(QVariantMap{{"id", q(s.id)}, {"label", q(s.label)}, {"description", q(s.description)}, {"on", s.on}});
    return out;
}

QVariantList SettingsView::appearance() const {
    QVariantList out;
    auto live = launcher_.lock();
    if (!live) return out;
    for (const auto& c : settings_page::appearance_choices(live->settings))
        out.append(QVariantMap{{"id", q(c.id)}, {"label", q(c.label)}, {"selected", c.selected}});
    return out;
}

QVariantMap SettingsView::look_rows() const {
    const auto appearance = settings_page::appearance_row();
    const auto reset = settings_page::look_reset_row();
    auto live = launcher_.lock();
    const auto performance = settings_page::performance_switch(live ? live->settings : settings::Settings{});
    return {{"performance", QVariantMap{{"label", q(performance.label)},
                                        {"description", q(performance.description)},
                                        {"on", performance.on}}},
            {"appearance", QVariantMap{{"label", q(appearance.label)}, {"description", q(appearance.description)}}},
            {"reset", QVariantMap{{"label", q(reset.label)},
                                  {"description", q(reset.description)},
                                  {"button", q(settings_page::look_reset_label())}}}};
}

QString SettingsView::title() const { return q(i18n::translate("Settings")); }
QString SettingsView::subtitle() const { return q(i18n::translate("Accounts, updates, and the launcher itself.")); }
bool SettingsView::wide(qreal width) const { return settings_page::wide_layout(width); }
bool SettingsView::tilesSideBySide(qreal width) const { return settings_page::tiles_side_by_side(width); }

void SettingsView::scrolled(const QVariantList& tops, qreal height, qreal offset, qreal max_offset) {
    std::vector<std::optional<double>> placed;
    placed.reserve(static_cast<std::size_t>(tops.size()));
    for (const auto& top : tops) {
        bool number = false;
        const double at = top.isNull() ? 0.0 : top.toDouble(&number);
        placed.push_back(number ? std::optional<double>(at) : std::nullopt);
    }
    const auto read = settings_page::section_tops(placed, offset);
    const int now = static_cast<int>(settings_page::active_section(read, height, offset, max_offset));
    if (now == active_) return;
    active_ = now;
    emit activeChanged();
}

void SettingsView::click(const QString& clicked) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    auto& settings = live->settings;
    const auto& hooks = live->shell_hooks;
    const std::string id = clicked.toStdString();
    if (sign_in_page_click(id)) return;
    if (account_click(id) || agents_click(id) || collection_click(id)) {
        emit changed();
    } else if (while_playing::apply(settings, id)) {
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id.starts_with("game-architecture-")) {
        if (!while_playing::choose_architecture(settings, id)) return;
        launcher_view::save_settings_now(shell, settings, hooks);
        // Another architecture offers other builds: the releases are looked at again.
        shell.latest_release.reset();
        shell.launcher_release.reset();
        launcher_view::reload_releases(shell, hooks);
    } else if (id == "auto-install") {
        launcher_view::toggle_auto_install(shell, settings, hooks);
    } else if (id == "auto-prune") {
        settings.prune_old_versions = !settings.prune_old_versions.value_or(true);
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id == "opening") {
        settings.skip_opening = !settings.skip_opening;
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id == "performance") {
        settings.performance = !settings.performance.value_or(false);
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id == "look-reset") {
        settings_page::reset_look(settings);
        launcher_view::save_settings_now(shell, settings, hooks);
        // The language follows the computer again, and every text with it.
        i18n::set_language(static_cast<i18n::Language>(settings.interface_language()));
        live->look_pages.picture_error.reset();
        live->palette_dirty = true;
        if (live->toasts) live->toasts->show(std::string(i18n::translate("Launcher settings are back to their defaults")));
    } else if (id.starts_with("appearance-")) {
        using shared_enums::Appearance;
        const auto value = id.substr(11);
        settings.appearance = value == "Light" ? Appearance::Light : value == "System" ? Appearance::System : Appearance::Dark;
        launcher_view::save_settings_now(shell, settings, hooks);
        live->palette_dirty = true;
    } else if (id == "settings-install") {
        if (shell.latest_release && !shell.installing_tag) {
            shell.select_after_install = std::pair(*shell.latest_release, true);
            launcher_view::install_or_queue_release(shell, settings, hooks, *shell.latest_release);
        }
    } else if (id == "update-settings") {
        launcher_view::restart_to_update(shell, hooks);
        return;
    } else if (id == "check") {
        launcher_view::refresh_release_list(shell, hooks);
    } else if (id == "move-data") {
        choose_data_folder();
        emit changed();
    } else if (id == "confirm-move-data") {
        start_data_move();
        emit changed();
    } else if (id == "retry-data-location" || id == "use-default-data-location") {
        // Success restarts the launcher on the location as it is now; this window quits.
        if (auto restarted = hooks.call(id, json::Value(json::Object{})); !restarted) {
            location_.message = restarted.error().message();
        } else if (hooks.quit) {
            hooks.quit();
            return;
        }
        emit changed();
    } else if (id == "about-open-data" || id == "open-logs") {
        read_data_home();
        const auto& folder = id == "open-logs" ? data_home_->logs : data_home_->folder;
        if (!folder.empty() && open_folder) open_folder(folder);
    } else if (id == "cancel-move-data") {
        location_ = {};
        emit changed();
    } else if (id == "download-settings") {
        std::string site = shell.links ? shell.links->website : std::string();
        while (site.ends_with('/')) site.pop_back();
        if (!site.empty()) emit openLink(q(site + "/docs/install"));
    }
    live->redraw();
}

}  // namespace window
