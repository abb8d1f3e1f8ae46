// One verified download of a 64 MiB file from a fake service on loopback
// that runs in a process of its own: the receiver alone (hashed, size-checked
// and placed, not flushed) against curl then `openssl dgst`, and the agent's
// whole download (flushed) against curl, `sync` and `openssl dgst`, in paired
// rounds.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "http_agent/http_agent.hpp"
#include "http_agent/receive.hpp"
#include "platform/digest.hpp"
#include "platform/process.hpp"
#include "support/fake_http.hpp"
#include "support/scoped.hpp"
#include "support/summary.hpp"

namespace {

// 64 shifted left by 20 bits is 67,108,864 bytes. The served route, the expected digest, the size
// check and the throughput figures all use this one value, so they change together.
constexpr std::uint64_t file_size = 64ull << 20;
constexpr std::string_view serve_flag = "--serve";

// The server process: prints its base URL, then serves until its standard input closes.
int serve() {
    support::FakeHttp fake;
    fake.route("GET", "/file.bin", support::Reply{.generated_size = file_size, .chunk = 1 << 20});
    std::printf("%s\n", fake.url().c_str());
    // Standard output is a pipe here and so is buffered in blocks; without the flush the parent
    // would wait for the URL while this process waits for its input to close.
    std::fflush(stdout);
    char byte;
    // Bytes that arrive are dropped; the loop ends when read returns 0, once the parent has closed
    // its end or exited, so the service does not outlive the benchmark.
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}

// The child serves for as long as `input` stays open, so it has to be kept beside the process and
// not dropped after the start.
struct Server {
    platform::Process process;
    platform::FileDescriptor input;
    std::string base;
};

Server start_server() {
    platform::Command command;
    // Linux resolves this path to the running executable, so the child is this same program
    // whatever the working directory; the flag sends its main to serve().
    command.argv = {"/proc/self/exe", std::string(serve_flag)};
    command.environment = platform::current_environment();
    command.in = platform::Stdio::Pipe;
    command.keep_input_open = true;
    command.out = platform::Stdio::Pipe;
    auto started = platform::start(std::move(command));
    if (!started) throw std::runtime_error(started.error().message());
    Server server{std::move(*started), {}, {}};
    server.input = server.process.take_input();
    auto output = server.process.take_output();
    // Reads one byte at a time up to the newline. If the child ends before printing anything, read
    // returns 0 and `base` stays empty, which the next check turns into an exception.
    for (char c; ::read(output.get(), &c, 1) == 1 && c != '\n';) server.base += c;
    if (server.base.empty()) throw std::runtime_error("the fake service did not start");
    return server;
}

// Members are initialised in the order declared, and that order matters: the proxy-free
// environment is in place before the server copies the current environment, and the server's base
// URL is known before `url` is built from it.
struct Setup {
    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir dir;
    Server server = start_server();
    http_agent::Session session;
    std::string url = server.base + "/file.bin";
    std::string digest = platform::digest::hex_of(platform::digest::Algorithm::sha256,
                                                  support::generated_body(file_size));
};

Setup& setup() {
    static Setup s;
    return s;
}

// True only if the program started and ended with success; `out` is written only then, and its
// output is captured only when `out` is given.
bool run(std::vector<std::string> argv, std::string* out = nullptr) {
    platform::Command command;
    command.argv = std::move(argv);
    command.environment = platform::current_environment();
    if (out) command.out = platform::Stdio::Pipe;
    auto ran = platform::run(std::move(command));
    if (!ran || !ran->status.success()) return false;
    if (out) *out = ran->out;
    return true;
}

void BM_Receive_Agent(benchmark::State& state) {
    auto& s = setup();
    auto agent = http_agent::shared_http_agent(s.session, "browser", std::nullopt);
    const auto target = s.dir / "file-agent.bin";
    // The progress callback stores into this on each report, so the time measured includes a
    // caller that follows the download.
    std::atomic<std::uint64_t> shown{0};
    for (auto _ : state) {
        // The request is inside the loop and the body is read by receive_verified, so both count;
        // making the agent above does not.
        auto response = agent.get(s.url);
        if (!response) return state.SkipWithError(response.error().message().c_str());
        auto placed = http_agent::receive_verified(
            [&](std::span<char> buffer) { return response->read(buffer); }, s.dir / ".file-agent.bin.part", target,
            {.algorithm = platform::digest::Algorithm::sha256, .digest = s.digest, .size = file_size},
            {.progress = [&](std::uint64_t received) { shown.store(received, std::memory_order_relaxed); },
             .flush = false});
        if (!placed) return state.SkipWithError("the download was refused");
    }
    std::filesystem::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_size));
}

void BM_Download_Agent(benchmark::State& state) {
    auto& s = setup();
    http_agent::WebSettings settings;
    settings.launcher_home = s.dir.path();
    const auto target = s.dir / "file-download.bin";
    for (auto _ : state) {
        auto result = http_agent::download_with_sha256(s.session, s.url, file_size, s.digest, target, {}, settings);
        if (!result) return state.SkipWithError(result.error().message().c_str());
    }
    std::filesystem::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_size));
}

// curl, then (`sync`: the file flushed, as the whole download does) the digest checked.
void BM_CurlDigest(benchmark::State& state, bool sync) {
    auto& s = setup();
    const auto target = (s.dir / "file-curl.bin").string();
    for (auto _ : state) {
        // With --fail an HTTP error status makes curl exit with a failure, so the run stops here
        // instead of hashing an error page.
        if (!run({"curl", "--silent", "--fail", "--output", target, s.url})) return state.SkipWithError("curl failed");
        if (sync && !run({"sync", "-f", target})) return state.SkipWithError("sync failed");
        std::string out;
        // With -r openssl prints the digest first and the file name after it, hence the comparison
        // of the beginning only.
        if (!run({"openssl", "dgst", "-sha256", "-r", target}, &out) || !out.starts_with(s.digest))
            return state.SkipWithError("openssl found another digest");
    }
    std::filesystem::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_size));
}

constexpr int rounds = 7;

void register_rounds() {
    using Run = std::pair<const char*, std::function<void(benchmark::State&)>>;
    // Each peer follows its agent run directly within a round, so a slow spell of the machine
    // tends to touch both. The names are also the keys summarise() looks up. Seven rounds of four
    // runs with 3 iterations make 84 downloads.
    const Run runs[] = {{"Receive_Agent", BM_Receive_Agent},
                        {"Receive_CurlDigest", [](benchmark::State& state) { BM_CurlDigest(state, false); }},
                        {"Download_Agent", BM_Download_Agent},
                        {"Download_CurlSyncDigest", [](benchmark::State& state) { BM_CurlDigest(state, true); }}};
    for (int round = 0; round < rounds; ++round)
        for (const auto& [name, body] : runs)
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), body)
                ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void summarise(const bench_support::Runs& runs) {
    // A pair without a positive ratio is left out. As the line words it, curl at 150 ms against
    // the agent at 100 ms reads 1.50x.
    for (const auto& [ours, peer] : {std::pair{"Receive_Agent", "Receive_CurlDigest"},
                                     std::pair{"Download_Agent", "Download_CurlSyncDigest"}})
        if (const double ratio = bench_support::median_round_ratio(runs, ours, peer, rounds); ratio > 0)
            std::printf("%s vs %s: curl takes %.2fx the agent's time (median of %d paired rounds; above 1: we are "
                        "faster)\n",
                        ours, peer, ratio, rounds);
}

}  // namespace

int main(int argc, char** argv) {
    // This has to come before setup(), which starts a server: the child would otherwise start a
    // child of its own, and so on.
    if (argc == 2 && argv[1] == serve_flag) return serve();
    // Builds the shared state now, so that starting the server and hashing 64 MiB do not fall into
    // the first timed run.
    setup();
    register_rounds();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
