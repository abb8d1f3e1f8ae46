// Searching a 50,000-project registry index and finding one project in it,
// against a plain scan of the same records written here; and resolving the
// versions of 300 Modrinth projects from a fake service with a set latency,
// against the curl program fetching the same addresses.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "content/modrinth.hpp"
#include "content/registry_source.hpp"
#include "platform/process.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

const torvane_mods::Index& big_index() {
    static const torvane_mods::Index index = [] {
        std::vector<torvane_mods::Project> projects;
        for (int i = 0; i < 50000; ++i) {
            auto p = registry_fixture::project("p" + std::to_string(i), i % 3 ? "mod" : "resourcepack");
            p.name = "Project " + std::to_string(i);
            p.summary = i % 97 ? "a plain project" : "tools of stone";
            p.downloads = static_cast<std::uint64_t>(i * 7919 % 100000);
            projects.push_back(std::move(p));
        }
        return registry_fixture::index(std::move(projects));
    }();
    return index;
}

// Folded once, as the registry does for each index it loads; the query alone is timed.
void RegistrySearch(benchmark::State& state) {
    const auto& index = big_index();
    const content::SearchableIndex searchable{std::shared_ptr<const torvane_mods::Index>(&index, [](auto*) {}),
                                              content::fold_search_texts(index)};
    auto search = content::new_mod_search("stone tools", installed::Kind::Mod);
    for (auto _ : state) benchmark::DoNotOptimize(content::search_registry_index(searchable, search));
}
BENCHMARK(RegistrySearch)->Unit(benchmark::kMillisecond);

// What each loaded index costs once.
void RegistryFold(benchmark::State& state) {
    const auto& index = big_index();
    for (auto _ : state) benchmark::DoNotOptimize(content::fold_search_texts(index));
}
BENCHMARK(RegistryFold)->Unit(benchmark::kMillisecond);

// The peer: one pass over the records with the same byte test, no sort, no hits built.
void PlainScanSearch(benchmark::State& state) {
    const auto& index = big_index();
    for (auto _ : state) {
        std::vector<const torvane_mods::Project*> found;
        for (const auto& p : index.projects)
            if (p.kind.name() == "mod" && p.summary.find("stone") != std::string::npos &&
                p.summary.find("tools") != std::string::npos)
                found.push_back(&p);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(PlainScanSearch)->Unit(benchmark::kMillisecond);

void FindProject(benchmark::State& state) {
    const auto& index = big_index();
    for (auto _ : state) benchmark::DoNotOptimize(index.find_project("p49999"));
}
BENCHMARK(FindProject);

void PlainScanFind(benchmark::State& state) {
    const auto& index = big_index();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::ranges::find(index.projects, std::string_view("p49999"), &torvane_mods::Project::id));
}
BENCHMARK(PlainScanFind);

constexpr int modrinth_projects = 300;
constexpr std::chrono::milliseconds modrinth_latency{3};

// The fake answers every project's version list after the set latency.
struct ModrinthFake {
    support::ScopedEnv no_proxy = support::no_proxy_environment();
    support::TempDir dir;
    support::FakeHttp fake;
    support::ScopedEnv env;
    std::vector<std::string> urls;

    ModrinthFake()
        : env{{"TORVANE_ENDPOINT_OVERRIDES",
               support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", fake.url("/")}}).string()}} {
        std::string versions = "[";
        for (int v = 0; v < 12; ++v)
            versions += fmt::format(
                R"({}{{"id":"v{}","version_number":"1.{}.0","name":"Release 1.{}","status":"listed",)"
                R"("date_published":"2025-0{}-01T00:00:00Z","game_versions":["1.21.4","1.21.5"],)"
                R"("loaders":["fabric","quilt"],"dependencies":[{{"project_id":"fabric-api","dependency_type":"required"}}],)"
                R"("files":[{{"url":"https://cdn.modrinth.com/data/p/versions/v{}/p-1.{}.0.jar","filename":"p-1.{}.0.jar",)"
                R"("primary":true,"size":123456,"hashes":{{"sha1":"{}","sha512":"{}"}}}}]}})",
                v ? "," : "", v, v, v, v % 9 + 1, v, v, v, std::string(40, 'a'), std::string(128, 'b'));
        versions += "]";
        for (int i = 0; i < modrinth_projects; ++i) {
            const auto path = fmt::format("/v2/project/p{}/version", i);
            fake.route("GET", path, support::Reply{.body = versions, .delay = modrinth_latency});
            urls.push_back(fake.url(path));
        }
    }
};

ModrinthFake& modrinth_fake() {
    static ModrinthFake fake;
    return fake;
}

// Connections are counted over all the runs: the launcher keeps its session's.
void report_projects(benchmark::State& state, std::size_t connections, int in_flight) {
    state.SetItemsProcessed(state.iterations() * modrinth_projects);
    state.counters["connections"] = static_cast<double>(connections);
    state.counters["in_flight"] = in_flight;
}

// The launcher asks for one project's versions after another through its agent.
void ModrinthVersions300(benchmark::State& state) {
    auto& m = modrinth_fake();
    http_agent::Session session;
    content::ModrinthSource source(session);
    const std::size_t before = m.fake.connections();
    for (auto _ : state) {
        for (int i = 0; i < modrinth_projects; ++i) {
            content::ContentHit hit;
            hit.id = fmt::format("p{}", i);
            auto versions = source.versions(hit);
            if (!versions || versions->size() != 12)
                return state.SkipWithError(versions ? "short version list" : versions.error().message().c_str());
            benchmark::DoNotOptimize(versions->data());
        }
    }
    report_projects(state, m.fake.connections() - before, 1);
}
BENCHMARK(ModrinthVersions300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The peer: curl fetching the same addresses, one after another or `parallel` at once.
void CurlVersions300(benchmark::State& state) {
    auto& m = modrinth_fake();
    const auto parallel = static_cast<int>(state.range(0));
    const auto config = m.dir / "curl.conf";
    {
        std::ofstream out(config);
        out << "silent\nfail\n";
        for (const auto& url : m.urls) out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
    }
    const std::size_t before = m.fake.connections();
    for (auto _ : state) {
        platform::Command command;
        command.argv = {"curl", "--config", config.string()};
        if (parallel > 1) {
            command.argv.insert(command.argv.end(), {"--parallel", "--parallel-max", std::to_string(parallel)});
        }
        command.environment = platform::current_environment();
        auto ran = platform::run(std::move(command));
        if (!ran || ran->status.signal != 0 || ran->status.code != 0) return state.SkipWithError("curl failed");
    }
    report_projects(state, m.fake.connections() - before, parallel);
}
BENCHMARK(CurlVersions300)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
