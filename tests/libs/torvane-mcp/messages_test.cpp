// The message layer line by line: framing, request rules, versions and the
// newest version's envelope, with exact answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "json/reader.hpp"
#include "torvane-mcp/torvane-mcp.hpp"

namespace {

// The last member comes back as "instructions" in the answers to initialize and server/discover.
const torvane_mcp::ServerInfo info{"srv", "9.9", "Hello."};

// Lists two tools whose result carries a `_meta` the envelope must keep;
// a call answers its params back, or an error when asked.
torvane_mcp::McpResult handler(std::string_view method, const json::Value& params) {
    // The list is empty, so the expected answers show just what the message layer adds around a
    // result.
    if (method == "tools/list") return json::Object{{"tools", json::Array{}}};
    // This comes before the meta check, so a call named "fail" is an error whatever else it
    // carries. The error's third member is 1, yet the answer expected for id 13 holds only the
    // code and the message.
    if (const auto* name = params.find("name"); name && *name == json::Value("fail"))
        return base::unexpected(torvane_mcp::McpError{-32602, "Unknown tool fail", json::Value(1)});
    // The value is handed on whatever its type, so the table can try both an object and a string
    // as `_meta`.
    if (const auto* meta = params.find("meta")) return json::Object{{"echo", true}, {"_meta", *meta}};
    // Shows what the handler was given: for id 12, a request without params, that is an empty
    // object.
    return json::Object{{"params", params}};
}

std::string answer(std::string_view line) {
    // No value means that the line gets no answer. That is kept apart from an answer with an empty
    // result, which is still a line.
    auto out = torvane_mcp::handle_line(info, handler, line);
    return out ? torvane_mcp::answer_line(*out) : std::string("(none)");
}

// Kept apart from the version because the newest version requires it: id 5 in the table names that
// version without it and is refused with -32602.
constexpr std::string_view caps = R"("io.modelcontextprotocol/clientCapabilities":{})";
// A bare `_meta` member without braces around it, to be spliced into a params object. A request
// that carries it is answered by the newest version's rules.
const std::string newest = std::string(R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28",)") +
                           std::string(caps) + "}";
const std::string server_meta = R"("io.modelcontextprotocol/serverInfo":{"name":"srv","version":"9.9"})";

// Answers are compared as whole strings, so the order of members and the closing line feed count
// too.
TEST(McpMessages, EveryRuleAnswersExactly) {
    struct Case {
        std::string line;
        std::string expected;
    };
    // A request needs an id that is not null; true passes, and the value of jsonrpc is not looked
    // at. An object without an id, an array and a bare number get no answer. initialize ignores
    // the version in `_meta` and answers with the older one. Under the newest version ping is an
    // unknown method, while a version that is not a string (id 7) counts as none given. Server
    // info is merged into a `_meta` object (id 10), but a `_meta` string stays as it is (id 11).
    const std::vector<Case> cases = {
        {"", "(none)"},
        {" \t\xe2\x80\x83", "(none)"},
        {R"({"id":1,"method":"ping"})", "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n"},
        {R"({"id":true,"method":"ping"})", "{\"jsonrpc\":\"2.0\",\"id\":true,\"result\":{}}\n"},
        {R"({"id":"a","method":"ping","jsonrpc":"1.0"})", "{\"jsonrpc\":\"2.0\",\"id\":\"a\",\"result\":{}}\n"},
        {R"([{"id":1,"method":"ping"}])", "(none)"},
        {R"({"method":"tools/call","params":{"name":"x"}})", "(none)"},
        {"7", "(none)"},
        {R"({"id":null,"method":"ping"})",
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"A request's id is a string or an integer, not null"}})"
         "\n"},
        {"x", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"expected value at line 1 column 1"}})"
              "\n"},
        {R"({"id":1} x)",
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"trailing characters at line 1 column 10"}})"
         "\n"},
        {R"({"id":2})", R"({"jsonrpc":"2.0","id":2,"error":{"code":-32601,"message":"Method not found: "}})"
                        "\n"},
        {R"({"id":2,"method":"initialize","params":{"protocolVersion":"2026-07-28","_meta":{"io.modelcontextprotocol/protocolVersion":"x"}}})",
         R"({"jsonrpc":"2.0","id":2,"result":{"protocolVersion":"2025-06-18","capabilities":{"tools":{}},"serverInfo":{"name":"srv","version":"9.9"},"instructions":"Hello."}})"
         "\n"},
        {R"({"id":3,"method":"server/discover"})",
         R"({"jsonrpc":"2.0","id":3,"result":{"resultType":"complete","supportedVersions":["2026-07-28","2025-06-18"],"capabilities":{"tools":{}},"_meta":{)" +
             server_meta + R"(},"instructions":"Hello.","ttlMs":3600000,"cacheScope":"public"}})" "\n"},
        {R"({"id":4,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-7-28"}}})",
         R"({"jsonrpc":"2.0","id":4,"error":{"code":-32022,"message":"Unsupported protocol version","data":{"supported":["2026-07-28","2025-06-18"],"requested":"2026-7-28"}}})"
         "\n"},
        {R"({"id":5,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28"}}})",
         R"({"jsonrpc":"2.0","id":5,"error":{"code":-32602,"message":"_meta.io.modelcontextprotocol/clientCapabilities is required"}})"
         "\n"},
        {R"({"id":6,"method":"ping","params":{)" + newest + "}}",
         R"({"jsonrpc":"2.0","id":6,"error":{"code":-32601,"message":"Method not found: ping"}})"
         "\n"},
        {R"({"id":7,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":2025}}})",
         "{\"jsonrpc\":\"2.0\",\"id\":7,\"result\":{}}\n"},
        {R"({"id":8,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2025-06-18"}}})",
         "{\"jsonrpc\":\"2.0\",\"id\":8,\"result\":{}}\n"},
        {R"({"id":9,"method":"tools/list"})", "{\"jsonrpc\":\"2.0\",\"id\":9,\"result\":{\"tools\":[]}}\n"},
        {R"({"id":9,"method":"tools/list","params":{)" + newest + "}}",
         R"({"jsonrpc":"2.0","id":9,"result":{"tools":[],"resultType":"complete","ttlMs":30000,"cacheScope":"public","_meta":{)" +
             server_meta + "}}}\n"},
        {R"({"id":10,"method":"tools/call","params":{"meta":{"k":1},)" + newest + "}}",
         R"({"jsonrpc":"2.0","id":10,"result":{"echo":true,"_meta":{"k":1,)" + server_meta +
             R"(},"resultType":"complete"}})" "\n"},
        {R"({"id":11,"method":"tools/call","params":{"meta":"s",)" + newest + "}}",
         R"({"jsonrpc":"2.0","id":11,"result":{"echo":true,"_meta":"s","resultType":"complete"}})"
         "\n"},
        {R"({"id":12,"method":"tools/call"})", "{\"jsonrpc\":\"2.0\",\"id\":12,\"result\":{\"params\":{}}}\n"},
        {R"({"id":13,"method":"tools/call","params":{"name":"fail"}})",
         R"({"jsonrpc":"2.0","id":13,"error":{"code":-32602,"message":"Unknown tool fail"}})"
         "\n"},
        {"{\"id\":14,\"method\":\"ping\",\"x\":\"\xc3\xa9\\u00e9\"}", "{\"jsonrpc\":\"2.0\",\"id\":14,\"result\":{}}\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(c.line), c.expected) << c.line;
}

// Writes `input` to a pipe the session reads and gives what it answered.
struct Session {
    // How serve ended: a value when the input ran out, an error when an answer could not be
    // written.
    base::Result<void> outcome;
    // Stays empty when the output was closed beforehand, as there is then nothing to read from.
    std::string out;
};

// Runs a whole session on one thread: the input is written first, then served, then the answers
// are read. Input and answers must therefore each fit in a pipe's buffer, or a write would block
// with nobody reading.
Session serve_text(const std::string& input, bool close_output = false) {
    int in[2], out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    // With the reading end gone before serve starts, the first answer it writes fails.
    if (close_output) ::close(out[0]);
    // serve returns at the end of the input, which it can see only because the writing end was
    // closed above.
    Session session{torvane_mcp::serve(info, handler, in[0], out[1]), {}};
    ::close(in[0]);
    ::close(out[1]);
    if (!close_output) {
        char buffer[4096];
        // read gives 0 once the pipe is drained, as its writing end is closed by now. If that end
        // were still open, the loop would wait forever.
        for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) session.out.append(buffer, got);
        ::close(out[0]);
    }
    return session;
}

TEST(McpSession, FramingEndsAndOutputFailure) {
    // CR LF and a last line without a line feed are lines too.
    auto both = serve_text("{\"id\":1,\"method\":\"ping\"}\r\n\n{\"id\":2,\"method\":\"ping\"}");
    ASSERT_TRUE(both.outcome);
    // The bare line feed between the two requests is an empty line and gets no answer.
    EXPECT_EQ(both.out, "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{}}\n");

    // A line that is not UTF-8 is a message that does not parse: answered, and the session goes on.
    auto broken = serve_text("{\"id\":1,\"method\":\"ping\"}\n\"\xff\"\n{\"id\":2,\"method\":\"ping\"}\n");
    ASSERT_TRUE(broken.outcome);
    // The middle answer has a null id because no id could be read from its line.
    EXPECT_EQ(broken.out, "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n"
                          "{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":-32700,\"message\":\"invalid unicode code "
                          "point at line 1 column 3\"}}\n"
                          "{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{}}\n");

    ::signal(SIGPIPE, SIG_IGN);
    // With SIGPIPE ignored, a write to the closed pipe returns an error. By default the signal
    // would end the whole test program.
    auto closed = serve_text("{\"id\":1,\"method\":\"ping\"}\n", true);
    // Unlike a broken line, a failed write ends the session, and the system's error comes back to
    // the caller.
    ASSERT_FALSE(closed.outcome);
    EXPECT_EQ(closed.outcome.error().message(), "Broken pipe (os error 32)");
}

}  // namespace
