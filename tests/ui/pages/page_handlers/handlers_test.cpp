/*
 * Drives the page handlers with a recording PageOperations, then checks the calls they make, the
 * state they leave in PageState and the redraws they ask for. Handlers that need a service get it
 * from RecordingBackEnd, as a PageBackEnd or a ServerRemoval, and its answers are set by the test
 * before the click. Removals take two steps: one call arms a row in the state and a later one runs
 * the service. State carries over within a test, so later expectations rest on what the earlier
 * calls left behind.
 */
#include <gtest/gtest.h>

#include "page_handlers/page_handlers.hpp"
#include "recording_operations.hpp"

namespace page_handlers {
namespace {


TEST(PageHandlers, OperationsOfOtherPages) {
    PageState s;
    RecordingOperations ops;
    content::ModrinthHit project;
    project.id = "sodium";
    install_shown_project(ops, project, installed::Kind::Mod);
    update_row(ops, installed::Kind::Mod, "lithium");
    update_all(ops);
    import_modpack(ops);
    find_mods(ops);
    port_selected_pack(ops);
    edit_name_skin(ops, "Steve");
    see_all_screenshots(s, ops);
    toggle_add_server(s, ops);
    // The whole list is compared, so the order counts as well. update_row hands over no project
    // record, which is why lithium is recorded as "newest" and sodium as "with record".
    EXPECT_EQ(ops.calls, (Calls{"install sodium with record", "install lithium newest", "update all",
                                "close new instance", "open mods page", "page 1", "port", "skin editor Steve",
                                "focus 14"}));
    // Seeing all screenshots shows up as a changed tab in the state, not as a recorded call.
    EXPECT_EQ(s.home_tab, SCREENSHOTS_TAB);
    // Nine handlers ran above, which comes to one redraw each.
    EXPECT_EQ(ops.redraws, 9);
}

TEST(PageHandlers, EveryPartnerCardOpensTheOneLink) {
    RecordingOperations ops;
    open_partner(ops);
    open_partner(ops);
    // Fatal on purpose: with fewer than two calls the indexing below would read past the end.
    ASSERT_EQ(ops.calls.size(), 2u);
    EXPECT_EQ(ops.calls[0], ops.calls[1]);
    EXPECT_TRUE(ops.calls[0].starts_with("open https://"));
    EXPECT_TRUE(ops.calls[0].ends_with("/ref/torvane"));
    // Opening a link changes nothing on the page, so no redraw is expected.
    EXPECT_EQ(ops.redraws, 0);
}

// The program's services as the handlers see them: each call recorded, its
// answer as the test sets it.
struct RecordingBackEnd {
    std::vector<std::string> calls;
    // The default value is success; a test assigns base::fail to make both native mod services
    // refuse.
    base::Result<void> native_answer{};
    // True means only that the background work began. Whether the server was removed comes later,
    // through server_removal_answered.
    bool removal_starts = true;
    base::Result<std::string> name_answer{"Player12345"};
    // The returned function keeps a pointer to this object, so the object must outlive it.
    // removal_starts is read when the function runs, not when it is made.
    ServerRemoval removal() {
        return [this](const std::filesystem::path& folder, const ArmedServer& armed) {
            calls.push_back("remove server " + folder.string() + " " + std::to_string(armed.index) + " " + armed.name +
                            " " + armed.address);
            return removal_starts;
        };
    }
    // The lambdas read the answers at call time, so a test may change an answer after building the
    // back end. They point to this object, which has to outlive the result.
    PageBackEnd back_end() {
        PageBackEnd b;
        // A switch is recorded by the row's id and a removal by its file, hence "switch /game a
        // off" but "remove /game native/b.so".
        b.switch_native_mod = [this](const std::filesystem::path& folder, const NativeRow& row, bool on) {
            calls.push_back("switch " + folder.string() + " " + row.id + (on ? " on" : " off"));
            return native_answer;
        };
        b.remove_native_mod = [this](const std::filesystem::path& folder, const NativeRow& row) {
            calls.push_back("remove " + folder.string() + " " + row.file);
            return native_answer;
        };
        b.new_offline_name = [this] {
            calls.push_back("name");
            return name_answer;
        };
        return b;
    }
};

class NativeModsTest : public ::testing::Test {
protected:
    PageState s;
    RecordingOperations ops;
    RecordingBackEnd program;

    // Starts from a list already read and measured, so that a removal can be seen to reset both
    // loaded and measured_rows.
    void SetUp() override {
        s.native.target = "/game";
        s.native.loaded = true;
        s.native.measured_rows = {30, 30};
    }
};

TEST_F(NativeModsTest, ARemovalWaitsForItsSecondClickAndArmingAnotherForgetsTheFirst) {
    const auto back_end = program.back_end();
    const NativeRow a{"a", "native/a.so"}, b{"b", "native/b.so"};
    remove_native_mod(s, ops, back_end, a);
    remove_native_mod(s, ops, back_end, b);
    remove_native_mod(s, ops, back_end, a);  // armed again, not removed
    EXPECT_TRUE(program.calls.empty());
    // The armed key is the row's file, not its id.
    EXPECT_TRUE(s.native.armed.is("native/a.so"));
    remove_native_mod(s, ops, back_end, a);
    // Four clicks give one removal: a is armed, b replaces it, a replaces b, and the fourth click
    // finds a still armed.
    EXPECT_EQ(program.calls, (Calls{"remove /game native/a.so"}));
    ASSERT_TRUE(s.native.status);
    EXPECT_EQ(s.native.status->message, "Removed a.");
    EXPECT_EQ(s.native.status->kind, StatusKind::Info);
    EXPECT_FALSE(s.native.armed.key);
    // After a removal the list counts as unread and the old row heights are dropped, since they
    // belonged to the rows before it.
    EXPECT_FALSE(s.native.loaded);
    EXPECT_TRUE(s.native.measured_rows.empty());
}

TEST_F(NativeModsTest, TheSwitchAsksForTheOtherStateAndARefusalIsShown) {
    program.native_answer = base::fail("Wait for the current operation to finish.");
    const auto back_end = program.back_end();
    // The row is on, so the service is asked for off.
    switch_native_mod(s, ops, back_end, NativeRow{"a", "native/a.so", true});
    ASSERT_TRUE(s.native.status);
    EXPECT_EQ(s.native.status->message, "Wait for the current operation to finish.");
    EXPECT_EQ(s.native.status->kind, StatusKind::Error);
    const NativeRow off{"b", "native/b.so", false};
    // The first click only arms the row; the second reaches the service and gets the same refusal.
    remove_native_mod(s, ops, back_end, off);
    remove_native_mod(s, ops, back_end, off);
    EXPECT_EQ(s.native.status->kind, StatusKind::Error);
    EXPECT_EQ(program.calls, (Calls{"switch /game a off", "remove /game native/b.so"}));

    // A back end without the service refuses in words rather than touching anything.
    switch_native_mod(s, ops, PageBackEnd{}, off);
    EXPECT_EQ(s.native.status->kind, StatusKind::Error);
    // Two switches and two removal clicks make four redraws, so a refusal and a mere arming redraw
    // too.
    EXPECT_EQ(ops.redraws, 4);
}

// The removal runs in the background: the second click starts it with what
// the row was, and its answer is shown and has the list read again.
TEST(SavedServers, TheArmedServerIsRemovedByWhatItWasAndTheListIsReadAgain) {
    PageState s;
    RecordingOperations ops;
    RecordingBackEnd program;
    s.servers.shown = {{"One", "one.example", std::nullopt}, {"Two", "two.example", std::nullopt}};
    arm_server_removal(s, ops, 0);
    confirm_server_removal(s, ops, program.removal());  // no list folder shown: nothing
    EXPECT_TRUE(program.calls.empty());
    EXPECT_TRUE(s.servers.armed.key);
    keep_server(s, ops);
    EXPECT_FALSE(s.servers.armed.key);

    // This folder is passed to the removal and is also what a later answer is matched against.
    s.servers.folder = "/game";
    s.servers.loaded = true;
    // Set beforehand to show that starting a removal clears an older message.
    s.servers.error = "an older failure";
    arm_server_removal(s, ops, 0);
    arm_server_removal(s, ops, 1);  // the second armed: the first is forgotten
    confirm_server_removal(s, ops, program.removal());
    // The service gets the index counted from 0 together with the name and address the row had
    // when armed.
    EXPECT_EQ(program.calls, (Calls{"remove server /game 1 Two two.example"}));
    EXPECT_EQ(s.servers.error, "");
    EXPECT_FALSE(s.servers.armed.key);
    EXPECT_TRUE(s.servers.loaded) << "the rows stay until the answer";
    server_removal_answered(s, ops, "/game", 1, true);
    EXPECT_EQ(s.servers.error, "");
    EXPECT_FALSE(s.servers.loaded);

    // Another change of the list still runs: the row stays armed for another click.
    program.removal_starts = false;
    arm_server_removal(s, ops, 0);
    confirm_server_removal(s, ops, program.removal());
    EXPECT_TRUE(s.servers.armed.key);
    keep_server(s, ops);

    struct Case {
        // Three outcomes: true for removed, false for no such server, and a failure with its own
        // text.
        base::Result<bool> removed;
        const char* error;
    };
    const Case cases[] = {
        {false, "There is no server 2."},  // another program took it out meanwhile: the row is named
        {base::fail("servers.dat: not a list"), "servers.dat: not a list"},
    };
    for (const auto& c : cases) {
        // Set again in each round, because the previous answer cleared it and the check below
        // would otherwise prove nothing.
        s.servers.loaded = true;
        // Index 1 is the second row, so the message for false counts from 1 and names server 2.
        server_removal_answered(s, ops, "/game", 1, c.removed);
        EXPECT_EQ(s.servers.error, c.error);
        EXPECT_FALSE(s.servers.loaded);
    }
    // An answer for another instance's list changes nothing shown.
    s.servers.loaded = true;
    server_removal_answered(s, ops, "/other", 0, base::fail("elsewhere"));
    EXPECT_EQ(s.servers.error, "servers.dat: not a list");
    EXPECT_TRUE(s.servers.loaded);
    // Toggling the add form also clears the old message.
    toggle_add_server(s, ops);
    EXPECT_EQ(s.servers.error, "");

    // A window that cannot start work says so.
    arm_server_removal(s, ops, 0);
    confirm_server_removal(s, ops, ServerRemoval{});
    EXPECT_EQ(s.servers.error, "this launcher cannot change that from the window");
}

TEST(Accounts, ANewOfflineNameIsTheProgramsOrItsRefusal) {
    PageState s;
    RecordingOperations ops;
    RecordingBackEnd program;
    new_game_name(s, ops, program.back_end());
    EXPECT_EQ(s.offline_name, "Player12345");
    program.name_answer = base::fail("name: Permission denied (os error 13)");
    new_game_name(s, ops, program.back_end());
    // A refusal keeps the earlier name and puts its text in accounts_notice.
    EXPECT_EQ(s.offline_name, "Player12345");
    EXPECT_EQ(s.accounts_notice, "name: Permission denied (os error 13)");
    EXPECT_EQ(ops.redraws, 2);
}

}  // namespace
}  // namespace page_handlers
