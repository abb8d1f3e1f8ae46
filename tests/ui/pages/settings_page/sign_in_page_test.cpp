// The full-window sign-in page from the sign-in's state: which panel shows,
// the caption's short link, the buttons by the browser, and that a click acts
// only through a button the page shows, with the code or link it shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "settings_page/sign_in_page.hpp"

namespace {

using settings_page::AccountAction;
using settings_page::SignInNow;
using settings_page::SignInPage;
using Panel = SignInPage::Panel;

// Keeps the page's order, so a comparison with a literal list also checks where each button sits.
// It reads code_buttons alone: open, sign_in and not_now are separate fields and don't appear
// here.
std::vector<std::string> ids(const SignInPage& page) {
    std::vector<std::string> out;
    for (const auto& b : page.code_buttons) out.push_back(b.id);
    return out;
}

TEST(SignInPage, LinksAreShownFromTheirHostName) {
    const struct {
        const char* link;
        const char* shown;
    } cases[] = {
        {"https://www.microsoft.com/link", "microsoft.com/link"},
        {"http://microsoft.com/link", "microsoft.com/link"},
        {"https://https://www.www.example.org", "www.example.org"},
        {"microsoft.com/link", "microsoft.com/link"},
        {"ftp://www.example.org", "ftp://www.example.org"},
    };
    for (const auto& c : cases) EXPECT_EQ(settings_page::link_for_display(c.link), c.shown) << c.link;
}

// The rows fix which state wins when several hold: preview comes before everything, then a missing
// client id, which hides even an earlier failure's text. Each state is a copy of a simpler one
// with a field or two added, so a changed panel can be put down to those fields.
TEST(SignInPage, ThePanelFollowsTheSignIn) {
    SignInNow none;  // no client id
    SignInNow idle;
    idle.configured = true;
    SignInNow asking = idle;
    asking.working = true;
    // Differs from asking only by the code and link, and these turn Progress into Code while
    // working stays true.
    SignInNow waiting = asking;
    waiting.code = "ABCD-1234";
    waiting.link = "https://www.microsoft.com/link";
    SignInNow stepping = asking;
    stepping.step = 4;  // the Minecraft services
        SignInNow failed = idle;
    failed.failure = "Sign-in cancelled.";
    SignInNow failed_without_id = none;
    failed_without_id.failure = "Sign-in cancelled.";
    // A signed-in name changes nothing on this page: the row expects the same empty panel and
    // sign-in button as idle.
    SignInNow done = idle;
    done.signed_in_as = "Alex";
    const std::string no_id = "This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).";
    const struct {
        const char* what;
        bool preview;
        SignInNow now;
        Panel panel;
        std::string text;
        bool sign_in;
    } cases[] = {
        {"idle", false, idle, Panel::Nothing, "", true},
        {"done", false, done, Panel::Nothing, "", true},
        {"asking", false, asking, Panel::Progress, "Asking Microsoft…", false},
        {"waiting", false, waiting, Panel::Code, "", false},
        {"approved", false, stepping, Panel::Progress, "Getting Minecraft session…", false},
        {"failed", false, failed, Panel::Failure, "Sign-in cancelled.", true},
        {"no client id", false, none, Panel::Failure, no_id, false},
        {"no client id, after a failure", false, failed_without_id, Panel::Failure, no_id, false},
        {"preview", true, none, Panel::Code, "", false},
        {"preview while asking", true, asking, Panel::Code, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto page = settings_page::sign_in_page(c.preview, c.now);
        EXPECT_EQ(page.panel, c.panel);
        EXPECT_EQ(page.text, c.text);
        // The button is missing while a sign-in runs, in preview and without a client id, where a
        // click could start nothing.
        EXPECT_EQ(page.sign_in.has_value(), c.sign_in);
        // The note goes with the Code panel and not with working: the "preview" row has it
        // although no sign-in runs.
        EXPECT_EQ(page.waiting_note.has_value(), c.panel == Panel::Code);
        EXPECT_EQ(page.not_now.label, "Not now");
    }
}

TEST(SignInPage, TheCodePanelShowsTheShortLinkAndActsWithTheFullOne) {
    SignInNow waiting;
    waiting.configured = waiting.working = true;
    waiting.code = "ABCD-1234";
    waiting.link = "https://www.microsoft.com/link";
    auto page = settings_page::sign_in_page(false, waiting);
    EXPECT_EQ(page.code_caption, "Open microsoft.com/link in your browser and enter this code:");
    EXPECT_EQ(page.code, "ABCD-1234");
    EXPECT_EQ(ids(page), (std::vector<std::string>{"owner-copy", "owner-copy-link", "owner-other"}));
    EXPECT_EQ(page.private_note.value_or(""), "Open this link in a private window to pick another account.");
    // Must be an ASSERT: the next line dereferences the optional, and an EXPECT would carry on
    // into an empty one.
    ASSERT_TRUE(page.open);
    EXPECT_TRUE(page.open->primary);
    using Kind = AccountAction::Kind;
    const struct {
        const char* id;
        Kind kind;
        std::string key;
    } clicks[] = {
        {"owner-copy", Kind::CopyCode, "ABCD-1234"},
        {"owner-copy-link", Kind::CopyLink, waiting.link.value()},
        {"owner-other", Kind::OtherAccount, waiting.link.value()},
        {"owner-open", Kind::OpenLink, waiting.link.value()},
        {"owner-not-now", Kind::CancelSignIn, ""},
        {"owner-private", Kind::None, ""},  // not shown without a private-window browser
        {"owner-sign-in", Kind::None, ""},  // not shown while the code is
        {"owner-elsewhere", Kind::None, ""},
    };
    for (const auto& c : clicks) {
        const auto action = settings_page::sign_in_page_action(page, c.id);
        EXPECT_EQ(action.kind, c.kind) << c.id;
        EXPECT_EQ(action.key, c.key) << c.id;
    }

    // With a private-window browser, owner-private takes owner-copy-link's place in the row and
    // the note goes. The page is built again because the action is worked out from the page passed
    // in, not from the sign-in's state.
    waiting.private_browser = true;
    page = settings_page::sign_in_page(false, waiting);
    EXPECT_EQ(ids(page), (std::vector<std::string>{"owner-copy", "owner-private", "owner-other"}));
    EXPECT_FALSE(page.private_note);
    EXPECT_EQ(settings_page::sign_in_page_action(page, "owner-private").kind, Kind::OpenPrivate);
    // The id that gave CopyLink on the previous page now gives None, since this page has no such
    // button.
    EXPECT_EQ(settings_page::sign_in_page_action(page, "owner-copy-link").kind, Kind::None);

    // The start mode copies its sample, whatever runs.
    page = settings_page::sign_in_page(true, waiting);
    // The sign-in passed in still holds "ABCD-1234", nine characters, while the sample has eight,
    // so this can't pass with the running code.
    EXPECT_EQ(settings_page::sign_in_page_action(page, "owner-copy").key, settings_page::sample_sign_in_code);
    EXPECT_EQ(settings_page::sign_in_page_action(page, "owner-open").key, settings_page::sample_sign_in_link);
    EXPECT_EQ(settings_page::sample_sign_in_link.size(), 30U);
    EXPECT_EQ(settings_page::sample_sign_in_code.size(), 8U);

    // With no sign-in running, the button starts one.
    SignInNow idle;
    // Without this the page would show the missing client id and no button, and the click would
    // give None.
    idle.configured = true;
    EXPECT_EQ(settings_page::sign_in_page_action(settings_page::sign_in_page(false, idle), "owner-sign-in").kind,
              Kind::SignIn);
}

}  // namespace
