/*
 * Checks the DNS side of turning a typed server address into the host and port to connect to. The
 * tests climb in layers: reading names out of raw messages, judging a reply, building the query,
 * sending it to servers in turn, and last the full resolve with its resolv.conf. The upper layers
 * talk to FakeDns servers on loopback ports, whose callbacks build replies from the query's bytes
 * and whose recorded questions show what was asked.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "server_address/server_address.hpp"
#include "support/fake_dns.hpp"
#include "support/scoped.hpp"

namespace server_address {
namespace {

using namespace std::chrono_literals;
using support::FakeDns;

// Takes ints so that values above 127, such as 0xC0, can be listed without a narrowing error.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

DnsServer loopback(std::uint16_t port) { return DnsServer{false, {127, 0, 0, 1}, port}; }

// The id the query carried, to answer with (or against).
std::uint16_t id_of(const std::string& query) {
    // The id is big-endian: bytes 0x12 0x34 give 0x1234. Without the unsigned casts, a byte of
    // 0x80 or more would be sign-extended where char is signed and spoil the upper bits.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(query[0]) << 8 | static_cast<unsigned char>(query[1]));
}

std::string with_id(std::string reply, std::uint16_t id) {
    reply[0] = static_cast<char>(id >> 8);
    reply[1] = static_cast<char>(id & 0xFF);
    return reply;
}

// The forward pointer aims at 14, a zero byte inside the message that would read as a valid root
// name, so its direction alone gets it refused.
TEST(DnsName, ReadsLabelsAndOnlyBackwardPointers) {
    // "beta" at 0, then a pointer to it at 6, a pointer to itself at 8, a forward pointer at 10.
    const std::string message = bytes({4, 'b', 'e', 't', 'a', 0, 0xC0, 0, 0xC0, 8, 0xC0, 14, 0, 0, 0});
    struct Case {
        std::size_t offset;
        std::optional<std::string> name;
        // Where reading goes on in the message. After a pointer that is past its two bytes, not
        // past its target: the name at 6 ends at 8. It is not compared for refused names.
        std::size_t after;
    } cases[] = {
        {0, "beta.", 6}, {6, "beta.", 8}, {5, ".", 6}, {8, std::nullopt, 0}, {10, std::nullopt, 0}, {99, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        auto read = read_dns_name(message, c.offset);
        ASSERT_EQ(read.has_value(), c.name.has_value()) << c.offset;
        if (!read) continue;
        EXPECT_EQ(read->name, *c.name) << c.offset;
        EXPECT_EQ(read->after, c.after) << c.offset;
    }
    EXPECT_FALSE(read_dns_name(bytes({3, 'a', 'b'}), 0)) << "a label past the end";
    EXPECT_FALSE(read_dns_name(bytes({64, 0}), 0)) << "reserved label type";
    EXPECT_FALSE(read_dns_name(bytes({1, 0xFF, 0}), 0)) << "a label that is not UTF-8";
}

TEST(DnsName, StepsAreBounded) {
    // 127 labels of one letter take 127 * 2 + 1 = 255 bytes, the longest name DNS allows; one more
    // makes 257. The end is added as a char, since a "\0" literal would add nothing.
    auto labels = [](int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += bytes({1, 'a'});
        return out + '\0';
    };
    EXPECT_TRUE(read_dns_name(labels(127), 0));
    EXPECT_FALSE(read_dns_name(labels(128), 0));
    // A chain of pointers, each to the one before: 2 for the first, 1 for each after it.
    std::string chain = bytes({0});
    // Pointer i sits at 1 + 2 * i. The highest target is 1 + 2 * 126 = 253, so one byte holds each
    // offset.
    for (int i = 0; i < 128; ++i) chain += bytes({0xC0, i == 0 ? 0 : 1 + 2 * (i - 1)});
    EXPECT_TRUE(read_dns_name(chain, 1 + 2 * 126)) << "127 pointers count 128";
    EXPECT_FALSE(read_dns_name(chain, 1 + 2 * 127));
}

TEST(SrvAnswer, HeaderRulesAndTheFirstRecord) {
    const std::string query = *srv_query_message(0x1234, "_minecraft._tcp.alpha");
    // SRV prefers the lower priority number, here gamma's 10, so getting beta shows that the order
    // in the reply decides.
    const std::string found = support::dns_reply(query, {{20, 0, 25570, "beta"}, {10, 0, 1, "gamma"}});
    const std::string one = support::dns_reply(query, {{0, 0, 1, "beta"}});
    struct Case {
        std::string message;
        std::uint16_t id;
        // 0 is a found record, 1 no record, 2 a truncated reply, 3 a message that can't be used.
        // In the flags, 0x8000 marks an answer, 0x0200 truncation, and the low four bits hold the
        // error code: 3 for an unknown name, 2 for a server failure.
        std::size_t outcome;  // index in Answer
    } cases[] = {
        {found, 0x1234, 0},
        {found, 0x1235, 3},                                            // another id
        {support::dns_reply(query, {}, 0x0180), 0x1234, 3},           // not an answer
        {support::dns_reply(query, {}, 0x8380), 0x1234, 2},           // truncated
        {support::dns_reply(query, {}, 0x8183), 0x1234, 1},           // name error
        {support::dns_reply(query, {}, 0x8182), 0x1234, 3},           // server failure
        {support::dns_reply(query, {}), 0x1234, 1},                   // no answers
        {one.substr(0, one.size() - 3), 0x1234, 3},                   // data cut short
        {bytes({0x12, 0x34, 0x81}), 0x1234, 3},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto answer = parse_srv_response(cases[i].id, cases[i].message);
        EXPECT_EQ(answer.index(), cases[i].outcome) << "case " << i;
    }
    auto answer = parse_srv_response(0x1234, found);
    EXPECT_EQ(std::get<Found>(answer).target, (HostPort{"beta.", 25570})) << "the first record, whatever its priority";
}

TEST(SrvQuery, MessageBytesAndRefusedNames) {
    // Trailing dots are dropped and the case is kept. The header asks one question with recursion
    // wanted; 33 and 1 are type SRV and class IN.
    EXPECT_EQ(*srv_query_message(0xABCD, "_minecraft._tcp.Alpha.."),
              bytes({0xAB, 0xCD, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}) + support::dns_name("_minecraft._tcp.Alpha") +
                  bytes({0, 33, 0, 1}));
    EXPECT_FALSE(srv_query_message(1, "a..b"));
    EXPECT_FALSE(srv_query_message(1, ".a"));
    EXPECT_FALSE(srv_query_message(1, std::string(64, 'x')));
    EXPECT_TRUE(srv_query_message(1, std::string(63, 'x')));
    std::string long_name;
    // Each label is legal by itself, but 4 * 64 bytes and the closing zero make 257.
    for (int i = 0; i < 4; ++i) long_name += std::string(63, 'x') + ".";
    EXPECT_FALSE(srv_query_message(1, long_name)) << "more than 255 bytes encoded";
}

TEST(SrvQuery, AsksServersInTurnOverUdpThenTcp) {
    // Truncated over UDP, answered over TCP.
    FakeDns truncating([](const support::DnsQuestion& q) -> std::optional<std::string> {
        if (!q.tcp) return support::dns_reply(q.message, {}, 0x8380);
        return support::dns_reply(q.message, {{0, 0, 25570, "beta"}});
    });
    auto found = query_srv_record("_minecraft._tcp.alpha", {loopback(truncating.port())}, 2s);
    EXPECT_EQ(found, (HostPort{"beta.", 25570}));
    auto asked = truncating.questions();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[0].tcp);
    EXPECT_TRUE(asked[1].tcp);
    EXPECT_EQ(asked[0].message, asked[1].message);

    FakeDns good([](const support::DnsQuestion& q) { return support::dns_reply(q.message, {{0, 0, 1, "good"}}); });
    FakeDns failing([](const support::DnsQuestion& q) { return support::dns_reply(q.message, {}, 0x8182); });
    FakeDns wrong_id([](const support::DnsQuestion& q) {
        return with_id(support::dns_reply(q.message, {{0, 0, 2, "wrong"}}), static_cast<std::uint16_t>(id_of(q.message) + 1));
    });
    FakeDns name_error([](const support::DnsQuestion& q) { return support::dns_reply(q.message, {}, 0x8183); });
    FakeDns silent([](const support::DnsQuestion&) { return std::nullopt; });

    EXPECT_EQ(query_srv_record("_minecraft._tcp.a", {loopback(failing.port()), loopback(wrong_id.port()),
                                                     loopback(good.port())},
                               2s),
              (HostPort{"good.", 1}));
    // The silent server costs its full time-out before the next one is asked, hence 200ms here
    // rather than 2s.
    EXPECT_EQ(query_srv_record("_minecraft._tcp.a", {loopback(silent.port()), loopback(good.port())}, 200ms),
              (HostPort{"good.", 1}))
        << "a server that never answers is given up after the time-out";
    const std::size_t good_before = good.questions().size();
    EXPECT_FALSE(query_srv_record("_minecraft._tcp.a", {loopback(name_error.port()), loopback(good.port())}, 2s));
    EXPECT_EQ(good.questions().size(), good_before) << "a name error ends the search";
}

TEST(ServerAddress, LooksUpOnlyNamesOnTheDefaultPort) {
    support::TempDir dir;
    std::string target = "beta";
    FakeDns dns([&](const support::DnsQuestion& q) -> std::optional<std::string> {
        // Other names get a name error. The last test is for the host "...", whose dots all drop
        // away: the bare service name with its closing zero must then start at 12, right after the
        // DNS header.
        if (q.message.find(support::dns_name("_minecraft._tcp.alpha")) == std::string::npos &&
            q.message.find(support::dns_name("_minecraft._tcp.LOCALHOST")) == std::string::npos &&
            q.message.find(support::dns_name("_minecraft._tcp")) != 12)
            return support::dns_reply(q.message, {}, 0x8183);
        return support::dns_reply(q.message, {{0, 0, 25570, target}});
    });
    std::ofstream(dir / "resolv.conf") << "# local\nnameserver fe80::1%eth0\nnameserver fec0::1\n"
                                          "nameserver 127.0.0.1\nnameserver 127.0.0.1\n";
    const LookupSettings settings{dir / "resolv.conf", 2s, dns.port()};
    // The fe80 and fec0 lines are left out and the repeated server is kept once; the port is the
    // one passed in.
    ASSERT_EQ(system_dns_servers(settings.resolv_conf, dns.port()), (std::vector<DnsServer>{loopback(dns.port())}));

    // Results with "beta." came through a lookup. Another port than 25565 and IP literals keep the
    // typed text, and so does "a..b", for which no query can be built.
    struct Case {
        std::string host;
        std::uint16_t port;
        HostPort result;
    } cases[] = {
        {"alpha", 25565, {"beta.", 25570}},
        {"alpha.", 25565, {"beta.", 25570}},
        {"LOCALHOST", 25565, {"beta.", 25570}},
        {"...", 25565, {"beta.", 25570}},
        {"alpha", 25566, {"alpha", 25566}},
        {"localhost", 25565, {"localhost", 25565}},
        {"127.0.0.1", 25565, {"127.0.0.1", 25565}},
        {"::1", 25565, {"::1", 25565}},
        {"other.", 25565, {"other.", 25565}},
        {"a..b", 25565, {"a..b", 25565}},
    };
    for (const auto& c : cases) EXPECT_EQ(resolve_server_address(c.host, c.port, settings), c.result) << c.host;

    // Only link-local servers: nothing to ask, the address comes back unchanged.
    std::ofstream(dir / "local.conf") << "nameserver fe80::1\nnameserver fec0::2\n";
    EXPECT_TRUE(system_dns_servers(dir / "local.conf").empty());
    const std::size_t asked = dns.questions().size();
    EXPECT_EQ(resolve_server_address("alpha", 25565, {dir / "local.conf", 2s, dns.port()}), (HostPort{"alpha", 25565}));
    EXPECT_EQ(resolve_server_address("alpha", 25565, {dir / "missing.conf", 2s, dns.port()}), (HostPort{"alpha", 25565}));
    EXPECT_EQ(dns.questions().size(), asked);
}

}  // namespace
}  // namespace server_address
