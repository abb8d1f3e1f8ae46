#include <gtest/gtest.h>

#include <fstream>
#include <latch>
#include <thread>

#include "content/folder_lock.hpp"
#include "page_handlers/page_handlers.hpp"
#include "recording_operations.hpp"
#include "server_list/server_list.hpp"
#include "support/scoped.hpp"

namespace page_handlers {
namespace {


TEST(ModBrowserHandlers, ChipsToggleAndSearchKeepingResults) {
    PageState s;
    RecordingOperations ops;
    toggle_category(s, ops, "tech");
    toggle_category(s, ops, "magic");
    toggle_category(s, ops, "tech");  // chosen already: it leaves
    EXPECT_EQ(s.mods.filters.categories, (std::vector<std::string>{"magic"}));
    pick_environment(s, ops, 0);
    EXPECT_EQ(s.mods.filters.side, 0);
    pick_environment(s, ops, 0);  // the chosen one again: back to any
    EXPECT_EQ(s.mods.filters.side, 2);
    EXPECT_EQ(ops.calls, Calls(5, "search 0 keep"));
    EXPECT_EQ(ops.redraws, 5);

    toggle_show_everything(s, ops);
    EXPECT_TRUE(s.mods.show_everything);
    EXPECT_EQ(ops.calls.back(), "search 0 clear");
}

TEST(ModBrowserHandlers, ThePanelsClearDropsTheSortTheStripsKeepsIt) {
    const auto filtered = [] {
        PageState s;
        s.mods.filters = {{"tech"}, {"fast"}, "fabric", "1.21", 0, content::SearchSort::Downloads};
        return s;
    };
    RecordingOperations ops;
    auto panel = filtered();
    clear_filters_panel(panel, ops);
    EXPECT_EQ(panel.mods.filters, Filters{});

    auto strip = filtered();
    clear_picked_strip(strip, ops);
    Filters kept;
    kept.sort = content::SearchSort::Downloads;
    EXPECT_EQ(strip.mods.filters, kept);

    // A picked chip clears only its own filter.
    auto one = filtered();
    clear_picked_filter(one, ops, {"fabric", [](Filters& f) { f.loader.reset(); }});
    EXPECT_FALSE(one.mods.filters.loader);
    EXPECT_EQ(one.mods.filters.categories, (std::vector<std::string>{"tech"}));
    EXPECT_EQ(ops.calls, Calls(3, "search 0 keep"));

    pick_sort(one, ops, content::SearchSort::Newest);
    EXPECT_FALSE(one.mods.sort_menu_open);
    EXPECT_EQ(one.mods.filters.sort, content::SearchSort::Newest);
}

TEST(PageHandlers, OperationsOfOtherPages) {
    PageState s;
    RecordingOperations ops;
    content::ContentHit project;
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
    EXPECT_EQ(ops.calls, (Calls{"install sodium with record", "install lithium newest", "update all",
                                "close new instance", "open mods page", "page 1", "port", "skin editor Steve",
                                "focus 14"}));
    EXPECT_EQ(s.home_tab, SCREENSHOTS_TAB);
    EXPECT_EQ(ops.redraws, 9);
}

TEST(PageHandlers, EveryPartnerCardOpensTheOneLink) {
    RecordingOperations ops;
    open_partner(ops);
    open_partner(ops);
    ASSERT_EQ(ops.calls.size(), 2u);
    EXPECT_EQ(ops.calls[0], ops.calls[1]);
    EXPECT_TRUE(ops.calls[0].starts_with("open https://"));
    EXPECT_TRUE(ops.calls[0].ends_with("/ref/torvane"));
    EXPECT_EQ(ops.redraws, 0);
}

class NativeModsTest : public ::testing::Test {
protected:
    support::TempDir dir;
    support::ScopedEnv env{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    PageState s;
    RecordingOperations ops;

    void SetUp() override {
        std::filesystem::create_directories(dir / "trash");
        std::filesystem::create_directories(dir / "game" / "native");
        s.native.target = dir / "game";
        s.native.loaded = true;
        s.native.measured_rows = {30, 30};
    }
};

TEST_F(NativeModsTest, ArmingASecondModForgetsTheFirst) {
    const NativeRow a{"a", "native/a.so"}, b{"b", "native/b.so"};
    std::ofstream(dir / "game" / "native" / "a.so") << "a";
    remove_native_mod(s, ops, a);
    remove_native_mod(s, ops, b);
    remove_native_mod(s, ops, a);  // armed again, not removed
    EXPECT_TRUE(std::filesystem::exists(dir / "game" / "native" / "a.so"));
    EXPECT_TRUE(s.native.armed.is("native/a.so"));
    remove_native_mod(s, ops, a);
    EXPECT_FALSE(std::filesystem::exists(dir / "game" / "native" / "a.so"));
    EXPECT_TRUE(std::filesystem::exists(dir / "trash" / "a.so"));  // to the trash, not deleted
    ASSERT_TRUE(s.native.status);
    EXPECT_EQ(s.native.status->message, "Removed a.");
    EXPECT_EQ(s.native.status->kind, StatusKind::Info);
    EXPECT_FALSE(s.native.armed.key);
    EXPECT_FALSE(s.native.loaded);
    EXPECT_TRUE(s.native.measured_rows.empty());
}

TEST_F(NativeModsTest, ARemovalNeverLeavesTheFolder) {
    std::ofstream(dir / "outside.so") << "x";
    for (const std::string& file : {(dir / "outside.so").string(), std::string("../outside.so"),
                                   std::string("native/../../outside.so"), std::string()}) {
        const NativeRow row{"x", file};
        remove_native_mod(s, ops, row);
        remove_native_mod(s, ops, row);
        ASSERT_TRUE(s.native.status) << file;
        EXPECT_EQ(s.native.status->kind, StatusKind::Error) << file;
        EXPECT_EQ(s.native.status->message, file + " is not inside the mod folder.");
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "outside.so"));
}

TEST_F(NativeModsTest, AHeldFolderChangesNothing) {
    std::ofstream(dir / "game" / "native" / "a.so") << "a";
    std::latch held(1), done(1);
    std::thread holder([&] {
        auto lock = content::FolderLock::acquire(s.native.target);
        held.count_down();
        done.wait();
    });
    held.wait();
    const NativeRow row{"a", "native/a.so", true};
    switch_native_mod(s, ops, row);
    ASSERT_TRUE(s.native.status);
    EXPECT_EQ(s.native.status->message, "Wait for the current operation to finish.");
    EXPECT_EQ(s.native.status->kind, StatusKind::Error);
    EXPECT_TRUE(s.native.loaded);  // nothing to read again
    remove_native_mod(s, ops, row);
    remove_native_mod(s, ops, row);
    EXPECT_EQ(s.native.status->message, "Wait for the current operation to finish.");
    EXPECT_TRUE(std::filesystem::exists(dir / "game" / "native" / "a.so"));
    done.count_down();
    holder.join();
    EXPECT_EQ(ops.redraws, 3);
}

class SavedServersTest : public ::testing::Test {
protected:
    support::TempDir dir;
    PageState s;
    RecordingOperations ops;

    void write_list(std::initializer_list<std::pair<std::string, std::string>> servers) {
        server_list::Entries entries;
        for (const auto& [name, address] : servers) ASSERT_TRUE(server_list::add_server_to_list(entries, name, address));
        ASSERT_TRUE(server_list::save_server_list(entries, dir.path()));
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : server_list::read_server_entries(server_list::load_server_list(dir.path())))
            out.push_back(e.name);
        return out;
    }
    void show() {
        s.servers.folder = dir.path();
        s.servers.shown = server_list::read_server_entries(server_list::load_server_list(dir.path()));
        s.servers.loaded = true;
    }
};

TEST_F(SavedServersTest, RemovesTheArmedServer) {
    write_list({{"One", "one.example"}, {"Two", "two.example"}});
    show();
    arm_server_removal(s, ops, 0);
    arm_server_removal(s, ops, 1);  // the second armed: the first is forgotten
    confirm_server_removal(s, ops);
    EXPECT_EQ(names(), (std::vector<std::string>{"One"}));
    EXPECT_EQ(s.servers.error, "");
    EXPECT_FALSE(s.servers.armed.key);
    EXPECT_FALSE(s.servers.loaded);
}

TEST_F(SavedServersTest, AListChangedMeanwhileLosesOnlyTheArmedServer) {
    write_list({{"One", "one.example"}, {"Two", "two.example"}});
    show();
    arm_server_removal(s, ops, 1);
    // The game added a server on top before the second click.
    write_list({{"New", "new.example"}, {"One", "one.example"}, {"Two", "two.example"}});
    confirm_server_removal(s, ops);
    EXPECT_EQ(names(), (std::vector<std::string>{"New", "One"}));

    // Gone meanwhile: nothing is removed and the list is read again.
    show();
    arm_server_removal(s, ops, 0);
    write_list({{"One", "one.example"}});
    confirm_server_removal(s, ops);
    EXPECT_EQ(names(), (std::vector<std::string>{"One"}));
    EXPECT_FALSE(s.servers.loaded);
}

TEST_F(SavedServersTest, WithoutAFolderNothingChanges) {
    s.servers.shown = {{"One", "one.example", std::nullopt}};
    arm_server_removal(s, ops, 0);
    confirm_server_removal(s, ops);
    EXPECT_TRUE(s.servers.armed.key);
    keep_server(s, ops);
    EXPECT_FALSE(s.servers.armed.key);
}

TEST_F(SavedServersTest, AnUnreadableListIsNotWrittenAndShowsWhy) {
    std::ofstream(dir / "servers.dat", std::ios::binary) << "not a list";
    s.servers.folder = dir.path();
    s.servers.shown = {{"One", "one.example", std::nullopt}};
    arm_server_removal(s, ops, 0);
    confirm_server_removal(s, ops);
    EXPECT_NE(s.servers.error, "");
    std::ifstream in(dir / "servers.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a list");
    toggle_add_server(s, ops);
    EXPECT_EQ(s.servers.error, "");
}

}  // namespace
}  // namespace page_handlers
