// Signing in: the sign-in's state the Account part and the full-window
// sign-in page share, that page, and the link it opens.
#include "window/settings/settings_view.hpp"

#include <QTimer>

#include "launcher_view/settings/accounts.hpp"
#include "launcher_view/versions/versions.hpp"
#include "settings_page/account_section.hpp"
#include "settings_page/sign_in_page.hpp"
#include "type_scale/type_scale.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QVariantMap button_map(const settings_page::AccountButton& b) {
    return {{"id", q(b.id)}, {"label", q(b.label)}, {"primary", b.primary}};
}

// The flat card's type styles as the scale holds them: size, line, weight
// and letter spacing in px.
QVariantMap night_styles() {
    QVariantMap styles;
    for (const auto* style : {&type_scale::night_caption, &type_scale::night_title, &type_scale::night_ui})
        styles.insert(q(style->name), QVariantMap{{"size", style->size},
                                                  {"lineHeight", glass_ui::rounded_line_height(style->size, style->line_height)},
                                                  {"weight", style->weight},
                                                  {"letterSpacing", style->letter_spacing * style->size}});
    return styles;
}

}  // namespace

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
    now.failure = live->shell.sign_in_failure;
    // Only the start mode's page asks before a sign-in brings its own answer;
    // until the program knows it, no private window is offered.
    now.private_browser = live->shell.sign_in_code ? live->shell.sign_in_private_browser
                                                   : live->start.page.sign_in() &&
                                                         live->shell.private_browser.value_or(false);
    now.target = live->shell.sign_in_target;
    now.signed_in_as = live->shell.signed_in_as;
    now.keychain_warning = live->shell.keychain_warning;
    return now;
}

void SettingsView::ask_program() {
    auto live = launcher_.lock();
    if (!live) return;
    if (live->shell.page == launcher_view::Page::Settings) {
        // A sign-in or an account's job that ended may have changed the saved
        // accounts, and the top bar read them again (a page switch) or chose
        // who plays: read them again.
        const auto checks = account_checks();
        const bool job_ended =
            std::ranges::any_of(was_busy_, [&](const auto& key) { return !checks.busy.contains(key); });
        if (!play_as_ || job_ended || (was_signing_in_ && !live->shell.signing_in) ||
            accounts_seen_.due(live->shell))
            read_accounts();
        was_signing_in_ = live->shell.signing_in;
        was_busy_ = checks.busy;
        if (!agent_clients_) read_agents();
        // The consent and the endpoint are read again at each refresh of the page, never kept longer.
        read_pane_facts();
        read_data_home();
        // The open chooser's pictures, read again when its name or look changed.
        read_look_preview();
    }
    if (live->start.page.sign_in()) {
        if (!play_as_) read_accounts();
        // Only the start mode's page asks before a sign-in brings its own
        // answer: the look-up runs as a job, and the pump hands its answer on.
        if (!live->shell.sign_in_code) launcher_view::warm_private_browser(live->shell, live->shell_hooks);
    }
}

QVariantMap SettingsView::sign_in_page() const {
    const auto live = launcher_.lock();
    if (!live || !live->start.page.sign_in()) return {{"shown", false}};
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
            {"notNow", button_map(page.not_now)},
            {"styles", night_styles()}};
}

bool SettingsView::sign_in_page_click(const std::string& id) {
    if (!id.starts_with("owner-")) return false;
    auto live = launcher_.lock();
    if (!live || !live->start.page.sign_in()) return true;
    if (!play_as_) read_accounts();
    const auto action = settings_page::sign_in_page_action(settings_page::sign_in_page(true, sign_in_now()), id);
    using Kind = settings_page::AccountAction::Kind;
    switch (action.kind) {
    case Kind::SignIn: {
        auto started = launcher_view::start_sign_in(live->shell, live->shell_hooks, std::nullopt, saved_accounts());
        if (!started) launcher_view::account_action_failed(live->shell, started.error().message());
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

}  // namespace window
