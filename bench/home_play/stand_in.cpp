// The client the benchmark plays: says its first frame at once, then runs
// until the file named by BENCH_GO exists.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

int main() {
    std::fputs("Torvane: first frame\n", stdout);
    std::fflush(stdout);
    const char* go = std::getenv("BENCH_GO");
    while (go && !std::filesystem::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 0;
}
