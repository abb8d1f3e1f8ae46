// The shared agent against the curl program, fetching the same URLs from a
// fake service on loopback in the same run: 2,000 small files and one 1 GiB file.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "http_agent/http_agent.hpp"
#include "platform/digest.hpp"
#include "platform/process.hpp"
#include "support/fake_http.hpp"
#include "support/scoped.hpp"

namespace {

constexpr int small_count = 2000;
constexpr std::size_t small_size = 2048;
constexpr std::uint64_t big_size = 1ull << 30;

struct Setup {
    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir dir;
    support::FakeHttp fake;
    http_agent::Session session;
    std::vector<std::string> small_urls;
    std::string big_url;
    std::string big_digest;

    Setup() {
        for (int i = 0; i < small_count; ++i) {
            auto path = fmt::format("/small/{}.json", i);
            fake.route("GET", path, support::Reply{.body = std::string(small_size, 'a' + i % 26)});
            small_urls.push_back(fake.url(path));
        }
        fake.route("GET", "/big.bin", support::Reply{.generated_size = big_size, .chunk = 1 << 20});
        big_url = fake.url("/big.bin");
        platform::digest::Hasher sha(platform::digest::Algorithm::sha256);
        auto block = support::generated_body(1 << 20);
        for (std::uint64_t done = 0; done < big_size; done += block.size()) sha.update(block);
        big_digest = sha.finish_hex();
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// Runs curl with a config file of url/output pairs; returns its exit status.
int run_curl(const std::vector<std::pair<std::string, std::string>>& fetches) {
    auto config = setup().dir / "curl.conf";
    {
        std::ofstream out(config);
        out << "silent\nfail\n";
        for (const auto& [url, file] : fetches) out << "url = \"" << url << "\"\noutput = \"" << file << "\"\n";
    }
    platform::Command command;
    command.argv = {"curl", "--config", config.string()};
    command.environment = platform::current_environment();
    auto ran = platform::run(std::move(command));
    return ran && ran->status.signal == 0 ? ran->status.code : -1;
}

void BM_SmallFiles_Agent(benchmark::State& state) {
    auto& s = setup();
    auto agent = http_agent::shared_http_agent(s.session, "browser", std::nullopt);
    for (auto _ : state) {
        for (const auto& url : s.small_urls) {
            auto response = agent.get(url);
            if (!response) return state.SkipWithError(response.error().message().c_str());
            auto body = response->read_all(SIZE_MAX);
            if (!body || body->size() != small_size) return state.SkipWithError("short body");
            benchmark::DoNotOptimize(body->data());
        }
    }
    state.SetItemsProcessed(state.iterations() * small_count);
    state.counters["requests/s"] = benchmark::Counter(static_cast<double>(state.iterations() * small_count),
                                                      benchmark::Counter::kIsRate);
}

void BM_SmallFiles_Curl(benchmark::State& state) {
    auto& s = setup();
    std::vector<std::pair<std::string, std::string>> fetches;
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
        while (auto n = response->read(buffer)) {
            if (*n == 0) break;
            total += *n;
        }
        if (total != big_size) return state.SkipWithError("short body");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big_size));
}

void BM_BigFile_Curl(benchmark::State& state) {
    auto& s = setup();
    auto target = (s.dir / "big-curl.bin").string();
    for (auto _ : state)
        if (run_curl({{s.big_url, target}}) != 0) return state.SkipWithError("curl failed");
    std::filesystem::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big_size));
}

// curl, then the file flushed: the same work as our download, which flushes once.
void BM_BigFile_CurlSync(benchmark::State& state) {
    auto& s = setup();
    auto target = (s.dir / "big-curl.bin").string();
    for (auto _ : state) {
        if (run_curl({{s.big_url, target}}) != 0) return state.SkipWithError("curl failed");
        platform::Command command;
        command.argv = {"sync", "-f", target};
        command.environment = platform::current_environment();
        auto ran = platform::run(std::move(command));
        if (!ran || ran->status.signal != 0 || ran->status.code != 0) return state.SkipWithError("sync failed");
    }
    std::filesystem::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big_size));
}

BENCHMARK(BM_SmallFiles_Agent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SmallFiles_Curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BigFile_AgentDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BigFile_AgentRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BigFile_Curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BigFile_CurlSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Prints the usual table, then agent/curl ratios of the same run.
void summarise(const bench_support::Runs& runs) {
    auto ratio = [&](const char* ours, const char* peer) {
        const auto* a = bench_support::find_run_starting(runs, std::string(ours) + "/");
        const auto* b = bench_support::find_run_starting(runs, std::string(peer) + "/");
        if (!a || !b || a->GetAdjustedRealTime() <= 0) return;
        const double x = a->GetAdjustedRealTime(), y = b->GetAdjustedRealTime();
        std::printf("%s vs %s: the agent takes %.2fx curl's time (speed ratio %.2f)\n", ours, peer, x / y, y / x);
    };
    ratio("BM_SmallFiles_Agent", "BM_SmallFiles_Curl");
    ratio("BM_BigFile_AgentDownload", "BM_BigFile_Curl");
    ratio("BM_BigFile_AgentDownload", "BM_BigFile_CurlSync");
    ratio("BM_BigFile_AgentRead", "BM_BigFile_Curl");
}

}  // namespace

int main(int argc, char** argv) {
    setup();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
