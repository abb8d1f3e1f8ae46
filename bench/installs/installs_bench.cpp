// A plan of 150 resource packs of 256 KiB each, downloaded from the fake file
// server on loopback, verified and placed at once, against `curl --parallel`
// fetching the same files (8 at a time, as the install does), in one run.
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

namespace {

namespace fs = std::filesystem;
constexpr int file_count = 150;
constexpr std::uint64_t file_size = 256 * 1024;

// Modrinth's shape of source; every download is the real verified download.
class ServedSource : public content::ModSource {
public:
    explicit ServedSource(http_agent::Session& session) : session_(session) {}
    content::SourceId source() const override { return content::SourceId::Modrinth; }
    base::Result<std::vector<content::ContentHit>> search(const content::ModSearch&) const override { return {}; }
    base::Result<content::ContentHit> project(std::string_view) const override { return base::fail("none"); }
    base::Result<std::vector<content::ContentVersion>> versions(const content::ContentHit&) const override {
        return {};
    }
    base::Result<content::ModrinthDetails> details(const content::ContentHit&) const override { return {}; }
    base::Result<content::FilterChoices> categories(installed::Kind) const override { return {}; }
    base::Result<fs::path> download(const content::ContentFile& file, const fs::path& folder,
                                        const base::Progress& progress) const override {
        return content::download_verified(session_, file, folder, progress);
    }

private:
    http_agent::Session& session_;
};

struct Setup {
    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir dir;
    support::FakeHttp fake;
    http_agent::Session session;
    ServedSource source{session};
    std::vector<content::PlanItem> plan;

    Setup() {
        env.set("TORVANE_ENDPOINT_OVERRIDES",
                support::write_endpoint_overrides(dir.path(), {{"https://cdn.modrinth.com/", fake.url("/")}}).native());
        const auto body = support::generated_body(file_size);
        const auto digest = platform::digest::hex_of(platform::digest::Algorithm::sha512, body);
        for (int i = 0; i < file_count; ++i) {
            const auto name = fmt::format("pack-{}.zip", i);
            fake.route("GET", "/data/" + name, support::Reply{.generated_size = file_size});
            content::PlanItem item;
            item.project.id = item.project.slug = fmt::format("p{}", i);
            item.project.title = name;
            item.project.kind = installed::Kind::ResourcePack;
            item.version.id = "v1";
            content::ContentFile file;
            file.url = "https://cdn.modrinth.com/data/" + name;
            file.filename = name;
            file.sha512 = digest;
            file.size = file_size;
            file.primary = true;
            item.version.files = {file};
            plan.push_back(item);
        }
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_PlacePlan_Torvane(benchmark::State& state) {
    auto& s = setup();
    int n = 0;
    for (auto _ : state) {
        auto instance = s.dir / fmt::format("instance-{}", n++);
        auto placed = content::place_version_files(
            s.source, s.plan, instance,
            [](installed::Kind kind) -> base::Result<std::string> { return content::folder_for_kind(kind); }, {});
        if (!placed) return state.SkipWithError(placed.error().message().c_str());
        state.PauseTiming();
        fs::remove_all(instance);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file_count * file_size);
}

void BM_PlacePlan_CurlParallel(benchmark::State& state) {
    auto& s = setup();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto root = s.dir / fmt::format("curl-{}", n++);
        auto config = s.dir / "curl.conf";
        {
            std::ofstream out(config);
            out << "silent\nfail\ncreate-dirs\n";
            for (int i = 0; i < file_count; ++i)
                out << "url = \"" << s.fake.url(fmt::format("/data/pack-{}.zip", i)) << "\"\noutput = \""
                    << (root / fmt::format("pack-{}.zip", i)).native() << "\"\n";
        }
        platform::Command command;
        command.argv = {"curl", "--parallel", "--parallel-max", "8", "--config", config.native()};
        command.environment = platform::current_environment();
        state.ResumeTiming();
        auto ran = platform::run(std::move(command));
        if (!ran || !ran->status.success()) return state.SkipWithError("curl failed");
        state.PauseTiming();
        fs::remove_all(root);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file_count * file_size);
}

}  // namespace

BENCHMARK(BM_PlacePlan_Torvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlacePlan_CurlParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
