// The window's keys as plain rules: Escape closes the topmost overlay and
// only that, Left and Right step through an open screenshot viewer, Ctrl+K
// toggles the palette in the glass look only.
#include <gtest/gtest.h>

#include "launcher_view/shell/shell_state.hpp"

namespace {

namespace lv = launcher_view;

// A plain key press with neither flag set. The last flag is the one Ctrl+K sets in the palette
// cases below. The name is only a view, so the text passed in must outlive the keystroke; string
// literals do.
lv::Keystroke key(std::string_view name) { return {name, false, false}; }

// One Escape closes one layer. The states below are built as a ladder, each copied from the one
// before with a single overlay closed, so the state expected after one press is the starting state
// of the next case.
TEST(WindowKeys, EscapeClosesTheTopmostOverlayFirst) {
    struct Case {
        const char* name;
        lv::Page page;
        lv::Overlays before;
        bool handled;
        lv::Overlays after;
    };
    lv::Overlays all;
    all.build_log_open = true;
    all.build_log_notice = "Copied build log.";
    all.server_delete_confirm = true;
    all.create_server_open = true;
    all.create_server_error = "No name.";
    all.instance_dialog_open = true;
    all.screenshot = 2;
    all.screenshot_count = 3;
    all.screenshot_delete_asked = true;

    // An overlay takes its own message with it: the build log its notice, the create dialog its
    // error.
    auto no_log = all;
    no_log.build_log_open = false;
    no_log.build_log_notice.reset();
    auto no_confirm = no_log;
    no_confirm.server_delete_confirm = false;
    auto no_dialog = no_confirm;
    no_dialog.create_server_open = false;
    no_dialog.create_server_error.reset();
    // While a server is being created the dialog keeps its place and Escape goes on to the next
    // layer, the instance dialog. The create dialog's error stays as well.
    auto creating = no_confirm;
    creating.creating_server = true;
    auto creating_after = creating;
    creating_after.instance_dialog_open = false;
    // The same rule one layer down: a busy instance dialog is passed over and the screenshot
    // viewer closes, along with its delete question.
    auto busy = no_dialog;
    busy.instance_dialog_busy = true;
    auto busy_after = busy;
    busy_after.screenshot.reset();
    busy_after.screenshot_delete_asked = false;
    // The instance's delete question lies under the build log, so the first press takes the log
    // and leaves the question standing; only_asked then shows it closing when nothing else is
    // open.
    auto asked = all;
    asked.instance_delete_confirm = std::pair<std::string, std::string>{"survival", "Survival"};
    auto asked_after = no_log;
    asked_after.instance_delete_confirm = asked.instance_delete_confirm;
    lv::Overlays only_asked;
    only_asked.instance_delete_confirm = asked.instance_delete_confirm;
    // Leftovers without an open overlay. Both are cleared, yet the key is reported as not taken,
    // so a change in the overlays does not imply a handled key.
    lv::Overlays noticed;
    noticed.build_log_notice = "Copied build log.";
    noticed.screenshot_delete_asked = true;

    const Case cases[] = {
        {"an instance's delete question below the overlays above it", lv::Page::Servers, asked, true, asked_after},
        {"the delete question last", lv::Page::Home, only_asked, true, lv::Overlays{}},
        {"the build log alone goes", lv::Page::Servers, all, true, no_log},
        {"then the delete question", lv::Page::Servers, no_log, true, no_confirm},
        {"then the create-server dialog", lv::Page::Servers, no_confirm, true, no_dialog},
        {"off Servers its dialogs are passed over", lv::Page::Home, no_log,
         true, [&] { auto a = no_log; a.instance_dialog_open = false; return a; }()},
        {"a creating dialog stays", lv::Page::Servers, creating, true, creating_after},
        {"a busy instance dialog stays", lv::Page::Servers, busy, true, busy_after},
        {"nothing open: not taken, the notice still cleared", lv::Page::Home, noticed, false, lv::Overlays{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlays = c.before;
        bool navigation = false;
        // This call must only ask and change nothing. It runs on the same overlays as the key
        // press after it, so if it closed a layer itself, the press would close a second one and
        // the comparisons below would fail.
        EXPECT_EQ(lv::escape_closes_something(overlays, c.page), c.handled);
        EXPECT_EQ(lv::window_key_down(overlays, c.page, navigation, key("escape")), c.handled);
        EXPECT_EQ(overlays.build_log_open, c.after.build_log_open);
        EXPECT_EQ(overlays.build_log_notice, c.after.build_log_notice);
        EXPECT_EQ(overlays.server_delete_confirm, c.after.server_delete_confirm);
        EXPECT_EQ(overlays.create_server_open, c.after.create_server_open);
        EXPECT_EQ(overlays.create_server_error, c.after.create_server_error);
        EXPECT_EQ(overlays.instance_dialog_open, c.after.instance_dialog_open);
        EXPECT_EQ(overlays.screenshot, c.after.screenshot);
        EXPECT_EQ(overlays.screenshot_delete_asked, c.after.screenshot_delete_asked);
        EXPECT_EQ(overlays.instance_delete_confirm, c.after.instance_delete_confirm);
        EXPECT_FALSE(navigation);
    }
}

// Tab turns keyboard navigation on, which Escape in the test above never does.
TEST(WindowKeys, TabArrowsAndThePaletteShortcut) {
    lv::Overlays overlays;
    bool navigation = false;
    EXPECT_TRUE(lv::window_key_down(overlays, lv::Page::Home, navigation, {"tab", true, false}));
    EXPECT_TRUE(navigation);
    // Closed viewer: the arrows go on to the focused element.
    EXPECT_FALSE(lv::window_key_down(overlays, lv::Page::Home, navigation, key("left")));

    // Index 0 is an open viewer on its first picture; only an empty value means closed. With two
    // pictures the steps stop at 0 and 1 without wrapping round, and the key counts as taken even
    // when nothing moves. A real step also drops the delete question and the notice, which
    // belonged to the picture left behind.
    overlays.screenshot = 0;
    overlays.screenshot_count = 2;
    overlays.screenshot_delete_asked = true;
    overlays.screenshot_notice = "Moved to the trash.";
    EXPECT_TRUE(lv::window_key_down(overlays, lv::Page::Home, navigation, key("left")));
    EXPECT_EQ(overlays.screenshot, 0u);
    EXPECT_TRUE(overlays.screenshot_delete_asked);  // nothing moved, nothing reset
    EXPECT_TRUE(lv::window_key_down(overlays, lv::Page::Home, navigation, key("right")));
    EXPECT_EQ(overlays.screenshot, 1u);
    EXPECT_FALSE(overlays.screenshot_delete_asked);
    EXPECT_FALSE(overlays.screenshot_notice);
    EXPECT_TRUE(lv::window_key_down(overlays, lv::Page::Home, navigation, key("right")));
    EXPECT_EQ(overlays.screenshot, 1u);

    struct Case {
        bool glass;
        lv::Keystroke stroke;
        bool toggles;
    };
    // The shortcut needs the glass look, the last flag set and the other flag clear; each of the
    // three failing cases breaks exactly one of these.
    const Case cases[] = {
        {true, {"k", false, true}, true},
        {true, {"k", true, true}, false},
        {false, {"k", false, true}, false},
        {true, {"k", false, false}, false},
    };
    for (const auto& c : cases) {
        // Starts closed every time, so the palette is open afterwards exactly when the stroke was
        // taken. The toggle back to closed is tried separately below.
        lv::Overlays palette;
        EXPECT_EQ(lv::palette_shortcut_key(palette, c.glass, c.stroke), c.toggles);
        EXPECT_EQ(palette.command_palette_open, c.toggles);
    }
    lv::Overlays open;
    open.command_palette_open = true;
    EXPECT_TRUE(lv::palette_shortcut_key(open, true, {"k", false, true}));
    EXPECT_FALSE(open.command_palette_open);
}

// Escape on the Servers page closes the shell's create dialog with its error,
// but not while a server is made, and not from another page.
TEST(WindowKeys, EscapeClosesTheCreateDialogUnlessAServerIsMade) {
    struct Case {
        const char* name;
        lv::Page page;
        bool creating;
        // Also the expected return value: Escape is reported as taken only when it closes the
        // dialog.
        bool closed;
    };
    const Case cases[] = {{"idle on Servers", lv::Page::Servers, false, true},
                          {"a server being made", lv::Page::Servers, true, false},
                          {"another page", lv::Page::Home, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Shell shell;
        shell.page = c.page;
        // The dialog is opened first and the error and the creating flag are set after it, so
        // nothing that opening does to them can alter the case. Dialog and error must then go or
        // stay together.
        lv::open_create_dialog(shell, 0, "Steve", {});
        shell.servers.page_error = "Couldn't copy the world: no space";
        shell.servers.creating = c.creating;
        bool navigation = false;
        EXPECT_EQ(lv::shell_key_down(shell, navigation, key("escape")), c.closed);
        EXPECT_EQ(shell.create_dialog.has_value(), !c.closed);
        EXPECT_EQ(shell.servers.page_error.has_value(), !c.closed);
    }
}

}  // namespace
