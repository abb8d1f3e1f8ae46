// The client the benchmarks play: says its first frame at once, then
// BENCH_LINES lines of output ("none": not even the first frame's), and runs
// until the file named by BENCH_GO exists. With BENCH_FIRST_FRAME it adds the
// steady clock's reading in microseconds, taken once the first frame's line
// is out, as a line to that file: the clock the window's "stamp" step and the
// benchmark read too (the machine's monotonic clock).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

int main() {
    const char* asked = std::getenv("BENCH_LINES");
    if (!asked || std::string_view(asked) != "none") {
        std::fputs("Torvane: first frame\n", stdout);
        std::fflush(stdout);
        if (const char* stamp = std::getenv("BENCH_FIRST_FRAME")) {
            const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            if (std::FILE* file = std::fopen(stamp, "a")) {
                std::fprintf(file, "%lld\n", static_cast<long long>(now.count()));
                std::fclose(file);
            }
        }
    }
    const long lines = asked ? std::atol(asked) : 0;
    for (long i = 0; i < lines; ++i) std::printf("[Render thread/INFO]: line %ld of the client's output\n", i);
    std::fflush(stdout);
    const char* go = std::getenv("BENCH_GO");
    while (go && !std::filesystem::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 0;
}
