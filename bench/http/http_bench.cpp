// The shared agent against the curl program, fetching the same URLs in
// paired rounds from a fake service on loopback that runs in a process of its
// own (so serving does not share this process with the agent): 2,000 small
// files, and one 1 GiB file downloaded and checked against its SHA-256 (curl
// then `openssl dgst`, and curl, `sync` and `openssl dgst` as ours flushes).
#include <benchmark/benchmark.h>

#include "support/summary.hpp"
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

#include "http_agent/http_agent.hpp"
#include "platform/digest.hpp"
#include "platform/process.hpp"
#include "support/fake_http.hpp"
#include "support/scoped.hpp"

namespace {

// The server and the measuring side are the same program, so the routes served and the URLs asked
// for come from the same constants and cannot drift apart.
constexpr int small_count = 2000;
constexpr std::size_t small_size = 2048;
// Written as a 64-bit shift, 1,073,741,824 bytes. Keep it a multiple of 1 MiB: Setup hashes whole
// 1 MiB blocks and would otherwise run past the end of the body.
constexpr std::uint64_t big_size = 1ull << 30;
constexpr std::string_view serve_flag = "--serve";

// The server process: every route on a free port; prints its base URL, then
// serves until its standard input closes.
int serve() {
    support::FakeHttp fake;
    // The fill letter cycles: file 0 is all 'a', file 25 all 'z', file 26 all 'a' again.
    for (int i = 0; i < small_count; ++i)
        fake.route("GET", fmt::format("/small/{}.json", i), support::Reply{.body = std::string(small_size, 'a' + i % 26)});
    // Setup computes the expected digest from repeated 1 MiB blocks, so this body must stay the
    // same repetition or every digest check fails.
    fake.route("GET", "/big.bin", support::Reply{.generated_size = big_size, .chunk = 1 << 20});
    std::printf("%s\n", fake.url().c_str());
    // Standard output is a pipe here and so fully buffered; without the flush the parent would
    // wait for the newline while the line sat in this process.
    std::fflush(stdout);
    char byte;
    // Bytes that arrive are ignored. The read returns 0 once the parent's end of the pipe is
    // closed, which also happens when the parent dies.
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}

// The server started from this program; dropping it ends it.
struct Server {
    platform::Process process;
    // The write end of the server's standard input. Being declared after `process`, it is
    // destroyed first, so the server sees end of file before the process handle goes.
    platform::FileDescriptor input;
    std::string base;
};

Server start_server() {
    platform::Command command;
    // The link leads to the running binary itself, wherever it was started from. With the flag as
    // the sole argument, main takes the serving branch.
    command.argv = {"/proc/self/exe", std::string(serve_flag)};
    command.environment = platform::current_environment();
    command.in = platform::Stdio::Pipe;
    // The server lives as long as this pipe, so it has to stay open after the start.
    command.keep_input_open = true;
    command.out = platform::Stdio::Pipe;
    auto started = platform::start(std::move(command));
    if (!started) throw std::runtime_error(started.error().message());
    Server server{std::move(*started), {}, {}};
    server.input = server.process.take_input();
    auto output = server.process.take_output();
    // Reads a byte at a time up to the newline, which is not kept. The loop also ends if the
    // server exits early, and an empty base then tells of the failed start.
    for (char c; ::read(output.get(), &c, 1) == 1 && c != '\n';) server.base += c;
    if (server.base.empty()) throw std::runtime_error("the fake service did not start");
    return server;
}

struct Setup {
    // Member order matters: the environment is changed before `server` starts, since the child is
    // given a copy of it, and `session` is destroyed before the server it talked to.
    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir dir;
    Server server = start_server();
    http_agent::Session session;
    std::vector<std::string> small_urls;
    std::string big_url;
    std::string big_digest;

    Setup() {
        for (int i = 0; i < small_count; ++i) small_urls.push_back(fmt::format("{}/small/{}.json", server.base, i));
        big_url = server.base + "/big.bin";
        platform::digest::Hasher sha(platform::digest::Algorithm::sha256);
        auto block = support::generated_body(1 << 20);
        // 1 GiB in 1 MiB steps makes 1,024 updates of the same block, so the digest is known
        // without holding or fetching the whole body.
        for (std::uint64_t done = 0; done < big_size; done += block.size()) sha.update(block);
        big_digest = sha.finish_hex();
    }
};

Setup& setup() {
    // Built at the first call and shared by all benchmarks, so they use one server, one session
    // and one temporary folder.
    static Setup s;
    return s;
}

// Runs curl with a config file of url/output pairs; returns its exit status.
int run_curl(const std::vector<std::pair<std::string, std::string>>& fetches) {
    auto config = setup().dir / "curl.conf";
    {
        // The inner scope closes the stream, and so flushes it, before curl opens the file.
        std::ofstream out(config);
        // `fail` turns an HTTP error status into a failed transfer instead of saving the error
        // page as if it were the file.
        out << "silent\nfail\n";
        // curl pairs the first output with the first URL, and so on. One process fetches the whole
        // list, so process start is paid once per call, not per file.
        for (const auto& [url, file] : fetches) out << "url = \"" << url << "\"\noutput = \"" << file << "\"\n";
    }
    platform::Command command;
    command.argv = {"curl", "--config", config.string()};
    command.environment = platform::current_environment();
    auto ran = platform::run(std::move(command));
    // An exit status passes through, such as 22 for an HTTP error; a curl that could not be run or
    // was killed by a signal gives -1, so callers need only compare with 0.
    return ran && ran->status.signal == 0 ? ran->status.code : -1;
}

void BM_SmallFiles_Agent(benchmark::State& state) {
    auto& s = setup();
    // Made outside the timed loop, and kept for all 2,000 requests, which run one after another.
    auto agent = http_agent::shared_http_agent(s.session, "browser", std::nullopt);
    for (auto _ : state) {
        for (const auto& url : s.small_urls) {
            auto response = agent.get(url);
            if (!response) return state.SkipWithError(response.error().message().c_str());
            auto body = response->read_all(SIZE_MAX);
            // The length check keeps a truncated answer from counting as a fast one.
            if (!body || body->size() != small_size) return state.SkipWithError("short body");
            benchmark::DoNotOptimize(body->data());
        }
    }
    state.SetItemsProcessed(state.iterations() * small_count);
    // A rate counter is divided by the elapsed time: 2,000 requests in 0.5 s show as 4,000
    // requests/s.
    state.counters["requests/s"] = benchmark::Counter(static_cast<double>(state.iterations() * small_count),
                                                      benchmark::Counter::kIsRate);
}

void BM_SmallFiles_Curl(benchmark::State& state) {
    auto& s = setup();
    std::vector<std::pair<std::string, std::string>> fetches;
    // Discarding the bodies keeps disk writes out of the comparison, as the agent's side only
    // holds them in memory.
    for (const auto& url : s.small_urls) fetches.emplace_back(url, "/dev/null");
    for (auto _ : state)
        if (run_curl(fetches) != 0) return state.SkipWithError("curl failed");
    state.SetItemsProcessed(state.iterations() * small_count);
    state.counters["requests/s"] = benchmark::Counter(static_cast<double>(state.iterations() * small_count),
                                                      benchmark::Counter::kIsRate);
}

void BM_BigFile_AgentDownload(benchmark::State& state) {
    auto& s = setup();
    http_agent::WebSettings settings;
    settings.launcher_home = s.dir.path();
    auto target = s.dir / "big-agent.bin";
    for (auto _ : state) {
        auto result = http_agent::download_with_sha256(s.session, s.big_url, big_size, s.big_digest, target, {}, settings);
        if (!result) return state.SkipWithError(result.error().message().c_str());
    }
    // Removed after the timed loop, so the next round again starts without the file.
    std::filesystem::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big_size));
}

// The transport alone: the body read and dropped, no digest, no file.
void BM_BigFile_AgentRead(benchmark::State& state) {
    auto& s = setup();
    auto agent = http_agent::shared_http_agent(s.session, "browser", std::nullopt);
    std::vector<char> buffer(65536);
    for (auto _ : state) {
        auto response = agent.get(s.big_url);
        if (!response) return state.SkipWithError(response.error().message().c_str());
        std::uint64_t total = 0;
        // A failed read ends the loop just as the end of the body does; the total below then comes
        // out short and reports it.
        while (auto n = response->read(buffer)) {
            if (*n == 0) break;
            total += *n;
        }
        if (total != big_size) return state.SkipWithError("short body");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big_size));
}

// Whether `openssl dgst -sha256` finds the file's digest to be the expected one.
bool openssl_digest_matches(const std::string& file) {
    platform::Command command;
    // `-r` prints the digest first and the file name after it, which the prefix comparison below
    // relies on. It is a text comparison, so big_digest must be lower-case hex, as openssl prints
    // it.
    command.argv = {"openssl", "dgst", "-sha256", "-r", file};
    command.environment = platform::current_environment();
    command.out = platform::Stdio::Pipe;
    auto ran = platform::run(std::move(command));
    return ran && ran->status.success() && ran->out.starts_with(setup().big_digest);
}

// curl, then (`sync`: the file flushed, as our download does once) the digest checked.
void BM_BigFile_CurlDigest(benchmark::State& state, bool sync) {
    auto& s = setup();
    auto target = (s.dir / "big-curl.bin").string();
    for (auto _ : state) {
        if (run_curl({{s.big_url, target}}) != 0) return state.SkipWithError("curl failed");
        if (sync) {
            platform::Command command;
            // With `-f`, sync flushes the file system that holds the target.
            command.argv = {"sync", "-f", target};
            command.environment = platform::current_environment();
            auto ran = platform::run(std::move(command));
            if (!ran || !ran->status.success()) return state.SkipWithError("sync failed");
        }
        if (!openssl_digest_matches(target)) return state.SkipWithError("openssl found another digest");
    }
    std::filesystem::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big_size));
}

constexpr int rounds = 7;

void register_rounds() {
    using Run = std::pair<const char*, std::function<void(benchmark::State&)>>;
    const Run small[] = {{"SmallFiles_Agent", BM_SmallFiles_Agent}, {"SmallFiles_Curl", BM_SmallFiles_Curl}};
    const Run big[] = {{"BigFile_AgentDownload", BM_BigFile_AgentDownload},
                       {"BigFile_CurlDigest", [](benchmark::State& state) { BM_BigFile_CurlDigest(state, false); }},
                       {"BigFile_CurlSyncDigest", [](benchmark::State& state) { BM_BigFile_CurlDigest(state, true); }}};
    // Benchmarks run in the order registered, so the contestants of one round run back to back
    // under similar load, instead of all rounds of one before the other.
    for (int round = 0; round < rounds; ++round) {
        // Names come out as "SmallFiles_Agent/round:0"; summarise finds the pairs by the part
        // before the slash. Real time is used because curl, sync and openssl spend their CPU time
        // in other processes.
        for (const auto& [name, run] : small)
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), run)
                ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        for (const auto& [name, run] : big)
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), run)
                ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
}

// The transport alone, once, for reference.
BENCHMARK(BM_BigFile_AgentRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Prints the usual table, then the peers' time over ours, the median of the rounds' own ratios.
void summarise(const bench_support::Runs& runs) {
    // With the agent at 400 ms and curl at 500 ms, a round's ratio is 1.25. A pair without a
    // positive ratio prints nothing.
    for (const auto& [ours, peer] : {std::pair{"SmallFiles_Agent", "SmallFiles_Curl"},
                                     std::pair{"BigFile_AgentDownload", "BigFile_CurlDigest"},
                                     std::pair{"BigFile_AgentDownload", "BigFile_CurlSyncDigest"}})
        if (const double ratio = bench_support::median_round_ratio(runs, ours, peer, rounds); ratio > 0)
            std::printf("%s vs %s: curl takes %.2fx the agent's time (median of %d paired rounds; above 1: we are "
                        "faster)\n",
                        ours, peer, ratio, rounds);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before setup(): a server process that ran it would start a server of its own, and
    // so on without end.
    if (argc == 2 && argv[1] == serve_flag) return serve();
    // Called here so that starting the server and hashing 1 GiB fall outside the measurements.
    setup();
    register_rounds();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
