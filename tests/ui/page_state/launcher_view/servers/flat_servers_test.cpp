// The flat Servers page: rows by state, the problem notice and its Dismiss,
// the open server's page only while its entry is listed, and paths as the
// player reads them.
#include <gtest/gtest.h>

#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/servers/servers_state.hpp"
#include "launcher_view/shell/shell_state.hpp"

namespace {

using launcher_view::HostedServer;

TEST(FlatServers, PathsUnderTheHomeFolderAreShortened) {
    struct Case {
        const char* path;
        const char* home;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/ann/servers/one", "/home/ann", "~/servers/one"},
        {"/home/ann", "/home/ann", "~/"},
        {"/home/ann/x", "/home/ann/", "~/x"},
        {"/home/anna/x", "/home/ann", "/home/anna/x"},
        {"/srv/one", "/home/ann", "/srv/one"},
        {"/home/ann/x", "", "/home/ann/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(launcher_view::display_path(c.path, c.home), c.shown) << c.path;
}

TEST(FlatServers, RowsSayEachServersStateOrItsFolder) {
    launcher_view::Shell shell;
    const std::vector<HostedServer> servers = {{"One", "/home/ann/srv/one"}, {"Two", "/srv/two"}};
    auto& two = shell.servers.statuses["/srv/two"];
    two.phase = "running";
    two.players = {{"a"}, {"b"}};
    two.max_players = 8;
    const auto page = launcher_view::flat_servers_page(shell, servers, "/home/ann");
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0].id, "server-open-One");
    EXPECT_EQ(page.rows[1].id, "server-open-Two");
    EXPECT_EQ(page.rows[0].detail, "Stopped \u00B7 ~/srv/one");
    EXPECT_EQ(page.rows[1].detail, "Running \u00B7 2 of 8 players");
    EXPECT_FALSE(page.empty_text);
    EXPECT_FALSE(page.open);

    const auto none = launcher_view::flat_servers_page(shell, {}, "/home/ann");
    EXPECT_EQ(none.empty_text, "No server yet. Create one: it takes a few seconds, and with the defaults (tick the "
                               "EULA, press Create) you get a friends-only survival world.");
}

// Two servers of one name (a second "My server" is made in a folder of its
// own) share their Open button's id; each row still names its own folder,
// which its Open opens.
TEST(FlatServers, ServersOfOneNameShareTheirOpenIdAndKeepTheirFolders) {
    launcher_view::Shell shell;
    const std::vector<HostedServer> servers = {{"My server", "/srv/my-server"}, {"My server", "/srv/my-server-2"}};
    shell.servers.statuses["/srv/my-server-2"].phase = "running";
    const auto page = launcher_view::flat_servers_page(shell, servers, "/home/ann");
    ASSERT_EQ(page.rows.size(), 2u);
    for (const auto& row : page.rows) EXPECT_EQ(row.id, "server-open-My server");
    EXPECT_EQ(page.rows[0].folder, "/srv/my-server");
    EXPECT_EQ(page.rows[1].folder, "/srv/my-server-2");
    EXPECT_EQ(page.rows[0].detail, "Stopped \u00B7 /srv/my-server");
    EXPECT_EQ(page.rows[1].detail, "Running \u00B7 0 of 0 players");
}

TEST(FlatServers, AnOpenServerShowsItsPageOnlyWhileListed) {
    launcher_view::Shell shell;
    const std::vector<HostedServer> servers = {{"One", "/srv/one"}};
    launcher_view::open_listed_server(shell, servers[0]);
    EXPECT_EQ(shell.shown_server, "/srv/one");
    const auto open = launcher_view::flat_servers_page(shell, servers, "/home/ann");
    ASSERT_TRUE(open.open);
    EXPECT_EQ(open.open->name, "One");
    EXPECT_EQ(open.open->status, "Stopped");
    EXPECT_FALSE(open.open->running);
    // Its entry gone (removed by another window), the list shows again.
    EXPECT_FALSE(launcher_view::flat_servers_page(shell, {{"Other", "/srv/other"}}, "/home/ann").open);
}

// The first showing of the Servers page in a run opens the only server
// listed, in either look; with two it shows the list. In the flat look a
// server taken off the list closes.
TEST(FlatServers, TheFirstShowingOpensTheOnlyServerAndAnUnlistedOneCloses) {
    const std::vector<HostedServer> one = {{"One", "/srv/one"}};
    const std::vector<HostedServer> two = {{"One", "/srv/one"}, {"Two", "/srv/two"}};
    struct Case {
        const char* name;
        const std::vector<HostedServer>* listed;
        bool glass;
        bool opened;
    };
    const Case cases[] = {
        {"one, flat", &one, false, true},
        {"one, glass", &one, true, true},
        {"two, flat", &two, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher_view::Shell shell;
        shell.page = launcher_view::Page::Home;
        EXPECT_FALSE(launcher_view::settle_servers_page(shell, *c.listed, c.glass)) << "only on the Servers page";
        shell.page = launcher_view::Page::Servers;
        EXPECT_EQ(launcher_view::settle_servers_page(shell, *c.listed, c.glass), c.opened);
        EXPECT_EQ(shell.servers.open.has_value(), c.opened);
    }
    // Gone back to the list, the next showing leaves it there.
    launcher_view::Shell shell;
    shell.page = launcher_view::Page::Servers;
    ASSERT_TRUE(launcher_view::settle_servers_page(shell, one, false));
    launcher_view::close_server(shell);
    EXPECT_FALSE(launcher_view::settle_servers_page(shell, one, false));
    EXPECT_FALSE(shell.servers.open);
    // Taken off the list by another program: closed in the flat look, kept in the glass one.
    launcher_view::open_listed_server(shell, two[1]);
    EXPECT_FALSE(launcher_view::settle_servers_page(shell, two, false));
    EXPECT_TRUE(launcher_view::settle_servers_page(shell, one, true) || shell.servers.open);
    EXPECT_FALSE(launcher_view::settle_servers_page(shell, one, false));
    EXPECT_FALSE(shell.servers.open);
    EXPECT_FALSE(shell.shown_server);
}

TEST(FlatServers, TheProblemNoticeOffersItsFixThenGoesOnDismiss) {
    struct Case {
        shell_messages::ServerProblem kind;
        std::uint16_t port;
        std::optional<std::string> fix;
    };
    using enum shell_messages::ServerProblem;
    const Case cases[] = {
        {PortInUse, 25566, "Use port 25566"}, {PortInUse, 0, std::nullopt}, {EulaNeeded, 25566, "I agree to the EULA"}};
    for (const auto& c : cases) {
        launcher_view::Shell shell;
        shell.servers.page_error = "The port is in use.";
        shell.servers.problem = launcher_view::ServersState::Problem{c.kind, c.port};
        const auto page = launcher_view::flat_servers_page(shell, {}, "");
        ASSERT_TRUE(page.problem);
        EXPECT_EQ(page.problem->message, "The port is in use.");
        EXPECT_EQ(page.problem->fix, c.fix);
        launcher_view::dismiss_server_problem(shell);
        EXPECT_FALSE(launcher_view::flat_servers_page(shell, {}, "").problem);
    }
    // A failure with no fix offered (a panel that gave no link) is a notice with only Dismiss.
    launcher_view::Shell shell;
    shell.servers.page_error = "the panel gave no link";
    const auto page = launcher_view::flat_servers_page(shell, {}, "");
    ASSERT_TRUE(page.problem);
    EXPECT_FALSE(page.problem->fix);
}

// The partner's banner: gone once hidden, its pill from 180 s on; hiding saves.
TEST(FlatServers, ThePartnerBannerAndItsHidePill) {
    settings::Settings settings;
    struct Case {
        std::uint64_t seen;
        bool hidden;
        std::optional<bool> pill;  // none: no banner
    };
    const Case cases[] = {{0, false, false}, {170, false, false}, {180, false, true}, {185, false, true}, {180, true, {}}};
    for (const auto& c : cases) {
        settings.partner_seen_secs = c.seen;
        settings.partner_hidden = c.hidden;
        const auto banner = launcher_view::partner_banner(settings);
        ASSERT_EQ(banner.has_value(), c.pill.has_value()) << c.seen;
        if (banner) {
            EXPECT_EQ(banner->hide, *c.pill) << c.seen;
        }
    }

    launcher_view::Shell shell;
    launcher_view::ShellHooks hooks;
    std::vector<settings::Settings> saved;
    hooks.save_settings = [&](const settings::Settings& s) -> base::Result<void> {
        saved.push_back(s);
        return base::fail("the disk is full");
    };
    settings.partner_hidden = false;
    launcher_view::hide_partner(shell, settings, hooks);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].partner_hidden);
    EXPECT_EQ(shell.settings_save_error, "the disk is full") << "a failed save shows in the banner";
    EXPECT_FALSE(launcher_view::partner_banner(settings)) << "hidden for this run whatever the save did";
}

}  // namespace
