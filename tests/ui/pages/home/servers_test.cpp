#include <gtest/gtest.h>

#include "home/servers.hpp"

namespace home {
namespace {

// Each row's detail and tone by its address's ping: running or not asked
// shows the address alone, joinable; an answer reads its counts in green; no
// answer reads Offline and cannot be joined. Two rows of one address share it.
TEST(SavedServers, RowsReadTheirAddressPing) {
    const std::vector<SavedServer> servers{{"Home", "127.0.0.1:25570"},
                                           {"Down", "down.example"},
                                           {"Asking", "slow.example"},
                                           {"Again", "127.0.0.1:25570"},
                                           {"New", "new.example"}};
    const ServerPings pings{{"127.0.0.1:25570", {true, true, 3, 20}},
                            {"down.example", {true, false}},
                            {"slow.example", {false, false}}};
    const auto rows = server_rows(servers, pings);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (ServerRow{"server-0", "Home", "127.0.0.1:25570 \u00b7 3 of 20", true, true}));
    EXPECT_EQ(rows[1], (ServerRow{"server-1", "Down", "down.example \u00b7 Offline", false, false}));
    EXPECT_EQ(rows[2], (ServerRow{"server-2", "Asking", "slow.example", false, true}));
    EXPECT_EQ(rows[3].detail, rows[0].detail);
    EXPECT_EQ(rows[4], (ServerRow{"server-4", "New", "new.example", false, true}));
}

TEST(SavedServers, HeaderCountsTheServersOrGivesWayToTheEmptyLine) {
    EXPECT_EQ(servers_header(0, "Pack", false), std::nullopt);
    EXPECT_EQ(servers_header(0, "Pack", true), "0 servers in Pack");
    EXPECT_EQ(servers_header(1, "Pack", false), "1 server in Pack");
    EXPECT_EQ(servers_header(2, "Pack", true), "2 servers in Pack");
}

// Only addresses never asked are pinged, in list order and once each.
TEST(SavedServers, PingsOnlyAddressesNotAskedYet) {
    const std::vector<SavedServer> servers{{"A", "a"}, {"B", "b"}, {"A again", "a"}, {"C", "c"}};
    EXPECT_EQ(addresses_to_ping(servers, {}), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(addresses_to_ping(servers, {{"b", {false, false}}, {"c", {true, false}}}), (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace home
