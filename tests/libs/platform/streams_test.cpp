// Lines read from a pipe whose writer feeds them in pieces of any size.
#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

#include "platform/streams.hpp"

namespace {

// The flag is kept with its text because refused() is asked anew after each line; an empty text
// alone could also be a blank line.
struct Read {
    std::string text;
    bool refused;
    bool operator==(const Read&) const = default;
};

// Everything `reader` gives for `input`, written `piece` bytes at a time.
std::vector<Read> read_all(const std::string& input, std::size_t limit, std::size_t piece) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    // Writing needs its own thread: a pipe holds a limited amount, so the 300,000-byte input would
    // block before anyone read it. Closing the write end is what lets next() run out of lines and
    // end the loop.
    std::thread writer([&] {
        for (std::size_t at = 0; at < input.size(); at += piece)
            (void)platform::write_all(fds[1], std::string_view(input).substr(at, piece));
        ::close(fds[1]);
    });
    platform::LineReader reader(fds[0], limit);
    std::vector<Read> lines;
    while (auto line = reader.next()) lines.push_back({*line, reader.refused()});
    writer.join();
    ::close(fds[0]);
    return lines;
}

TEST(LineReader, LinesOverTheLimitAreRefusedAndTheNextOnesStillCome) {
    const std::string huge(300'000, 'x');  // spans several reads
    struct Case {
        const char* name;
        std::string input;
        std::size_t limit;
        std::vector<Read> lines;
    };
    // The limit counts the text without its line ending, so "12345678\r\n" passes at 8 and
    // "123456789" is refused. A "\r" is dropped only before "\n", which is why "last\r" keeps its
    // own.
    const Case cases[] = {
        {"no limit", "a\r\nb\n\n" + huge + "\nlast\r", SIZE_MAX,
         {{"a", false}, {"b", false}, {"", false}, {huge, false}, {"last\r", false}}},
        {"at the limit", "12345678\r\n12345678\n", 8, {{"12345678", false}, {"12345678", false}}},
        {"one over", "123456789\nok\n", 8, {{"", true}, {"ok", false}}},
        {"a huge line", "ok\n" + huge + "\r\nafter\n", 8, {{"ok", false}, {"", true}, {"after", false}}},
        {"huge and unfinished", "ok\n" + huge, 8, {{"ok", false}, {"", true}}},
        {"short and unfinished", "123456789", 8, {{"", true}}},
        {"empty", "", 8, {}},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {1, 7, 70'000}) {
            // Byte-sized pieces of the huge inputs would cost some 300,000 writes each.
            if (piece == 1 && c.input.size() > 1000) continue;
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(read_all(c.input, c.limit, piece), c.lines);
        }
}

}  // namespace
