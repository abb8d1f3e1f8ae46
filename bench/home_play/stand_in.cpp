// The client the benchmarks play: says its first frame at once, then
// BENCH_LINES lines of output ("none": not even the first frame's), and runs
// until the file named by BENCH_GO exists.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

int main() {
    const char* asked = std::getenv("BENCH_LINES");
    if (!asked || std::string_view(asked) != "none") std::fputs("Torvane: first frame\n", stdout);
    const long lines = asked ? std::atol(asked) : 0;
    for (long i = 0; i < lines; ++i) std::printf("[Render thread/INFO]: line %ld of the client's output\n", i);
    std::fflush(stdout);
    const char* go = std::getenv("BENCH_GO");
    while (go && !std::filesystem::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 0;
}
