// Reading lines from a pipe (what the MCP server does with its input) against
// the C library's getline(3) on the same pipe: one long line, and many short ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

#include <unistd.h>

#include "platform/streams.hpp"

namespace {

// For 32 the shift gives 33,554,432 bytes of 'x', plus the newline that ends the line.
std::string one_line(std::size_t mib) { return std::string(mib << 20, 'x') + "\n"; }

// Appends whole lines until the size is reached, so the text may run over by less than one line
// and never ends in a cut one.
std::string short_lines(std::size_t mib) {
    std::string text;
    const std::string line = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"ping"}})" "\n";
    while (text.size() < (mib << 20)) text += line;
    return text;
}

// Feeds `input` into a pipe on a thread and gives the reading end to `read`.
template <typename Read>
void through_pipe(const std::string& input, Read read) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    // A pipe holds far less than 32 MiB, so writing on the reading thread would block for good.
    // Closing the write end gives the reader its end of file.
    std::thread writer([&] {
        (void)platform::write_all(fds[1], input);
        ::close(fds[1]);
    });
    // `read` has to drain the pipe and close the descriptor itself; the join returns only once the
    // writer has got rid of all its input.
    read(fds[0]);
    writer.join();
}

void ours(benchmark::State& state, const std::string& input) {
    for (auto _ : state)
        through_pipe(input, [](int fd) {
            platform::LineReader reader(fd, 64ull << 20);
            while (auto line = reader.next()) benchmark::DoNotOptimize(line->size());
            ::close(fd);
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void peer_getline(benchmark::State& state, const std::string& input) {
    for (auto _ : state)
        through_pipe(input, [](int fd) {
            // The stream takes over the descriptor, so fclose also closes the pipe's reading end.
            FILE* file = ::fdopen(fd, "r");
            // Starting from null lets getline allocate and grow the buffer, which it reuses from
            // line to line; that growth is timed in every iteration.
            char* line = nullptr;
            std::size_t capacity = 0;
            while (::getline(&line, &capacity, file) >= 0) benchmark::DoNotOptimize(line);
            std::free(line);
            std::fclose(file);
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// Built once, before the timed loop starts, and shared by both readers.
const std::string& long_input() {
    static const std::string text = one_line(32);
    return text;
}
const std::string& short_input() {
    static const std::string text = short_lines(32);
    return text;
}

void ours_one_32mib_line(benchmark::State& state) { ours(state, long_input()); }
void peer_getline_one_32mib_line(benchmark::State& state) { peer_getline(state, long_input()); }
void ours_32mib_of_short_lines(benchmark::State& state) { ours(state, short_input()); }
void peer_getline_32mib_of_short_lines(benchmark::State& state) { peer_getline(state, short_input()); }

BENCHMARK(ours_one_32mib_line)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_getline_one_32mib_line)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_32mib_of_short_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_getline_32mib_of_short_lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
