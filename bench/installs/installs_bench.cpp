// A plan of 150 resource packs of 256 KiB each, downloaded from a fake file
// server on loopback, verified and placed, against `curl --parallel` fetching
// the same files 8 at a time (the install fetches one after another, so that a
// failed item stops it before the next is asked) and `sync` of them, in paired
// rounds: each side alone against its own fake.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "content/downloads.hpp"
#include "content/installs.hpp"
#include "http_agent/http_agent.hpp"
#include "platform/digest.hpp"
#include "platform/process.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"
#include "support/summary.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int file_count = 150;
constexpr std::uint64_t file_size = 256 * 1024;

// Modrinth's shape of source; every download is the real verified download.
// `deferred`: the install flushes its files together, as with Modrinth;
// otherwise each download flushes its own file and folder, as every one did
// before (the "before" of the same run).
class ServedSource : public content::ModSource {
public:
    ServedSource(http_agent::Session& session, bool deferred) : session_(session), deferred_(deferred) {}
    content::SourceId source() const override { return content::SourceId::Modrinth; }
    base::Result<std::vector<content::ModrinthHit>> search(const content::ModSearch&) const override { return {}; }
    base::Result<content::ModrinthHit> project(std::string_view) const override { return base::fail("none"); }
    base::Result<std::vector<content::ModrinthVersion>> versions(const content::ModrinthHit&) const override {
        return {};
    }
    base::Result<content::ModrinthDetails> details(const content::ModrinthHit&) const override { return {}; }
    base::Result<content::FilterChoices> categories(installed::Kind) const override { return {}; }
    base::Result<fs::path> download(const content::ModrinthFile& file, const fs::path& folder,
                                        const base::Progress& progress) const override {
        return content::download_verified(session_, file, folder, progress);
    }
    base::Result<fs::path> download_unflushed(const content::ModrinthFile& file, const fs::path& folder,
                                              const base::Progress& progress) const override {
        return content::download_verified(session_, file, folder, progress,
                                          deferred_ ? content::Flush::by_caller : content::Flush::now);
    }

private:
    http_agent::Session& session_;
    bool deferred_;
};

// One side's own fake and session: a peer timed after the other in one
// process would otherwise meet the other's kept-alive connections to the same
// fake (curl took 1.7 s there against about 0.1 s alone).
struct Served {
    support::TempDir dir;
    support::FakeHttp fake;
    support::ScopedEnv overrides{{"TORVANE_ENDPOINT_OVERRIDES", std::nullopt}};

    Served() {
        for (int i = 0; i < file_count; ++i)
            fake.route("GET", fmt::format("/data/pack-{}.zip", i), support::Reply{.generated_size = file_size});
        overrides.set("TORVANE_ENDPOINT_OVERRIDES",
                      support::write_endpoint_overrides(dir.path(), {{"https://cdn.modrinth.com/", fake.url("/")}})
                          .native());
    }
};

std::vector<content::PlanItem> make_plan() {
    const auto digest = platform::digest::hex_of(platform::digest::Algorithm::sha512, support::generated_body(file_size));
    std::vector<content::PlanItem> plan;
    for (int i = 0; i < file_count; ++i) {
        const auto name = fmt::format("pack-{}.zip", i);
        content::PlanItem item;
        item.project.id = item.project.slug = fmt::format("p{}", i);
        item.project.title = name;
        item.project.kind = installed::Kind::ResourcePack;
        item.version.id = "v1";
        content::ModrinthFile file;
        file.url = "https://cdn.modrinth.com/data/" + name;
        file.filename = name;
        file.sha512 = digest;
        file.size = file_size;
        file.primary = true;
        item.version.files = {file};
        plan.push_back(item);
    }
    return plan;
}

const std::vector<content::PlanItem>& plan() {
    static const auto p = make_plan();
    return p;
}

void place_plan(benchmark::State& state, bool deferred) {
    support::ScopedEnv env = support::no_proxy_environment();
    Served served;
    http_agent::Session session;
    ServedSource source{session, deferred};
    const auto instance = served.dir / "instance";
    for (auto _ : state) {
        auto placed = content::place_version_files(
            source, plan(), instance,
            [](installed::Kind kind) -> base::Result<std::string> { return content::folder_for_kind(kind); }, {});
        if (!placed) return state.SkipWithError(placed.error().message().c_str());
        state.PauseTiming();
        fs::remove_all(instance);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file_count * file_size);
}

bool run(std::vector<std::string> argv) {
    platform::Command command;
    command.argv = std::move(argv);
    command.environment = platform::current_environment();
    auto ran = platform::run(std::move(command));
    return ran && ran->status.success();
}

// curl 8 at a time, then `sync` of the files and their folder: as durable as
// the install, which flushes what it placed.
void place_plan_curl_parallel(benchmark::State& state) {
    support::ScopedEnv env = support::no_proxy_environment();
    Served served;
    const auto root = served.dir / "curl";
    const auto config = served.dir / "curl.conf";
    std::vector<std::string> sync_words = {"sync", "--"};
    {
        std::ofstream out(config);
        out << "silent\nfail\ncreate-dirs\n";
        for (int i = 0; i < file_count; ++i) {
            const auto file = root / fmt::format("pack-{}.zip", i);
            out << "url = \"" << served.fake.url(fmt::format("/data/pack-{}.zip", i)) << "\"\noutput = \""
                << file.native() << "\"\n";
            sync_words.push_back(file.native());
        }
    }
    sync_words.push_back(root.native());
    for (auto _ : state) {
        if (!run({"curl", "--parallel", "--parallel-max", "8", "--config", config.native()}) || !run(sync_words))
            return state.SkipWithError("curl or sync failed");
        state.PauseTiming();
        fs::remove_all(root);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file_count * file_size);
}

constexpr int rounds = 5;

// Our install and the peer take turns, each round one of each.
void register_all() {
    for (int round = 0; round < rounds; ++round) {
        benchmark::RegisterBenchmark(fmt::format("PlacePlan_Torvane/round:{}", round).c_str(), place_plan, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(fmt::format("PlacePlan_EachFileFlushed/round:{}", round).c_str(), place_plan,
                                     false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(fmt::format("PlacePlan_CurlParallel/round:{}", round).c_str(),
                                     place_plan_curl_parallel)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

void summary(const bench_support::Runs& runs) {
    for (const char* ours : {"PlacePlan_Torvane", "PlacePlan_EachFileFlushed"}) {
        const double ratio = bench_support::median_round_ratio(runs, ours, "PlacePlan_CurlParallel", rounds);
        if (ratio > 0)
            std::printf("150 packs verified and placed: curl --parallel + sync takes %.2fx the time of %s (median "
                        "of paired rounds; above 1: we are faster)\n",
                        ratio, ours);
    }
}

}  // namespace

int main(int argc, char** argv) {
    plan();
    register_all();
    return bench_support::run_benchmarks(argc, argv, summary);
}
