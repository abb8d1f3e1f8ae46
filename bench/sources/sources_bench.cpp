// Searching a 50,000-project registry index and finding one project in it,
// against a plain scan of the same records written here.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "browser/registry_source.hpp"
#include "support/registry_fixture/registry_fixture.hpp"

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

void RegistrySearch(benchmark::State& state) {
    const auto& index = big_index();
    auto search = browser::new_mod_search("stone tools", installed::Kind::Mod);
    for (auto _ : state) benchmark::DoNotOptimize(browser::search_registry_index(index, search));
}
BENCHMARK(RegistrySearch)->Unit(benchmark::kMillisecond);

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

}  // namespace

BENCHMARK_MAIN();
