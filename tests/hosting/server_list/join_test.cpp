/*
 * Writes a multiplayer list to servers.dat, then checks how typed text becomes an address: by
 * position among the visible entries, by name, by address, or unchanged when nothing matches.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "server_list/server_list.hpp"
#include "torvane-world/nbt.hpp"

namespace {

nbt::Tag server(const char* name, const char* ip, bool hidden = false) {
    nbt::Compound entry;
    entry[nbt::java_string_from_text("name")] = nbt::Tag(nbt::java_string_from_text(name));
    entry[nbt::java_string_from_text("ip")] = nbt::Tag(nbt::java_string_from_text(ip));
    // A byte of 1 hides the entry; visible ones carry no hidden tag at all.
    if (hidden) entry[nbt::java_string_from_text("hidden")] = nbt::Tag(std::int8_t{1});
    return nbt::Tag(std::move(entry));
}

TEST(MultiplayerList, JoinsAListedServerByPositionNameOrAddress) {
    auto folder = std::filesystem::path(testing::TempDir()) / "multiplayer-list";
    std::filesystem::create_directories(folder);
    nbt::List list = {server("Lobby", "lobby.example:25565"), server("Secret", "hidden.example", true),
                      server("Home", "127.0.0.1:25570")};
    nbt::Compound root;
    root[nbt::java_string_from_text("servers")] = nbt::Tag(std::move(list));
    auto bytes = nbt::nbt_write(nbt::NamedTag{nbt::JavaString(), nbt::Tag(std::move(root))});
    ASSERT_TRUE(bytes);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the list is read.
    std::ofstream(folder / "servers.dat", std::ios::binary) << *bytes;

    // Home is third in the file but second among the visible entries, so "+2" finds it, while "3"
    // is past the end and comes back as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "lobby.example:25565"}, {" +2 ", "127.0.0.1:25570"},  // hidden entries are not counted
        {"Home", "127.0.0.1:25570"},  {"lobby.example:25565", "lobby.example:25565"},
        {"3", "3"},                   {"Secret", "Secret"},  // not shown: the text as typed
        {"play.example", "play.example"},
    };
    for (const auto& [text, address] : cases) EXPECT_EQ(server_list::java_server_address(folder, text), address) << text;
    EXPECT_EQ(server_list::find_server_in_list(server_list::load_server_list(folder), "x").error().message(),
              "No server x in the list");
    EXPECT_EQ(server_list::java_server_address(folder / "missing", "1"), "1");
    std::filesystem::remove_all(folder);
}

}  // namespace
