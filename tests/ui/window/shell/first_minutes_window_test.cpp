// What a new player meets in the window's first minutes, as the real window
// runs headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/fake_http.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> window_environment(const support::TempDir& home) {
    auto env = window_test::data_roots(home.path().string());
    env.insert({{"TORVANE_LAUNCHER_MOTION", "off"},
                {"PATH", "/usr/bin:/bin"},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS},
                {"LAUNCHER", support::launcher_path()}});
    return env;
}

struct Run {
    json::Value facts;
    std::string err;
};

// One headless run with pointer steps: the facts of its last frame and what it logged.
Run headless_run(const support::TempDir& home, const std::string& steps, const std::map<std::string, std::string>& extra = {}) {
    auto env = window_environment(home);
    window_test::make_headless(env, home / "grab", steps);
    for (const auto& [name, value] : extra) env[name] = value;
    fs::remove_all(home / "grab");
    auto ran = window_test::run_program(support::launcher_path(), {}, env);
    auto facts = window_test::checked_facts(
        ran, home / "grab", {.pointer = false, .absent = {"no item for step", "waited in vain"}});
    return {std::move(facts), std::move(ran.err)};
}

// Any element of that id shown: both looks name some elements alike.
bool shown(const json::Value& facts, std::string_view id) {
    const auto* elements = facts.find("elements");
    if (!elements || !elements->as_array()) return false;
    for (const auto& e : *elements->as_array())
        if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) return true;
    return false;
}

// The shown element's text first: both looks name some elements alike.
std::string text_of(const json::Value& facts, std::string_view id) {
    const auto* elements = facts.find("elements");
    if (!elements || !elements->as_array()) return {};
    for (const bool visible_only : {true, false})
        for (const auto& e : *elements->as_array())
            if (e.find("id")->as_string()->view() == id && (!visible_only || *e.find("visible")->as_bool()))
                if (const auto* text = e.find("text"); text && text->as_string()) return std::string(text->as_string()->view());
    return {};
}

void write_settings(const support::TempDir& home, std::string_view settings) {
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << settings;
}

struct Look {
    const char* name;
    const char* settings;
    bool glass;
};
constexpr Look looks[] = {{"glass", R"({"appearance": "dark"})", true},
                          {"flat", R"({"appearance": "dark", "theme": "nord"})", false}};

// A new server's friends: nobody without a Microsoft account or a name of
// the game's own (the stand-in "Player" is a stranger's account name, and the
// first friend becomes an operator); the game's own name once it has one.
// Checked where it counts: what the server program is told to let in.
TEST(FirstMinutesWindow, ANewServerLetsInOnlyThePlayersOwnName) {
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        for (const char* own : {"", "Alex"}) {
            SCOPED_TRACE(own);
            support::TempDir home;
            write_settings(home, look.settings);
            if (*own) {
                fs::create_directories(home / "game");
                std::ofstream(home / "game" / "torvane-player.txt") << "name: " << own << "\n";
            }
            support::Scripted program{home / "script"};
            program.install_as(home / "launcher" / "server-runtime" / "current" / "torvane-server");
            program.answer(R"({"*": {"stdout": "", "exit": 0}})");
            const auto resources = home / "launcher" / "server-runtime" / "game-files" / "torvane-client" / "26.3";
            fs::create_directories(resources);
            std::ofstream(resources / "torvane-resources.json") << "{}";
            const auto made = headless_run(
                home,
                std::string("wait-for server-create; click server-create; wait-for create-go; reveal create-eula; "
                            "click create-eula; click create-go; wait-for ") +
                    (look.glass ? "server-card-name" : "server-notice ready"),
                {{"TORVANE_LAUNCHER_PAGE", "servers"}, {"SCRIPTED_PROGRAM", program.variable()}});
            EXPECT_FALSE(shown(made.facts, "create-dialog")) << "the server was made";
            EXPECT_FALSE(text_of(made.facts, look.glass ? "server-card-name" : "server-notice").empty()) << "its page shows";
            bool stand_in = false, own_name = false;
            for (const auto& args : program.args()) {
                stand_in = stand_in || std::ranges::find(args, "Player") != args.end();
                own_name = own_name || (*own && std::ranges::find(args, own) != args.end());
            }
            EXPECT_FALSE(stand_in) << "the stand-in name is let in nowhere";
            EXPECT_EQ(own_name, *own != '\0');
        }
    }
}

// With no server yet the glass page offers "Create a server", 44 px high
// with 24 px at its sides; the partner panel's "Hide" shows from its 180th
// second on, 28 px high with 10 px at its sides.
TEST(FirstMinutesWindow, TheEmptyServersPageAndThePartnersHideKeepTheirSizes) {
    for (const int seen : {179, 180}) {
        SCOPED_TRACE(seen);
        support::TempDir home;
        write_settings(home, fmt::format(R"({{"appearance": "dark", "partner_seen_secs": {}}})", seen));
        const auto run = headless_run(home, "wait-for server-create-empty; wait 200", {{"TORVANE_LAUNCHER_PAGE", "servers"}});
        const window_test::GrabFacts facts{run.facts};
        ASSERT_TRUE(facts.shown("server-create-empty"));
        EXPECT_EQ(facts.number("server-create-empty", "height"), 44);
        EXPECT_NEAR(facts.number("server-create-empty-label", "x") - facts.number("server-create-empty", "x"), 24, 1);
        EXPECT_EQ(facts.shown("partner-servers-hide"), seen >= 180);
        if (seen < 180) continue;
        EXPECT_EQ(facts.number("partner-servers-hide", "height"), 28);
        EXPECT_NEAR(facts.number("partner-servers-hide-label", "x") - facts.number("partner-servers-hide", "x"), 10, 1);
    }
}

// The server's address copied from its page goes through the kit's toast
// ("Copied {address}", shown by the glass look) in both looks, and the flat
// copy button says "Copied" a while.
TEST(FirstMinutesWindow, TheServersAddressCopySaysSoInAToast) {
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        support::TempDir home;
        write_settings(home, look.settings);
        fs::create_directories(home / "srv" / "one");
        std::ofstream(home / "srv" / "one" / "server.toml") << "[server]\n";
        std::ofstream(home / "launcher" / "servers.json")
            << R"([{"name": "One", "dir": ")" << (home / "srv" / "one").string() << R"("}])";
        const fs::path clipboard = home / "clipboard.txt";
        const auto copied = headless_run(home,
                                         std::string("wait-for address-copy; reveal address-copy; click address-copy; ") +
                                             (look.glass ? "wait-for toast-text Copied" : "wait-for address-copy-label Copied"),
                                         {{"TORVANE_LAUNCHER_PAGE", "servers"}, {"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}});
        const auto address = support::read_file(clipboard);
        ASSERT_FALSE(address.empty());
        EXPECT_EQ(text_of(copied.facts, "toast-text"), "Copied " + address);
        if (!look.glass) {
            EXPECT_EQ(text_of(copied.facts, "address-copy-label"), "Copied");
        }
    }
}

// A failure the game files would mend brings "Prepare the game files"
// beside Cancel and Create; in a 1,180 px window no button covers the EULA
// box or its "Read it".
TEST(FirstMinutesWindow, TheCreateDialogsFixCoversNoneOfTheEula) {
    support::TempDir home;
    write_settings(home, R"({"appearance": "dark", "selected": "v2026.1.1"})");
    // An installed build with a server program whose game data is not prepared.
    const auto build = home / "launcher" / "versions" / "v2026.1.1";
    support::Scripted program{home / "script"};
    program.install_as(build / "torvane-server");
    std::ofstream(build / ".installed");
    const auto made = headless_run(home,
                                   "resize 1180 760; wait-for server-create; click server-create; wait-for create-go; "
                                   "reveal create-eula; click create-eula; click create-go; wait-for create-fix",
                                   {{"TORVANE_LAUNCHER_PAGE", "servers"}, {"SCRIPTED_PROGRAM", program.variable()}});
    const window_test::GrabFacts facts{made.facts};
    ASSERT_TRUE(facts.shown("create-fix"));
    for (const char* eula : {"create-eula", "create-eula-read"})
        for (const char* button : {"create-fix", "create-cancel", "create-go"}) {
            const bool apart = facts.number(eula, "x") + facts.number(eula, "width") <= facts.number(button, "x") ||
                               facts.number(button, "x") + facts.number(button, "width") <= facts.number(eula, "x") ||
                               facts.number(eula, "y") + facts.number(eula, "height") <= facts.number(button, "y") ||
                               facts.number(button, "y") + facts.number(button, "height") <= facts.number(eula, "y");
            EXPECT_TRUE(apart) << button << " covers " << eula;
        }
}

// The flat create dialog's "Read it" dims to 80 % under the pointer, in the
// dark and the light flat look.
TEST(FirstMinutesWindow, TheFlatCreateDialogsReadItDimsUnderThePointer) {
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        support::TempDir home;
        write_settings(home, fmt::format(R"({{"appearance": "{}", "theme": "nord", "selected": "v2026.1.1"}})", appearance));
        const auto build = home / "launcher" / "versions" / "v2026.1.1";
        support::Scripted program{home / "script"};
        program.install_as(build / "torvane-server");
        std::ofstream(build / ".installed");
        const std::string open = "resize 1180 760; wait-for server-create; click server-create; wait-for create-go; "
                                 "reveal create-eula-read; ";
        const std::map<std::string, std::string> extra{{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                       {"SCRIPTED_PROGRAM", program.variable()}};
        const window_test::GrabFacts rest{headless_run(home, open + "wait 200", extra).facts};
        ASSERT_TRUE(rest.shown("create-eula-read-text"));
        EXPECT_EQ(rest.opacity("create-eula-read-text"), 1);
        const window_test::GrabFacts hovered{headless_run(home, open + "hover create-eula-read; wait 200", extra).facts};
        EXPECT_NEAR(hovered.opacity("create-eula-read-text"), 0.8, 0.001);
    }
}

// The launcher's command line on the same roots, for the fixtures.
void run_cli(const support::TempDir& home, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& extra = {}) {
    auto env = window_environment(home);
    for (const auto& [name, value] : extra) env[name] = value;
    env["ASAN_OPTIONS"] = "detect_leaks=0";
    const auto ran = window_test::run_program(support::launcher_path(), args, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
}

// A Java Edition instance and a port beside the game's own instance, no
// Torvane build installed: the first start's fixture.
void java_and_port(const support::TempDir& home) {
    support::FakeMojang mojang;
    run_cli(home, {"instance", "create", "Vanilla", "--minecraft", mojang.world().version},
            {{"TORVANE_ENDPOINT_OVERRIDES", mojang.overrides_file(home.path()).string()}});
    fs::create_directories(home / "game" / "ports" / "atlas");
    std::ofstream(home / "game" / "ports" / "atlas" / "pack.json")
        << R"({"name": "Atlas", "format": "mrpack", "minecraft": "1.21.4", "loader": "fabric",
               "loader_version": "0.16.9", "files": [], "overrides": {}})";
}

// A row picked in the side list shows that instance on Home at once, a Java
// Edition one with its own page and Play (the no-version page is a Torvane
// instance's); a port opens the Mods page's modpacks on itself and leaves the
// selection, and the Mods page installs into the instance still highlighted.
TEST(FirstMinutesWindow, APickedRowIsTheInstanceEveryPageShows) {
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        support::TempDir home;
        write_settings(home, look.settings);
        java_and_port(home);

        const auto first = headless_run(home, "wait-for no-version; wait 200");
        EXPECT_TRUE(shown(first.facts, "no-version")) << "the game's own instance has no build yet";
        if (look.glass) {
            // The glass content area starts 14 px below the top bar, the page's 28 px padding within it.
            const window_test::GrabFacts page{first.facts};
            EXPECT_EQ(page.number("no-version", "y") - page.number("nav-strip", "y") - page.number("nav-strip", "height"), 42);
        }

        const auto vanilla = headless_run(home, "wait-for side-instance-vanilla; click side-instance-vanilla; wait 300");
        EXPECT_EQ(text_of(vanilla.facts, "shown-page"), "Home");
        EXPECT_EQ(text_of(vanilla.facts, "hero-title"), "Vanilla");
        EXPECT_FALSE(shown(vanilla.facts, "no-version"));
        EXPECT_TRUE(shown(vanilla.facts, "play"));

        const auto port = headless_run(home, "wait-for side-instance-port:atlas; click side-instance-port:atlas; "
                                             "wait-for pack-detail-title Atlas; wait 200");
        EXPECT_EQ(text_of(port.facts, "shown-page"), "Mods");
        EXPECT_EQ(text_of(port.facts, "pack-detail-title"), "Atlas");
        auto saved = json::parse(support::read_file(home / "launcher" / "settings.json"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->find("instance")->as_string()->view(), "vanilla") << "the port is not selected";
        const auto mods = headless_run(home, "wait-for nav-Mods; click nav-Mods; wait-for mods-target; wait 200");
        EXPECT_NE(text_of(mods.facts, "mods-target").find("Vanilla"), std::string::npos) << text_of(mods.facts, "mods-target");
    }
}

// Modrinth and the registry as fakes: Modrinth answers an empty page, the
// registry nothing at all; `env` points the window at both.
struct Sources {
    support::FakeHttp modrinth, registry;
    std::map<std::string, std::string> env;
    explicit Sources(const support::TempDir& home) {
        modrinth.route("GET", "/v2/search",
                       support::Reply{.body = R"({"hits": [], "offset": 0, "limit": 20, "total_hits": 0})"});
        modrinth.route("GET", "/v2/tag/category",
                       support::Reply{.body = R"([{"icon": "", "name": "optimization", "project_type": "mod",
                                                   "header": "categories"}])"});
        modrinth.route("GET", "/v2/tag/loader",
                       support::Reply{.body = R"([{"icon": "", "name": "fabric", "supported_project_types": ["mod"]}])"});
        modrinth.route("GET", "/v2/tag/game_version",
                       support::Reply{.body = R"([{"version": "1.21.4", "version_type": "release",
                                                   "date": "2024-12-03T10:12:57Z", "major": false}])"});
        env["TORVANE_ENDPOINT_OVERRIDES"] =
            support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}}).string();
        env["TORVANE_MOD_INDEX"] = registry.url("/index.json");
    }
};

// A Java Edition instance's Mods page searches Modrinth, never the registry,
// and its filters are Modrinth's; a start page that opens a kind starts on
// that kind's source.
TEST(FirstMinutesWindow, TheModsPageSearchesTheKindsSource) {
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        support::TempDir home;
        write_settings(home, look.settings);
        java_and_port(home);
        run_cli(home, {"instance", "select", "Vanilla"});
        Sources sources(home);
        auto env = sources.env;
        env["TORVANE_LAUNCHER_PAGE"] = "mods";
        const auto java = headless_run(
            home, "wait-for mods-target; reveal mods-filters; click mods-filters; wait-for mods-cat-optimization", env);
        EXPECT_GE(sources.modrinth.count("/v2/search"), 1u);
        EXPECT_EQ(sources.registry.count("/index.json"), 0u);
        EXPECT_EQ(java.err.find("registry answered"), std::string::npos);
        EXPECT_TRUE(shown(java.facts, "mods-cat-optimization"));
        EXPECT_TRUE(shown(java.facts, "mods-loader-fabric")) << "Modrinth's panel has its loaders";

        run_cli(home, {"instance", "select", "torvane"});
        Sources packs(home);
        env = packs.env;
        env["TORVANE_LAUNCHER_PAGE"] = "resourcepacks";
        headless_run(home, "wait-for mods-target; wait 800", env);
        ASSERT_GE(packs.modrinth.count("/v2/search"), 1u) << "resource packs start on Modrinth";
        bool resource_packs = false;
        for (const auto& asked : packs.modrinth.requests())
            resource_packs = resource_packs || asked.query.find("resourcepack") != std::string::npos;
        EXPECT_TRUE(resource_packs);
    }
}

// The colour of an element, to tell the flat look's picked kind tab.
std::string colour_of(const json::Value& facts, std::string_view id) {
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == id) return std::string(e.find("colour")->as_string()->view());
    return {};
}

// The start pages that name the instance dialog open it, set to what they
// name: the glass card says so in its title, the flat box in its heading and
// its picked kind tab.
TEST(FirstMinutesWindow, TheDialogStartPagesOpenWhatTheyName) {
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        support::TempDir home;
        write_settings(home, look.settings);
        run_cli(home, {"instance", "create", "Survival"});
        run_cli(home, {"instance", "select", "Survival"});
        struct Case {
            const char* page;
            const char* title;
            const char* kind;  // the flat look's picked tab; none while editing
        };
        const Case cases[] = {{"new-instance-torvane", "A new Torvane instance", "new-kind-torvane"},
                              {"new-instance-vanilla", "A new vanilla instance", "new-kind-vanilla"},
                              {"new-instance", "A new modded instance", "new-kind-modded"},
                              {"edit-instance", "Edit Survival", nullptr}};
        const auto opened = [&](const char* page) {
            const char* shown_id = look.glass ? "instance-title" : "instance-heading";
            return headless_run(home, std::string("wait-for ") + shown_id + "; wait 200", {{"TORVANE_LAUNCHER_PAGE", page}});
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.page);
            const auto run = opened(c.page);
            EXPECT_TRUE(shown(run.facts, "instance-dialog"));
            if (look.glass) {
                EXPECT_EQ(text_of(run.facts, "instance-title"), c.title);
                continue;
            }
            EXPECT_EQ(text_of(run.facts, "instance-heading"), c.kind ? "New instance" : "Edit instance");
            if (!c.kind) continue;
            for (const char* tab : {"new-kind-torvane", "new-kind-vanilla", "new-kind-modded"}) {
                if (std::string_view(tab) == c.kind) continue;
                EXPECT_NE(colour_of(run.facts, tab), colour_of(run.facts, c.kind)) << tab << " is not the one picked";
            }
        }
        write_settings(home, std::string(look.settings).replace(1, 0, R"("instance": "gone", )"));
        const auto empty = opened("edit-instance");
        EXPECT_EQ(text_of(empty.facts, look.glass ? "instance-title" : "instance-heading"),
                  look.glass ? "A new Torvane instance" : "New instance")
            << "no instance has that name";
    }
}

// The start-up checks are sent: without a keychain, the Microsoft card says
// a saved account's sign-in ends with this run.
TEST(FirstMinutesWindow, TheStartUpChecksAnswer) {
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        support::TempDir home;
        write_settings(home, look.settings);
        std::ofstream(home / "launcher" / "accounts.json")
            << R"({"accounts": [{"uuid": "0123456789abcdef0123456789abcdef", "name": "Alex"}]})";
        const auto run = headless_run(home, "wait-for account-card-keychain keychain; wait 300",
                                      {{"TORVANE_LAUNCHER_PAGE", "settings"}, {"TORVANE_NO_KEYCHAIN", "1"}});
        EXPECT_TRUE(text_of(run.facts, "account-card-keychain")
                        .starts_with("No keychain available: you are signed in until the launcher closes, then you "
                                     "will have to sign in again."))
            << text_of(run.facts, "account-card-keychain");
    }
}

}  // namespace
