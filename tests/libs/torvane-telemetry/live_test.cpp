/*
 * Exercises the live player figures from both sources: the counts in a JSON body, and the status
 * exchange with a game server. The exchange is tested in stages, first address parsing, then the
 * request bytes, the framing of the answer and the players inside it, with byte strings in place
 * of a connection. The final test runs the whole path over loopback sockets against a scripted
 * server on its own thread. The varint and packet helpers build the answers for both the
 * byte-string tests and that server.
 */
#include "torvane-telemetry/live.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>

namespace {

using telemetry::ServerPlayers;
using telemetry::ServerTarget;

TEST(LiveCount, TakesOnlyWellFormedCounts) {
    struct Case {
        const char* body;
        std::optional<std::uint64_t> playing;
    };
    // A missing count reads as 0, but one that is present must be a plain whole number: 1e2 is
    // refused although it equals 100. A repeated key is refused among the fields yet accepted
    // inside versions, whose keys are free names. The array form takes four values at most.
    const Case cases[] = {
        {"{}", 0},
        {R"( {"playing":3,"other":[1,2],"versions":{"v1":2,"v1":3}} )", 3},
        {R"([7, 1, {}, {"linux": 5}])", 7},
        {R"({"playing":3,"playing":4})", std::nullopt},
        {R"({"playing":-1})", std::nullopt},
        {R"({"playing":2.5})", std::nullopt},
        {R"({"playing":1e2})", std::nullopt},
        {R"({"playing":1} x)", std::nullopt},
        {R"({"lan":"2"})", std::nullopt},
        {R"({"versions":[1]})", std::nullopt},
        {R"([1,2,{},{},5])", std::nullopt},
        {"\"3\"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto playing = telemetry::live_count_playing(c.body);
        // Every failure is folded into nullopt, so the rows compare only whether there is a count
        // and which.
        EXPECT_EQ(playing ? std::optional(*playing) : std::nullopt, c.playing) << c.body;
    }
}

TEST(ServerAddress, ParsesHostsPortsAndBrackets) {
    struct Case {
        const char* text;
        std::optional<ServerTarget> target;
    };
    // Without a port, 25565 is used. Text with several colons and no brackets is taken whole as an
    // IPv6 host, so the final 1 of 2001:db8::1 is not read as a port. A port may carry a plus sign
    // or leading zeros but must fit in 16 bits, and an empty host is let through when a port
    // follows.
    const Case cases[] = {
        {"play.example.net", ServerTarget{"play.example.net", 25565}},
        {"  play.example.net:25566 ", ServerTarget{"play.example.net", 25566}},
        {"host:+25566", ServerTarget{"host", 25566}},
        {"host:0065535", ServerTarget{"host", 65535}},
        {"[::1]", ServerTarget{"::1", 25565}},
        {"[::1]:25566", ServerTarget{"::1", 25566}},
        {"::1", ServerTarget{"::1", 25565}},
        {"2001:db8::1", ServerTarget{"2001:db8::1", 25565}},
        {":25565", ServerTarget{"", 25565}},
        {"host:", std::nullopt},
        {"host:-1", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:2x", std::nullopt},
        {"host:+", std::nullopt},
        {"[::1]x", std::nullopt},
        {"[::1", std::nullopt},
        {" \t", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(telemetry::parse_server_address(c.text), c.target) << c.text;
}

TEST(StatusExchange, OpensWithTheHandshakeAndStatusRequest) {
    // The first length, 0x10, covers 16 bytes: id 1, protocol 2, host length 1, host 9, port 2 and
    // next state 1. The port is big-endian, c being 0x63, so 0x63DD is 25565. The last two bytes
    // are the status request, a packet holding only its id. The length 19 is passed because the
    // string would otherwise end at its first zero byte.
    EXPECT_EQ(telemetry::status_request_bytes("localhost", 25565),
              std::string("\x10\x00\x89\x06\x09localhostc\xDD\x01\x01\x00", 19));
    const auto long_host = telemetry::status_request_bytes(std::string(200, 'h'), 25565);
    // After the packet's own two-byte length, its id and the protocol: the host's two-byte length.
    EXPECT_EQ(long_host.substr(5, 2), "\xC8\x01");
}

// Seven bits go out at a time, lowest first, with the top bit set while more follow: 300 gives
// 0xAC 0x02. The loop tests at its end so that 0 still yields one byte.
std::string varint(std::uint32_t value) {
    std::string out;
    do {
        auto byte = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
        if (value) byte |= 0x80;
        out.push_back(static_cast<char>(byte));
    } while (value);
    return out;
}

// The extra bytes count in the packet's length but not in the text's, which makes the two
// disagree.
std::string packet(std::string_view json, int extra = 0) {
    std::string body = varint(0) + varint(static_cast<std::uint32_t>(json.size())) + std::string(json);
    body.append(static_cast<std::size_t>(extra), ' ');
    return varint(static_cast<std::uint32_t>(body.size())) + body;
}

// Reads from a byte string as a connection would, failing at its end.
telemetry::ReadExactly from(std::string bytes) {
    // The lambda owns the bytes and its position, so consecutive calls go on where the last one
    // stopped. The position never passes the end, which keeps the unsigned subtraction from
    // wrapping.
    return [bytes = std::move(bytes), at = std::size_t{0}](std::size_t count) mutable -> base::Result<std::string> {
        if (bytes.size() - at < count) return base::fail("the connection closed early");
        auto out = bytes.substr(at, count);
        at += count;
        return out;
    };
}

TEST(StatusExchange, ReadsOneAnswerWithinItsLimits) {
    const std::string answer = R"({"players":{"online":5}})";
    EXPECT_EQ(*telemetry::read_status_answer(from(packet(answer))), answer);

    const std::string full(262'144 - 4, 'x');  // id and a three-byte text length fill the rest
    const std::string exact = varint(262'144) + varint(0) + varint(static_cast<std::uint32_t>(full.size())) + full;
    // The text is a run of x, not JSON: this stage checks framing and UTF-8 and leaves the meaning
    // to players_from_status.
    EXPECT_TRUE(telemetry::read_status_answer(from(exact)));

    struct Case {
        std::string bytes;
        const char* error;
    };
    // The first three rows hold nothing after the length, so their errors show that it is judged
    // before any of the body is read. Five bytes ending in 0x0F set all 32 bits, which is -1 as a
    // signed number; ending in 0x8F they promise a sixth byte.
    const Case bad[] = {
        {varint(0), "a status answer of 0 bytes"},
        {varint(262'145), "a status answer of 262145 bytes"},
        {std::string("\xFF\xFF\xFF\xFF\x0F", 5), "a status answer of -1 bytes"},
        {std::string("\xFF\xFF\xFF\xFF\x8F", 5), "a varint longer than 5 bytes"},
        {packet(answer, 1), "a status answer of the wrong length"},
        {varint(3) + varint(1) + varint(0) + "x", "not a status answer"},
        {varint(3) + varint(0) + varint(1) + "\xFF", "the status answer is not valid UTF-8"},
        {varint(10) + "short", "the connection closed early"},
    };
    for (const auto& c : bad) {
        const auto read = telemetry::read_status_answer(from(c.bytes));
        ASSERT_FALSE(read) << c.error;
        EXPECT_EQ(read.error().message(), c.error);
    }
}

TEST(StatusExchange, TakesThePlayersFromTheAnswer) {
    struct Case {
        const char* json;
        std::optional<ServerPlayers> players;
    };
    // The online count is required, while a missing or malformed maximum merely becomes 0.
    const Case cases[] = {
        {R"({"version":{"name":"1.21"},"players":{"max":20,"online":5,"sample":[]}})", ServerPlayers{5, 20}},
        {R"({"players":{"online":5}})", ServerPlayers{5, 0}},
        {R"({"players":{"online":5,"max":"20"}})", ServerPlayers{5, 0}},
        {R"({"players":{"max":20}})", std::nullopt},
        {R"({"players":{"online":-5}})", std::nullopt},
        {R"({"players":[5]})", std::nullopt},
        {R"({"description":"hi"})", std::nullopt},
        {R"([])", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto players = telemetry::players_from_status(c.json);
        EXPECT_EQ(players ? std::optional(*players) : std::nullopt, c.players) << c.json;
    }
}

// A status server on 127.0.0.1 that answers each connection by a script.
class FakeStatusServer {
public:
    // A zero drip sends the answer in one go; otherwise one byte goes out per interval. Listening
    // starts before the thread does, so a client may connect as soon as the constructor returns.
    // The thread uses members through this, so the object has to stay in place until it is joined.
    explicit FakeStatusServer(std::string answer, std::chrono::milliseconds drip = {}) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
        // The port was left at 0 for the system to choose a free one, so it has to be read back
        // from the socket.
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, answer = std::move(answer), drip] {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[512];
            const auto got = ::recv(client, buffer, sizeof buffer, 0);
            if (got > 0) received_.assign(buffer, static_cast<std::size_t>(got));
            if (drip.count() == 0) {
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            } else {
                for (char c : answer) {
                    // Once the client has hung up, a send fails and ends the loop, so the
                    // destructor need not wait out the whole answer. MSG_NOSIGNAL turns the broken
                    // connection into an error instead of a signal that would end the test
                    // program.
                    if (::send(client, &c, 1, MSG_NOSIGNAL) != 1) break;
                    std::this_thread::sleep_for(drip);
                }
            }
            ::close(client);
        });
    }
    ~FakeStatusServer() {
        ::shutdown(fd_, SHUT_RDWR);  // an accept still waiting returns
        // The thread may already have been joined by received(). The socket is closed only after
        // the join, so the thread cannot be using its descriptor then.
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }
    // What the one connection sent, once it is over.
    std::string received() {
        // Joining also makes the thread's write to received_ visible here. It blocks until a
        // client has come and gone, so the ping must come first.
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::string received_;
    std::thread thread_;
};

TEST(StatusExchange, PingsARealServerAndGivesUpOnADrippingOne) {
    using namespace std::chrono_literals;
    FakeStatusServer server(packet(R"({"players":{"online":3,"max":10}})"));
    // The handshake carries the address as typed, whatever the SRV record gave.
    const auto players = telemetry::ping_server_players("Play.Example:25570", [&](const ServerTarget&) {
        // The resolver ignores its target and leads the connection to the fake server, so the
        // typed name is never looked up.
        return ServerTarget{"127.0.0.1", server.port()};
    });
    EXPECT_EQ(players, (ServerPlayers{3, 10}));
    EXPECT_EQ(server.received(), telemetry::status_request_bytes("Play.Example", 25570));

    // Leading spaces are valid JSON whitespace, so this answer would be accepted if waited for;
    // only its slowness can make the ping fail.
    FakeStatusServer dripping(packet(std::string(200, ' ') + "{}"), 200ms);
    const auto started = std::chrono::steady_clock::now();
    const auto dripped = telemetry::server_list_ping("127.0.0.1", {"127.0.0.1", dripping.port()}, 3s, 1s);
    EXPECT_FALSE(dripped);
    // Each byte comes well within the read limit; only the limit on the
    // whole exchange ends it long before the 48 s the answer takes.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
}

}  // namespace
