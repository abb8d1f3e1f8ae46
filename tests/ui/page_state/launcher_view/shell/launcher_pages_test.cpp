// The pages' controls as Launcher methods: one page state, the other pages' work
// through its operations, the back end only through what the run hands it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "launcher_view/shell/launcher.hpp"
#include "page_handlers/page_handlers.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/mods/modpacks.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "recording_hooks.hpp"
#include "support/scoped.hpp"

using namespace launcher_view;
namespace ph = page_handlers;

namespace {

using Calls = std::vector<std::string>;

class Recording final : public ph::PageOperations {
public:
    void search_mods(std::uint64_t offset, bool keep) override {
        calls.push_back("search " + std::to_string(offset) + (keep ? " keep" : " clear"));
    }
    void install_project(installed::Kind, std::string id, std::optional<content::ModrinthHit> project) override {
        calls.push_back("install " + id + (project ? " shown" : " newest"));
    }
    void open_mods_page(std::optional<std::string>) override { calls.push_back("mods page"); }
    void update_all_content() override { calls.push_back("update all"); }
    void port_modpack(std::optional<std::filesystem::path>) override { calls.push_back("port"); }
    void rescan_target_instance() override { calls.push_back("rescan"); }
    void toggle_name_skin_editor(std::string name) override { calls.push_back("skin " + name); }
    void switch_page(ph::Page page) override { calls.push_back("page " + std::to_string(int(page))); }
    void focus_text_field(int field) override { calls.push_back("focus " + std::to_string(field)); }
    void close_new_instance_dialog() override { calls.push_back("close dialog"); }
    void open_url(std::string url) override { calls.push_back("open " + url); }
    void redraw() override { ++redraws; }
    Calls calls;
    int redraws = 0;
};

struct Pages {
    std::shared_ptr<Launcher> launcher = std::make_shared<Launcher>(steady_clock());
    std::shared_ptr<Recording> ops = std::make_shared<Recording>();
    Pages() { launcher->page_operations = ops; }
};

TEST(LauncherPages, EachControlChangesTheOnePageStateOrStartsItsOperation) {
    content::ModrinthHit sodium;
    sodium.id = "sodium";
    struct Case {
        const char* name;
        std::function<void(Launcher&)> click;
        Calls calls;
        std::function<bool(const ph::PageState&)> state;
    };
    const Case cases[] = {
        {"install", [&](Launcher& l) { l.install_shown_project(sodium, installed::Kind::Mod); }, {"install sodium shown"},
         nullptr},
        {"update row", [](Launcher& l) { l.update_row(installed::Kind::Mod, "lithium"); }, {"install lithium newest"},
         nullptr},
        {"import", [](Launcher& l) { l.import_modpack(); }, {"close dialog", "mods page"}, nullptr},
        {"find mods", [](Launcher& l) { l.find_mods(); }, {"page 1"}, nullptr},
        {"screenshots", [](Launcher& l) { l.see_all_screenshots(); }, {},
         [](const ph::PageState& s) { return s.home_tab == ph::SCREENSHOTS_TAB; }},
        {"add server", [](Launcher& l) { l.toggle_add_server(); }, {"focus 14"},
         [](const ph::PageState& s) { return s.servers.form_open; }},
        {"skin", [](Launcher& l) { l.edit_name_skin("Steve"); }, {"skin Steve"}, nullptr},
        {"open pack", [](Launcher& l) { l.open_pack("Skyblock"); }, {},
         [](const ph::PageState& s) { return s.selected_pack == "Skyblock"; }},
        {"port", [](Launcher& l) { l.port_selected_pack(); }, {"port"}, nullptr},
        {"partner", [](Launcher& l) { l.open_partner(); }, {"open " + ph::partner_link()}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pages p;
        c.click(*p.launcher);
        EXPECT_EQ(p.ops->calls, c.calls);
        if (c.state) {
            EXPECT_TRUE(c.state(p.launcher->page()));
        }
    }
}

// The lists come from the run's readers, once until marked stale, and the first
// pack is selected; a removal needs the run's folders and two clicks.
TEST(LauncherPages, ListsAreReadThroughTheRunsReadersAndRemovalsNeedItsFolders) {
    Pages p;
    p.launcher->remove_imported_pack("alpha");  // no back end handed over: not even armed
    EXPECT_FALSE(p.launcher->page().armed_pack.key);
    p.launcher->reload_lists();  // nor read
    EXPECT_FALSE(p.launcher->page().lists_loaded);

    support::TempDir game;
    auto back_end = std::make_shared<ph::PageBackEnd>();
    int reads = 0;
    back_end->readers.ports = [&] {
        ++reads;
        std::vector<ports::Port> listed(2);
        listed[0].name = "alpha";
        listed[0].dir = game / "ports" / "alpha";
        listed[1].name = "beta";
        return listed;
    };
    p.launcher->page_back_end = back_end;
    p.launcher->reload_lists();
    p.launcher->reload_lists();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(p.launcher->page().selected_pack, "alpha");

    p.launcher->remove_imported_pack("alpha");
    EXPECT_TRUE(p.launcher->page().armed_pack.is("alpha"));
    p.launcher->remove_imported_pack("beta");  // arming another forgets the first
    EXPECT_TRUE(p.launcher->page().armed_pack.is("beta"));
}

// The modpacks section's lists are read with the others, once a change: a pack
// removed there, or any change marked, reads all of them and the instances'
// pictures again at the next reload, and nothing while they are fresh.
TEST(LauncherPages, TheModpacksListsAreReadWithTheOthersOnceAChange) {
    Pages p;
    auto back_end = std::make_shared<ph::PageBackEnd>();
    int instance_reads = 0;
    back_end->readers.instances = [&] {
        ++instance_reads;
        return std::vector<instances::ListedInstance>(1);
    };
    p.launcher->page_back_end = back_end;
    std::vector<std::string> forgotten;
    p.launcher->page().forget_pictures = [&](std::string_view prefix) { forgotten.emplace_back(prefix); };
    Calls program;
    p.launcher->shell_hooks.call = [&](std::string_view name, const json::Value&) -> base::Result<json::Value> {
        program.emplace_back(name);
        if (name != "modpacks") return json::Value(json::Object{});
        return std::move(*json::parse(R"({"ports": [],
            "home_packs": [{"id": "cozy", "name": "Cozy", "version": "1", "mods": [], "folder": "/h/torvane-packs/cozy"}]})"));
    };
    const auto reads = [&] { return std::ranges::count(program, "modpacks"); };

    p.launcher->reload_lists();
    p.launcher->reload_lists();
    EXPECT_EQ(instance_reads, 1);
    EXPECT_EQ(reads(), 1);
    ASSERT_EQ(p.launcher->shell.packs.home_packs.size(), 1u);

    pack_removal_click(p.launcher->shell, p.launcher->shell_hooks, "torvane:cozy");
    pack_removal_click(p.launcher->shell, p.launcher->shell_hooks, "torvane:cozy");
    ASSERT_EQ(program.back(), "remove-modpack");
    p.launcher->reload_lists();
    p.launcher->reload_lists();
    EXPECT_EQ(instance_reads, 2);
    EXPECT_EQ(reads(), 2);
    EXPECT_EQ(forgotten, (Calls{"picture:", "picture:"}));

    p.launcher->shell.lists_stale = true;  // a change elsewhere: a new instance, a game that ended
    p.launcher->reload_lists();
    p.launcher->reload_lists();
    EXPECT_EQ(instance_reads, 3);
    EXPECT_EQ(reads(), 3);
}

// Play goes through the run's back end; a start that fails is the play message
// until the next start.
TEST(LauncherPages, PlayStartsThroughTheRunsBackEnd) {
    Pages p;
    p.launcher->play({});  // no back end handed over: nothing starts
    EXPECT_FALSE(p.launcher->page().play_message);
    auto back_end = std::make_shared<ph::PageBackEnd>();
    std::vector<std::optional<std::string>> asked;
    back_end->play = [&](const ph::PlayRequest& request) -> base::Result<void> {
        asked.push_back(request.instance);
        if (request.instance == "broken") return base::fail("Exited with 3");
        return {};
    };
    p.launcher->page_back_end = back_end;
    p.launcher->play({.instance = "broken"});
    EXPECT_EQ(p.launcher->page().play_message, "Exited with 3");
    p.launcher->play({});
    EXPECT_FALSE(p.launcher->page().play_message);
    EXPECT_EQ(asked, (std::vector<std::optional<std::string>>{"broken", std::nullopt}));
    EXPECT_EQ(p.ops->redraws, 2);
}

// Without the pages' own operations a click still redraws the window.
TEST(LauncherPages, WithoutOperationsAClickOnlyRedraws) {
    auto launcher = std::make_shared<Launcher>(steady_clock());
    int redraws = 0;
    launcher->on_redraw = [&] { ++redraws; };
    launcher->find_mods();
    launcher->find_mods();
    EXPECT_EQ(redraws, 2);
    ph::NativeRow row{"sodium", "sodium.jar", true, false};
    launcher->switch_native_mod(row);  // no folder shown: nothing changes, nothing redraws
    EXPECT_EQ(redraws, 2);
}

// The window's own work stands behind the controls: the command palette's
// install starts the Mods page's install job for the selected instance, and a
// page link switches the page as the top bar does.
TEST(LauncherPages, TheWindowsOwnWorkStandsBehindTheControls) {
    launcher_view_test::Started started;
    auto launcher = std::make_shared<Launcher>(steady_clock());
    launcher->shell_hooks = started.hooks();
    content::ModrinthHit sodium;
    sodium.id = "sodium";
    sodium.title = "Sodium";
    launcher->install_shown_project(sodium, installed::Kind::Mod);
    ASSERT_EQ(started.jobs, (std::vector<std::string>{"content-install"}));
    json::Writer request;
    request.value(started.requests[0]);
    EXPECT_NE(request.str().find(R"("project":"sodium")"), std::string::npos) << request.str();
    EXPECT_EQ(launcher->shell.mods.installing, "sodium");
    ASSERT_TRUE(launcher->shell.browser.current_install);
    // A second install while one runs is dropped: the Mods page's result line stays as it was.
    launcher->update_row(installed::Kind::Mod, "lithium");
    EXPECT_EQ(started.jobs.size(), 1u);
    EXPECT_FALSE(launcher->shell.browser.install_result);
    EXPECT_EQ(launcher->shell.mods.installing, "sodium");

    launcher->find_mods();
    EXPECT_EQ(launcher->shell.page, Page::Mods);
    launcher->shell.page = Page::Home;
    launcher->import_modpack();  // the Mods page on its modpacks
    EXPECT_EQ(launcher->shell.page, Page::Mods);
    EXPECT_EQ(launcher->shell.mods.content_kind, 1);
}

// The palette's registry search is for the instance the Mods page works in:
// that instance goes through the Mods page's own change-of-target step, so its
// update and registry checks start once per target, not once per query, and
// nothing is read again for a target that stayed; a Java Edition one gets no
// registry mods.
TEST(LauncherPages, ThePalettesSearchChecksTheModsTargetOnceAndSkipsJavaEdition) {
    launcher_view_test::Started started;
    auto launcher = std::make_shared<Launcher>(steady_clock());
    launcher->shell_hooks = started.hooks();
    std::vector<instances::ListedInstance> listed(3);
    listed[0].id = std::string(instances::home_id);
    listed[1].id = "java";
    listed[1].kind = instances::InstanceKind::Folder;
    listed[1].java.emplace().minecraft = "1.21.1";
    listed[2].id = "other";
    listed[2].kind = instances::InstanceKind::Folder;
    int reads = 0;
    auto back_end = std::make_shared<ph::PageBackEnd>();
    back_end->readers.instances = [&] {
        ++reads;
        return listed;
    };
    launcher->page_back_end = back_end;
    launcher->page().palette.emplace();
    const auto type = [&](const char* query) {
        started.jobs.clear();
        started.requests.clear();
        launcher->page().palette->query = query;
        launcher->palette_search_mods();
    };
    const auto checked = [&] {
        const auto checks = started.requests_of("content-update-check");
        if (checks.empty() && started.count("content-revocations") == 0) return std::string("none");
        if (checks.size() != 1 || started.count("content-revocations") != 1) return std::string("twice");
        json::Writer out;
        out.value(checks[0]);
        return out.str();
    };
    launcher->settings.instance = "java";
    type("lamp");
    EXPECT_EQ(checked(), R"({"instance":"java"})");
    EXPECT_EQ(started.count("palette-search"), 0u) << "a Java Edition target gets no registry mods";
    const auto changes = launcher->shell.home_lists.mods_changes;
    const auto read = reads;
    for (const char* query : {"lamps", "lampsh"}) {
        SCOPED_TRACE(query);
        type(query);  // the same target: neither read nor checked again
        EXPECT_EQ(checked(), "none");
        EXPECT_EQ(started.count("palette-search"), 0u);
    }
    EXPECT_EQ(reads, read) << "the instance list is not read again for the same target";
    EXPECT_EQ(launcher->shell.home_lists.mods_changes, changes) << "nor its installed content";
    EXPECT_FALSE(launcher->shell.home_lists.mods_stale);
    // Edited meanwhile (the window marks its lists stale): the next search
    // sees it as it now is, still the same target.
    listed[1].java.reset();
    launcher->shell.lists_stale = true;
    type("lampy");
    EXPECT_EQ(checked(), "none");
    EXPECT_EQ(started.count("palette-search"), 1u);

    launcher->settings.instance = "other";
    type("lamp");
    EXPECT_EQ(checked(), R"({"instance":"other"})") << "another target is checked";
    EXPECT_EQ(started.count("palette-search"), 1u);
    // None named: the game's own instance, which the jobs take when none is named.
    launcher->settings.instance.reset();
    type("lampx");
    EXPECT_EQ(checked(), "{}");
    EXPECT_EQ(started.count("palette-search"), 1u);
}

}  // namespace
