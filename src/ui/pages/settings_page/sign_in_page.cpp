/*
 * Builds the sign-in page from a snapshot of the running sign-in and maps a click on it back to an
 * action. sign_in_page chooses one panel and fills in the buttons that belong to it.
 * sign_in_page_action then takes that same page, so a click is judged by what was shown and not by
 * a newer state. The button ids are the link between the two functions and must match in both.
 */
#include "settings_page/sign_in_page.hpp"

#include <algorithm>

#include "i18n/i18n.hpp"
#include "time_labels/time_labels.hpp"

namespace settings_page {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

}  // namespace

std::string link_for_display(std::string_view link) { return std::string(time_labels::link_display_text(link)); }

// The first case that fits wins: preview, a build without a client id, a code with its link, a
// running step, then a failure. A failure left over from an earlier try is therefore hidden while
// a new sign-in works.
SignInPage sign_in_page(bool preview, const SignInNow& now) {
    using Panel = SignInPage::Panel;
    SignInPage page;
    page.caption = tr("Microsoft account");
    page.title = tr("Sign in to play");
    page.lines = {tr("No Minecraft install needed: Torvane downloads it from Mojang for your account."),
                  tr("Your worlds, offline names and settings stay where they are.")};
    page.not_now = {"owner-not-now", tr("Not now"), false};
    // The preview and the live sign-in both fill this pair, so the code panel below is built by
    // the same steps for either.
    std::optional<std::pair<std::string, std::string>> code;  // code, link
    if (preview) {
        code.emplace(sample_sign_in_code, sample_sign_in_link);
    } else if (!now.configured) {
        page.panel = Panel::Failure;
        page.text = tr("This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).");
    } else if (now.working && now.code && now.link) {
        code.emplace(*now.code, *now.link);
    } else if (now.working) {
        // A code that arrives without its link, or a link without its code, also lands here,
        // because the panel needs both.
        page.panel = Panel::Progress;
        page.text = now.step ? step_text(*now.step) : tr("Asking Microsoft…");
    } else if (now.failure) {
        // As the sign-in said it, untranslated.
        page.panel = Panel::Failure;
        // This case is reached only when sign-in is configured, so the sign-in button appears
        // below the message and the player can try again.
        page.text = *now.failure;
    }
    if (code) {
        page.panel = Panel::Code;
        // The link has to be on the page before the caption is built, because the caption shortens
        // page.link. The full link stays there for the buttons to use.
        std::tie(page.code, page.link) = *code;
        page.code_caption =
            i18n::translate_with("Open {link} in your browser and enter this code:", {{"link", link_for_display(page.link)}});
        page.code_buttons.push_back({"owner-copy", tr("Copy code"), false});
        // Without a browser that can open a private window, the note and a copy button take the
        // place of the private button, so the player can open the link by hand.
        if (now.private_browser) {
            page.code_buttons.push_back({"owner-private", tr("Open in private window"), false});
        } else {
            page.private_note = tr("Open this link in a private window to pick another account.");
            page.code_buttons.push_back({"owner-copy-link", tr("Copy link"), false});
        }
        page.code_buttons.push_back({"owner-other", tr("Use a different Microsoft account"), false});
        page.open = AccountButton{"owner-open", tr("Open link"), true};
        page.waiting_note = tr("Waiting for Microsoft… the window goes on by itself.");
    }
    // A build without a client id offers no sign-in, not even after its notice.
    if (page.panel == Panel::Nothing || (page.panel == Panel::Failure && now.configured))
        page.sign_in = AccountButton{"owner-sign-in", tr("Sign in with Microsoft"), true};
    return page;
}

// An id that the page doesn't show gives the default action, so a late click on a button from an
// earlier panel does nothing. "Not now" is accepted in every panel.
AccountAction sign_in_page_action(const SignInPage& page, std::string_view id) {
    using Kind = AccountAction::Kind;
    if (page.sign_in && id == page.sign_in->id) return {Kind::SignIn, {}};
    if (id == page.not_now.id) return {Kind::CancelSignIn, {}};
    // Checks the buttons really on the page before matching names. For example, "owner-private" is
    // refused when the page offered "owner-copy-link" instead.
    const bool shown = std::ranges::any_of(page.code_buttons, [&](const AccountButton& b) { return b.id == id; }) ||
                       (page.open && page.open->id == id);
    if (!shown) return {};
    if (id == "owner-copy") return {Kind::CopyCode, page.code};
    if (id == "owner-copy-link") return {Kind::CopyLink, page.link};
    if (id == "owner-private") return {Kind::OpenPrivate, page.link};
    if (id == "owner-other") return {Kind::OtherAccount, page.link};
    if (id == "owner-open") return {Kind::OpenLink, page.link};
    return {};
}

}  // namespace settings_page
