// The content browser's answers as the pump applies them, and the starts of
// its jobs, over recording hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "launcher_view/shell/shell_state.hpp"

namespace {

namespace lv = launcher_view;
namespace sm = shell_messages;

std::vector<content::ModrinthHit> rows(std::size_t n, std::string_view prefix) {
    std::vector<content::ModrinthHit> hits(n);
    for (std::size_t i = 0; i < n; ++i) hits[i].id = fmt::format("{}{}", prefix, i);
    return hits;
}

// The jobs the shell started, by name and request.
struct Started {
    std::vector<std::pair<std::string, std::string>> jobs;
    std::vector<std::string> toasts;
    lv::ShellHooks hooks() {
        lv::ShellHooks h;
        h.start_job = [this](std::string_view name, const json::Value& request) -> base::Result<void> {
            json::Writer w;
            w.value(request);
            jobs.emplace_back(name, w.str());
            return {};
        };
        h.show_toast = [this](std::string text) { toasts.push_back(std::move(text)); };
        return h;
    }
};

bool apply(lv::Shell& shell, const lv::ShellHooks& hooks, sm::BrowserMessage message) {
    return lv::apply_browser_message(shell, hooks, std::move(message));
}

TEST(BrowserAnswers, SearchPagesAreKeptByGenerationAndOffset) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    content::ModSearch search;
    lv::search_content(shell, hooks, search, content::SourceId::Torvane, std::nullopt);
    ASSERT_EQ(started.jobs.size(), 1u);
    EXPECT_EQ(started.jobs[0].first, "content-search");
    EXPECT_TRUE(started.jobs[0].second.starts_with(R"({"generation":1,"search":{"query":"")")) << started.jobs[0].second;
    EXPECT_TRUE(shell.browser.searching);

    // A full page offers another; the next page keeps the first 20 rows.
    EXPECT_TRUE(apply(shell, hooks, sm::SearchResults{1, 0, rows(20, "a"), std::nullopt}));
    EXPECT_TRUE(shell.browser.has_more);
    EXPECT_FALSE(shell.browser.searching);
    search.offset = 20;
    lv::search_content(shell, hooks, search, content::SourceId::Torvane, std::nullopt);
    // The answer of the search this one replaced changes nothing.
    EXPECT_FALSE(apply(shell, hooks, sm::SearchResults{1, 0, rows(3, "old"), std::nullopt}));
    EXPECT_EQ(shell.browser.results.size(), 20u);
    EXPECT_TRUE(apply(shell, hooks, sm::SearchResults{2, 20, rows(19, "b"), std::nullopt}));
    ASSERT_EQ(shell.browser.results.size(), 39u);
    EXPECT_EQ(shell.browser.results[19].id, "a19");
    EXPECT_EQ(shell.browser.results[20].id, "b0");
    EXPECT_FALSE(shell.browser.has_more);
    EXPECT_EQ(shell.browser.new_rows.size(), 19u);

    // Offset 20 again replaces the second page; a failure there keeps the first.
    lv::search_content(shell, hooks, search, content::SourceId::Torvane, std::nullopt);
    EXPECT_TRUE(apply(shell, hooks, sm::SearchResults{3, 20, {}, "The registry could not be reached."}));
    EXPECT_EQ(shell.browser.results.size(), 39u);
    EXPECT_EQ(shell.browser.results_error, "The registry could not be reached.");
    search.offset = 0;
    lv::search_content(shell, hooks, search, content::SourceId::CurseForge, std::nullopt);
    EXPECT_TRUE(apply(shell, hooks, sm::SearchResults{4, 0, {}, "CurseForge isn't set up."}));
    EXPECT_TRUE(shell.browser.results.empty());
    EXPECT_FALSE(shell.browser.has_more);
    EXPECT_TRUE(shell.browser.searched);
}

TEST(BrowserAnswers, AnInstallShowsItsStepsThenItsSentence) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    // Steps of no install of this window are dropped.
    EXPECT_FALSE(apply(shell, hooks, sm::InstallProgress{"Downloading", 0.5F}));
    const settings::Settings settings;
    // Its waiting update goes at once, the others stay; the first step asks its source.
    shell.browser.updates[{content::SourceId::Modrinth, "tools"}] = "2.0";
    shell.browser.updates[{content::SourceId::Torvane, "tools"}] = "3.0";
    ASSERT_TRUE(lv::install_content(shell, settings, hooks,
                                    {.project = "tools", .title = "Tools", .source = content::SourceId::Modrinth}));
    EXPECT_FALSE(shell.browser.updates.contains({content::SourceId::Modrinth, "tools"}));
    EXPECT_TRUE(shell.browser.updates.contains({content::SourceId::Torvane, "tools"}));
    ASSERT_TRUE(shell.browser.current_install);
    EXPECT_EQ(shell.browser.current_install->text, "Asking Modrinth…");
    EXPECT_FALSE(lv::install_content(shell, settings, hooks, {.project = "other", .title = "Other"}).value());
    EXPECT_EQ(started.jobs.size(), 1u);
    EXPECT_TRUE(apply(shell, hooks, sm::InstallProgress{"Downloading", 0.5F}));
    ASSERT_TRUE(shell.browser.current_install);
    EXPECT_EQ(shell.browser.current_install->fraction, 0.5F);

    struct Case {
        bool failed;
        bool modpack;
        std::size_t toasts;
    };
    for (const auto c : {Case{false, false, 1}, Case{true, true, 1}}) {
        shell.browser.installed_stale = shell.lists_stale = false;
        shell.browser.current_install = lv::BrowserState::Install{};
        const auto changes = shell.home_lists.mods_changes;
        const auto ended = shell.browser.installs_ended;
        EXPECT_TRUE(apply(shell, hooks, sm::InstallDone{c.failed, "Sentence.", c.modpack}));
        // Whatever its end, the lists of the installed items read them again now,
        // and an open world's data packs are listed again.
        EXPECT_EQ(shell.home_lists.mods_changes, changes + 1);
        EXPECT_TRUE(shell.home_lists.mods_stale);
        EXPECT_TRUE(shell.home_lists.mods_invalid) << "the rows shown are stale until read again";
        EXPECT_EQ(shell.browser.installs_ended, ended + 1);
        EXPECT_FALSE(shell.browser.current_install);
        ASSERT_TRUE(shell.browser.install_result);
        EXPECT_EQ(shell.browser.install_result->failed, c.failed);
        EXPECT_EQ(shell.browser.install_result->text, "Sentence.");
        EXPECT_TRUE(shell.browser.installed_stale);
        EXPECT_EQ(shell.lists_stale, c.modpack);
        EXPECT_EQ(started.toasts.size(), c.toasts);  // a failure is no toast
    }
    // Icons that arrive are drawn on the rows read again; those rows stay good meanwhile.
    shell.home_lists.mods_stale = shell.home_lists.mods_invalid = false;
    EXPECT_TRUE(apply(shell, hooks, sm::ProjectIcons{{"tools"}}));
    EXPECT_TRUE(shell.home_lists.mods_stale);
    EXPECT_FALSE(shell.home_lists.mods_invalid);
}

// The mod pages' line of a running install names an update of everything
// as such, its share as a whole percentage held within 0 to 100; Update all
// is offered only while updates wait and nothing installs.
TEST(BrowserAnswers, TheInstallLineAndUpdateAllFollowTheRunningInstall) {
    lv::Shell shell;
    EXPECT_FALSE(lv::install_progress_line(shell));
    EXPECT_FALSE(lv::update_all_label(shell.browser));
    shell.browser.updates[{content::SourceId::Torvane, "gems"}] = "2.0";
    shell.browser.updates[{content::SourceId::Modrinth, "ore"}] = "1.1";
    EXPECT_EQ(lv::update_all_label(shell.browser), "Update all (2)");
    struct Case {
        std::string installing;
        float fraction;
        std::string label, step;
    };
    for (const auto& c : {Case{"ore", 0.416F, "Installing", "Downloading ore  42%"},
                          Case{"all", 1.2F, "Updating", "Downloading ore  100%"},
                          Case{"ore", std::nanf(""), "Installing", "Downloading ore  0%"}}) {
        shell.mods.installing = c.installing;
        shell.browser.current_install = lv::BrowserState::Install{"Downloading ore", c.fraction};
        const auto line = lv::install_progress_line(shell);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->label, c.label);
        EXPECT_EQ(line->step, c.step);
        EXPECT_FALSE(lv::update_all_label(shell.browser)) << "no Update all while one runs";
    }
}

TEST(BrowserAnswers, ChecksReplaceWhatTheyFound) {
    const lv::ShellHooks hooks;
    lv::Shell shell;
    apply(shell, hooks, sm::UpdatesFound{{{content::SourceId::Torvane, "a", "2.0"}}});
    EXPECT_EQ(shell.browser.updates.size(), 1u);
    apply(shell, hooks, sm::UpdatesFound{});
    EXPECT_TRUE(shell.browser.updates.empty());

    apply(shell, hooks, sm::RevokedTurnedOff{{"A was taken down.", "B was taken down."}});
    ASSERT_TRUE(shell.browser.install_result);
    EXPECT_EQ(shell.browser.install_result->text, "A was taken down.\nB was taken down.");
    EXPECT_TRUE(shell.browser.installed_stale);
    EXPECT_EQ(shell.home_lists.mods_changes, 1u);

    // Automatic updates without lines only add to the changed instances.
    shell.browser.install_result.reset();
    shell.browser.installed_stale = false;
    EXPECT_TRUE(apply(shell, hooks, sm::AutoUpdated{{"Survival"}, {}}));
    EXPECT_FALSE(shell.browser.install_result);
    EXPECT_FALSE(shell.browser.installed_stale);
    EXPECT_EQ(shell.home_lists.mods_changes, 1u);
    EXPECT_EQ(shell.browser.installs_ended, 0u);
    apply(shell, hooks, sm::AutoUpdated{{"Creative"}, {"Updated automatically: A 2.", "B wasn't updated: gone"}});
    EXPECT_EQ(shell.browser.auto_replaced, (std::vector<std::string>{"Survival", "Creative"}));
    ASSERT_TRUE(shell.browser.install_result);
    EXPECT_EQ(shell.browser.install_result->text, "Updated automatically: A 2.\nB wasn't updated: gone");
    EXPECT_TRUE(shell.browser.installed_stale);

    apply(shell, hooks, sm::TrustNotes{{{"a", {}}, {"b", {"Made by B"}}}});
    EXPECT_EQ(shell.browser.trust_notes.size(), 2u);
    EXPECT_TRUE(shell.browser.trust_notes.at("a").empty());

    // What the instance holds is merged page by page; a project it no
    // longer holds leaves, one the answer does not name stays; a project of
    // the same id from another source is another project.
    apply(shell, hooks, sm::RegistryInstalled{{{"a", sm::HeldVersion{"a1", "1.0"}}, {"b", sm::HeldVersion{"b1", "1.0"}}}});
    apply(shell, hooks, sm::RegistryInstalled{{{"a", sm::HeldVersion{"a2", "2.0"}}, {"c", std::nullopt}}});
    apply(shell, hooks, sm::RegistryInstalled{{{"b", std::nullopt}}});
    ASSERT_EQ(shell.browser.installed_state.size(), 1u);
    EXPECT_EQ(shell.browser.installed_state.at({content::SourceId::Torvane, "a"}).number, "2.0");
    apply(shell, hooks, sm::RegistryInstalled{{{"a", sm::HeldVersion{"m1", "0.1"}, content::SourceId::Modrinth}}});
    EXPECT_TRUE(shell.browser.holds(content::SourceId::Modrinth, "a"));
    EXPECT_EQ(shell.browser.installed_state.at({content::SourceId::Torvane, "a"}).number, "2.0");
    apply(shell, hooks, sm::RegistryInstalled{{{"a", std::nullopt, content::SourceId::Modrinth}}});
    EXPECT_FALSE(shell.browser.holds(content::SourceId::Modrinth, "a"));
    EXPECT_TRUE(shell.browser.holds(content::SourceId::Torvane, "a"));
}

TEST(BrowserAnswers, ThePaletteKeepsOnlyItsLatestAnswerWhileOpen) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::palette_search(shell, hooks, 2, "lamp");
    ASSERT_EQ(started.jobs.size(), 1u);
    EXPECT_EQ(started.jobs[0].second, R"({"generation":2,"query":"lamp"})");
    EXPECT_FALSE(apply(shell, hooks, sm::PaletteResults{2, rows(1, "x")}));  // closed
    shell.overlays.command_palette_open = true;
    EXPECT_FALSE(apply(shell, hooks, sm::PaletteResults{1, rows(1, "old")}));
    EXPECT_TRUE(apply(shell, hooks, sm::PaletteResults{2, rows(2, "lamp")}));
    ASSERT_TRUE(shell.browser.palette_results);
    EXPECT_EQ(shell.browser.palette_results->size(), 2u);
}

TEST(BrowserAnswers, ThePumpDrainsTheBrowserChannelAndRedrawsOnlyForWhatCounts) {
    const lv::ShellHooks none;
    lv::Shell shell;
    auto [sender, receiver] = sm::make_channel<sm::BrowserMessage>();
    shell.browser_receiver = std::move(receiver);
    settings::Settings settings;
    sender.send(sm::SearchResults{9, 0, rows(1, "x"), std::nullopt});  // no such search
    EXPECT_FALSE(lv::pump(shell, settings, none));
    sender.send(sm::RevokedTurnedOff{{"A was taken down."}});
    EXPECT_TRUE(lv::pump(shell, settings, none));
}

TEST(BrowserAnswers, ProjectAnswersCountOnlyForTheOpenProjectAfterTheDrain) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    settings::Settings settings;
    auto [sender, receiver] = sm::make_channel<sm::BrowserMessage>();
    shell.browser_receiver = std::move(receiver);
    using content::SourceId;
    using installed::Kind;
    const auto versions = [](std::string project, std::vector<std::string> numbers) {
        sm::ProjectVersions answer{SourceId::Torvane, Kind::Mod, std::move(project), {}, std::nullopt};
        for (auto& number : numbers) {
            content::ModrinthVersion version;
            version.version_number = std::move(number);
            answer.versions.push_back(std::move(version));
        }
        return answer;
    };

    const auto project = [](std::string id) {
        content::ModrinthHit hit;
        hit.source = SourceId::Torvane;
        hit.kind = Kind::Mod;
        hit.title = "Title " + id;
        hit.id = std::move(id);
        return hit;
    };
    lv::open_project(shell, hooks, project("a"));
    lv::open_project(shell, hooks, project("b"));
    ASSERT_EQ(started.jobs.size(), 2u);
    EXPECT_EQ(started.jobs[1].first, "content-project");
    // The job has the project as its row has it: the source is asked only for what the row lacks.
    const auto asked = json::from_value<sm::ContentProject>(json::parse(started.jobs[1].second).value());
    ASSERT_TRUE(asked) << asked.error().text();
    EXPECT_EQ(asked->project, "b");
    ASSERT_TRUE(asked->hit);
    EXPECT_EQ(asked->hit->title, "Title b");
    // A's answers come after B opened; B's text and versions, and a source's filters.
    ASSERT_TRUE(sender.send(versions("a", {"9.9"})));
    content::ModrinthDetails details;
    details.body = "B";
    ASSERT_TRUE(sender.send(sm::ProjectText{SourceId::Torvane, Kind::Mod, "b", details, {}}));
    ASSERT_TRUE(sender.send(versions("b", {"2.0", "1.0"})));
    ASSERT_TRUE(sender.send(sm::SourceFacets{SourceId::CurseForge, Kind::Mod, std::nullopt, "CurseForge isn't set up."}));
    EXPECT_TRUE(lv::pump(shell, settings, hooks));
    auto& b = shell.browser;
    ASSERT_TRUE(b.project_text);
    EXPECT_EQ(b.project_text->body, "B");
    ASSERT_TRUE(b.project_versions);
    ASSERT_EQ(b.project_versions->size(), 2u);
    EXPECT_EQ(b.project_versions->front().version_number, "2.0");
    EXPECT_EQ(b.facets.at({SourceId::CurseForge, Kind::Mod}).error, "CurseForge isn't set up.");
    EXPECT_TRUE(b.project_answers.empty());

    // A frame holding the rows keeps them whole when new ones come.
    const auto held = b.project_versions;
    ASSERT_TRUE(sender.send(sm::ProjectVersions{SourceId::Torvane, Kind::Mod, "b", {}, "The registry can't be reached."}));
    EXPECT_TRUE(lv::pump(shell, settings, hooks));
    EXPECT_EQ(held->size(), 2u);
    EXPECT_FALSE(b.project_versions);
    EXPECT_EQ(b.project_versions_error, "The registry can't be reached.");

    // The versions the game can port count for the open project only, and
    // go with its page.
    ASSERT_TRUE(sender.send(sm::VersionPort{SourceId::Torvane, Kind::Mod, "a", "9.9"}));
    EXPECT_FALSE(lv::pump(shell, settings, hooks));
    ASSERT_TRUE(sender.send(sm::VersionPort{SourceId::Torvane, Kind::Mod, "b", "1.0"}));
    EXPECT_TRUE(lv::pump(shell, settings, hooks));
    EXPECT_EQ(b.version_ports, (std::set<std::string>{"1.0"}));
    lv::open_project(shell, hooks, project("b"));
    EXPECT_TRUE(b.version_ports.empty());

    // Closed: its answers change nothing and ask for no redraw.
    lv::close_project(shell);
    ASSERT_TRUE(sender.send(versions("b", {"3.0"})));
    EXPECT_FALSE(lv::pump(shell, settings, hooks));
    EXPECT_FALSE(b.project_versions);
}

// A picture the cache holds shows at once: under a week old nothing is
// fetched, older it is fetched again while the old copy shows (and stays
// when the fetch fails); one the cache lacks is fetched.
TEST(BrowserAnswers, ACachedPictureShowsAtOnceAndOnlyAStaleOneIsFetched) {
    Started started;
    auto hooks = started.hooks();
    hooks.call = [](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
        EXPECT_EQ(name, "cached-picture");
        const auto url = request.find("url")->as_string()->view();
        if (url.ends_with("fresh.png"))
            return *json::parse(R"({"file": {"path": "/c/fresh.png", "version": "1"}, "stale": false})");
        if (url.ends_with("old.png")) return *json::parse(R"({"file": {"path": "/c/old.png", "version": "1"}, "stale": true})");
        return *json::parse(R"({"file": null, "stale": false})");
    };
    lv::Shell shell;
    settings::Settings settings;
    auto [sender, receiver] = sm::make_channel<sm::BrowserMessage>();
    shell.browser_receiver = std::move(receiver);
    auto& b = shell.browser;
    const std::string cdn = "https://cdn.modrinth.com/data/";
    for (const char* name : {"fresh.png", "old.png", "new.png"}) lv::request_project_picture(shell, hooks, cdn + name, 64);
    ASSERT_EQ(started.jobs.size(), 2u);
    EXPECT_EQ(started.jobs[0].second, R"({"url":"https://cdn.modrinth.com/data/old.png","size":64})");
    EXPECT_EQ(started.jobs[1].second, R"({"url":"https://cdn.modrinth.com/data/new.png","size":64})");
    using File = sm::PictureFile;
    EXPECT_EQ(b.pictures.at({cdn + "fresh.png", 64}).file, (File{"/c/fresh.png", "1"}));
    EXPECT_EQ(b.pictures.at({cdn + "old.png", 64}).file, (File{"/c/old.png", "1"}));
    EXPECT_FALSE(b.pictures.contains({cdn + "new.png", 64}));
    lv::request_project_picture(shell, hooks, cdn + "fresh.png", 64);
    EXPECT_EQ(started.jobs.size(), 2u) << "asked once";

    ASSERT_TRUE(sender.send(sm::ProjectPicture{cdn + "old.png", 64, std::nullopt, "503"}));
    lv::pump(shell, settings, hooks);
    EXPECT_EQ(b.pictures.at({cdn + "old.png", 64}).file, (File{"/c/old.png", "1"})) << "a failed fetch leaves the old picture";

    // The fresh copy is written over the stale one: the same file now holds
    // another picture, which its version says.
    ASSERT_TRUE(sender.send(sm::ProjectPicture{cdn + "old.png", 64, File{"/c/old.png", "2"}, std::nullopt}));
    ASSERT_TRUE(sender.send(sm::ProjectPicture{cdn + "new.png", 64, File{"/c/new.png", "1"}, std::nullopt}));
    EXPECT_TRUE(lv::pump(shell, settings, hooks));
    EXPECT_EQ(b.pictures.at({cdn + "old.png", 64}).file, (File{"/c/old.png", "2"}));
    EXPECT_EQ(b.pictures.at({cdn + "new.png", 64}).file, (File{"/c/new.png", "1"}));
}

// A picture is asked for once per address and size; its answers land
// whichever page is open, and a failed fetch never replaces a picture held.
TEST(BrowserAnswers, PicturesAreAskedOnceAndAFailureNeverReplacesAPicture) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    settings::Settings settings;
    auto [sender, receiver] = sm::make_channel<sm::BrowserMessage>();
    shell.browser_receiver = std::move(receiver);
    auto& b = shell.browser;
    const std::string url = "https://cdn.modrinth.com/data/a/icon.png";
    lv::request_project_picture(shell, hooks, url, 64);
    lv::request_project_picture(shell, hooks, url, 64);
    lv::request_project_picture(shell, hooks, url, 96);
    ASSERT_EQ(started.jobs.size(), 2u);
    EXPECT_EQ(started.jobs[0].first, "content-picture");
    EXPECT_EQ(started.jobs[0].second, R"({"url":"https://cdn.modrinth.com/data/a/icon.png","size":64})");

    using Answer = std::pair<std::optional<sm::PictureFile>, std::optional<std::string>>;  // file, error
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::optional<sm::PictureFile> kept;
    };
    const sm::PictureFile a{"a.png", "1"}, b_png{"b.png", "1"};
    const Case cases[] = {
        {"a picture after a failure", {{std::nullopt, "404"}, {a, std::nullopt}}, a},
        {"a failure after a picture", {{a, std::nullopt}, {std::nullopt, "404"}}, a},
        {"a failure after a failure", {{std::nullopt, "404"}, {std::nullopt, "500"}}, std::nullopt},
        {"a picture after a picture", {{a, std::nullopt}, {b_png, std::nullopt}}, b_png},
    };
    std::uint32_t size = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++size;
        for (const auto& [file, error] : c.answers) {
            ASSERT_TRUE(sender.send(sm::ProjectPicture{url, size, file, error}));
            lv::pump(shell, settings, hooks);
        }
        const auto held = b.pictures.find({url, size});
        EXPECT_EQ(held == b.pictures.end() ? std::nullopt : held->second.file, c.kept);
    }
}

// The new rows a port check settles are checked once each: the mods of
// Modrinth that port or work, never a registry mod, one made for a game the
// game cannot port, another kind, or any row of a Java Edition target.
TEST(BrowserAnswers, NewJavaModRowsAreCheckedForAPortOnceAndNeverForAJavaTarget) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    settings::Settings settings;
    auto [sender, receiver] = sm::make_channel<sm::BrowserMessage>();
    shell.browser_receiver = std::move(receiver);
    auto& b = shell.browser;
    using content::SourceId;
    struct Row {
        const char* id;
        SourceId source = SourceId::Modrinth;
        const char* loader = "fabric";
        const char* game = "1.21.4";
        installed::Kind kind = installed::Kind::Mod;
    };
    const auto answer = [&](std::uint64_t offset, std::vector<Row> rows, bool java) {
        std::vector<content::ModrinthHit> hits;
        for (const auto& row : rows) {
            content::ModrinthHit hit;
            hit.id = row.id;
            hit.source = row.source;
            hit.kind = row.kind;
            hit.categories = {row.loader};
            hit.versions = {row.game};
            hits.push_back(std::move(hit));
        }
        ASSERT_TRUE(sender.send(sm::SearchResults{b.search_generation, offset, std::move(hits), std::nullopt, java}));
        lv::pump(shell, settings, hooks);
    };
    const auto port_jobs = [&] {
        std::vector<std::string> requests;
        for (const auto& [job, request] : started.jobs)
            if (job == "content-port-checks") requests.push_back(request);
        return requests;
    };

    content::ModSearch search;
    search.game_version = "1.21.4";
    lv::search_content(shell, hooks, search, SourceId::Modrinth, "inst");
    answer(0,
           {{"a"}, {"b", SourceId::Modrinth, "torvane", "26.3"}, {"c", SourceId::Modrinth, "fabric", "1.16.5"},
            {"r", SourceId::Torvane}, {"p", SourceId::Modrinth, "minecraft", "1.21.4", installed::Kind::ResourcePack}},
           false);
    ASSERT_EQ(port_jobs().size(), 1u);
    EXPECT_EQ(port_jobs()[0], R"({"projects":[{"source":"modrinth","project":"a"},{"source":"modrinth","project":"b"}],)"
                              R"("everything":true,"instance":"inst"})")
        << "a filter on another game version looks beyond the game's own";
    EXPECT_TRUE(b.port_checks.at({SourceId::Modrinth, "a"}).pending);
    EXPECT_FALSE(b.port_checks.contains({SourceId::Torvane, "r"})) << "the registry's mods are never checked";

    // A row already pending or answered is not asked again.
    ASSERT_TRUE(sender.send(sm::PortVerdict{SourceId::Modrinth, "a", "2.1.0", std::nullopt}));
    answer(3, {{"a"}, {"d"}}, false);
    ASSERT_EQ(port_jobs().size(), 2u);
    EXPECT_NE(port_jobs()[1].find(R"([{"source":"modrinth","project":"d"}])"), std::string::npos) << port_jobs()[1];
    EXPECT_EQ(b.port_checks.at({SourceId::Modrinth, "a"}).version, "2.1.0");
    EXPECT_FALSE(b.port_checks.at({SourceId::Modrinth, "a"}).pending);

    // A job's fault leaves its projects pending rather than answered by nothing.
    ASSERT_TRUE(sender.send(sm::PortVerdict{SourceId::Modrinth, "", std::nullopt, "a fault"}));
    lv::pump(shell, settings, hooks);
    EXPECT_TRUE(b.port_checks.at({SourceId::Modrinth, "d"}).pending);
    // A check that could not be made is told from one that found no port.
    ASSERT_TRUE(sender.send(sm::PortVerdict{SourceId::Modrinth, "d", std::nullopt, "Offline.", true}));
    lv::pump(shell, settings, hooks);
    EXPECT_TRUE(b.port_checks.at({SourceId::Modrinth, "d"}).failed);
    EXPECT_FALSE(b.port_checks.at({SourceId::Modrinth, "d"}).pending);
    answer(0, {{"d"}}, false);
    EXPECT_EQ(port_jobs().size(), 2u) << "a failed check is not asked again";

    lv::search_content(shell, hooks, content::ModSearch{}, SourceId::Modrinth, "java");
    answer(0, {{"e"}}, true);
    EXPECT_EQ(port_jobs().size(), 2u) << "a Java Edition target plays its mods as they are";
    lv::search_content(shell, hooks, content::ModSearch{}, SourceId::Modrinth, std::nullopt);
    answer(0, {{"f"}}, false);
    ASSERT_EQ(port_jobs().size(), 3u);
    EXPECT_NE(port_jobs()[2].find(R"("everything":false)"), std::string::npos) << port_jobs()[2];
}

// A port check's answer crosses from the job as JSON: a version that ports
// in part arrives as partly, with what carries over and what does not.
TEST(BrowserAnswers, APortVerdictCrossesAsJsonWithWhatPortsAndWhatDoesNot) {
    sm::PortVerdict sent{content::SourceId::Modrinth, "gems", "1.0", "Its recipes stay behind."};
    sent.partly = true;
    sent.ports = {"2 item models"};
    sent.skipped = {"1 recipe of type gems:infuse"};
    const auto back = sm::decode_browser(sm::encode(sent));
    ASSERT_TRUE(back) << back.error().message();
    const auto& got = std::get<sm::PortVerdict>(*back);
    EXPECT_EQ(got.project, "gems");
    EXPECT_EQ(got.version, "1.0");
    EXPECT_EQ(got.error, "Its recipes stay behind.");
    EXPECT_FALSE(got.failed);
    EXPECT_TRUE(got.partly);
    EXPECT_EQ(got.ports, sent.ports);
    EXPECT_EQ(got.skipped, sent.skipped);
}

TEST(BrowserAnswers, TheStartProjectOpensOnceItsRowHasComeByIdOrSlug) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    settings::Settings settings;
    auto [sender, receiver] = sm::make_channel<sm::BrowserMessage>();
    shell.browser_receiver = std::move(receiver);
    auto& b = shell.browser;
    b.start_project = "sodium";
    const auto project_jobs = [&] {
        return std::ranges::count_if(started.jobs, [](const auto& job) { return job.first == "content-project"; });
    };
    lv::search_content(shell, hooks, content::ModSearch{}, content::SourceId::Modrinth, std::nullopt);
    auto hits = rows(3, "other");
    ASSERT_TRUE(sender.send(sm::SearchResults{b.search_generation, 0, hits, std::nullopt}));
    lv::pump(shell, settings, hooks);
    EXPECT_EQ(project_jobs(), 0) << "not among the results yet";

    hits[2].slug = "sodium";
    hits[2].id = "AANobbMI";
    ASSERT_TRUE(sender.send(sm::SearchResults{b.search_generation, 0, hits, std::nullopt}));
    lv::pump(shell, settings, hooks);
    ASSERT_EQ(project_jobs(), 1);
    EXPECT_EQ(b.project->id, "AANobbMI");
    // The page shows it, as a click on its row would.
    const auto page = lv::flat_mods_page(shell, shell.mods, lv::ModsTarget{});
    ASSERT_TRUE(page.project);
    EXPECT_EQ(shell.mods.project_hit->id, "AANobbMI");

    // Once a process: closing the page and more answers open nothing.
    lv::close_project(shell);
    ASSERT_TRUE(sender.send(sm::SearchResults{b.search_generation, 0, hits, std::nullopt}));
    lv::pump(shell, settings, hooks);
    EXPECT_EQ(project_jobs(), 1);
}

}  // namespace
