// Searching a 50,000-project registry index and finding one project in it,
// against plain scans of the same texts written here (lower-cased once, as
// the registry keeps them, and lower-cased on every query); and resolving the
// versions of 300 Modrinth projects from a fake service with a set latency,
// one after another and as the update check asks for them, against curl
// fetching the same lists 8 at a time, in paired rounds.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include <fmt/ranges.h>

#include "base/unicode.hpp"
#include "content/installs.hpp"
#include "content/modrinth.hpp"
#include "content/registry_source.hpp"
#include "platform/process.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "support/summary.hpp"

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

// What each loaded index costs once.
void RegistryFold(benchmark::State& state) {
    const auto& index = big_index();
    for (auto _ : state) benchmark::DoNotOptimize(content::fold_search_texts(index));
}
BENCHMARK(RegistryFold)->Unit(benchmark::kMillisecond);

bool plain_match(const torvane_mods::Project& p, std::string_view text) {
    return p.kind.name() == "mod" && text.find("stone") != std::string_view::npos &&
           text.find("tools") != std::string_view::npos;
}

// The peer: one pass over the same lower-cased texts (id, name, summary,
// authors, tags) with the same byte test, no sort, no hits built.
void PlainScanSearch(benchmark::State& state) {
    const auto& index = big_index();
    const auto texts = content::fold_search_texts(index);
    for (auto _ : state) {
        std::vector<const torvane_mods::Project*> found;
        for (std::size_t i = 0; i < index.projects.size(); ++i)
            if (plain_match(index.projects[i], texts[i])) found.push_back(&index.projects[i]);
        benchmark::DoNotOptimize(found);
    }
}

// The scan a search without a folded index pays: the same texts joined and
// lower-cased on every query.
void PlainScanFoldingPerQuery(benchmark::State& state) {
    const auto& index = big_index();
    for (auto _ : state) {
        std::vector<const torvane_mods::Project*> found;
        for (const auto& p : index.projects) {
            const auto text = base::unicode::to_lower(
                fmt::format("{} {} {} {} {}", p.id, p.name, p.summary, fmt::join(p.authors, " "), fmt::join(p.tags, " ")));
            if (plain_match(p, text)) found.push_back(&p);
        }
        benchmark::DoNotOptimize(found);
    }
}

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

// The fake answers every project's version list after the set latency. Each
// run has its own: one timed after another against the same fake would meet
// the other's kept-alive connections (curl took up to 2.5 s there, not 0.2 s).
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
        // The projects in batches of ids: every id asked that the fake knows.
        fake.route("GET", "/v2/projects", [](const support::LoggedRequest& request) {
            std::string hits = "[";
            const std::regex id("p([0-9]+)");
            for (auto it = std::sregex_iterator(request.query.begin(), request.query.end(), id);
                 it != std::sregex_iterator(); ++it)
                hits += fmt::format(R"({}{{"id":"{}","slug":"{}","title":"Project","project_type":"mod",)"
                                    R"("game_versions":["1.21.5"],"loaders":["fabric"]}})",
                                    hits.size() > 1 ? "," : "", it->str(), it->str());
            return support::Reply{.body = hits + "]", .delay = modrinth_latency};
        });
        for (int i = 0; i < modrinth_projects; ++i) {
            const auto path = fmt::format("/v2/project/p{}/version", i);
            fake.route("GET", path, support::Reply{.body = versions, .delay = modrinth_latency});
            urls.push_back(fake.url(path));
        }
    }
};

// The launcher asks for one project's versions after another through its agent.
void ModrinthOneByOne(benchmark::State& state) {
    ModrinthFake fake;
    http_agent::Session session;
    content::ModrinthSource source(session);
    for (auto _ : state) {
        for (int i = 0; i < modrinth_projects; ++i) {
            content::ModrinthHit hit;
            hit.id = fmt::format("p{}", i);
            auto versions = source.versions(hit);
            if (!versions || versions->size() != 12)
                return state.SkipWithError(versions ? "short version list" : versions.error().message().c_str());
            benchmark::DoNotOptimize(versions->data());
        }
    }
    state.SetItemsProcessed(state.iterations() * modrinth_projects);
}

// The update check of 300 installed projects, as `mods update --check` runs
// it: the projects in batches, then their version lists, up to 8 in flight.
void ModrinthUpdateCheck(benchmark::State& state) {
    ModrinthFake fake;
    http_agent::Session session;
    content::ModrinthSource source(session);
    std::vector<installed::Entry> entries(modrinth_projects);
    for (int i = 0; i < modrinth_projects; ++i) {
        entries[i].project = entries[i].slug = fmt::format("p{}", i);
        entries[i].version = "v0";
    }
    for (auto _ : state) {
        auto answers = content::check_entry_updates(source, std::nullopt, entries);
        for (const auto& answer : answers)
            if (!answer || !*answer) return state.SkipWithError(answer ? "no update found" : answer.error().message().c_str());
        benchmark::DoNotOptimize(answers.data());
    }
    state.SetItemsProcessed(state.iterations() * modrinth_projects);
}

// The peer: curl fetching the same version lists, 8 at once.
void CurlParallel8(benchmark::State& state) {
    ModrinthFake m;
    const auto config = m.dir / "curl.conf";
    {
        std::ofstream out(config);
        out << "silent\nfail\n";
        for (const auto& url : m.urls) out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
    }
    for (auto _ : state) {
        platform::Command command;
        command.argv = {"curl", "--config", config.string(), "--parallel", "--parallel-max", "8"};
        command.environment = platform::current_environment();
        auto ran = platform::run(std::move(command));
        if (!ran || ran->status.signal != 0 || ran->status.code != 0) return state.SkipWithError("curl failed");
    }
    state.SetItemsProcessed(state.iterations() * modrinth_projects);
}

constexpr int search_rounds = 7;

// Our search and its peers one after the other in each round.
void register_search() {
    const std::pair<const char*, void (*)(benchmark::State&)> runs[] = {
        {"RegistrySearch", RegistrySearch},
        {"PlainScanSearch", PlainScanSearch},
        {"PlainScanFoldingPerQuery", PlainScanFoldingPerQuery},
    };
    for (int round = 0; round < search_rounds; ++round)
        for (const auto& [name, run] : runs)
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), run)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
}

constexpr int modrinth_rounds = 7;

void register_modrinth() {
    const std::pair<const char*, void (*)(benchmark::State&)> runs[] = {
        {"ModrinthOneByOne", ModrinthOneByOne},
        {"ModrinthUpdateCheck", ModrinthUpdateCheck},
        {"CurlParallel8", CurlParallel8},
    };
    for (int round = 0; round < modrinth_rounds; ++round)
        for (const auto& [name, run] : runs)
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), run)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
}

void summary(const bench_support::Runs& runs) {
    for (const char* peer : {"PlainScanSearch", "PlainScanFoldingPerQuery"}) {
        const double ratio = bench_support::median_round_ratio(runs, "RegistrySearch", peer, search_rounds, true);
        if (ratio > 0)
            std::printf("registry search of 50,000 projects: %s takes %.2fx the time of ours (median of paired rounds; "
                        "above 1: we are faster)\n",
                        peer, ratio);
    }
    for (const char* ours : {"ModrinthOneByOne", "ModrinthUpdateCheck"}) {
        const double ratio = bench_support::median_round_ratio(runs, ours, "CurlParallel8", modrinth_rounds);
        if (ratio > 0)
            std::printf("300 Modrinth version lists: curl --parallel-max 8 takes %.2fx the time of %s (median of paired "
                        "rounds; above 1: we are faster)\n",
                        ratio, ours);
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_search();
    register_modrinth();
    return bench_support::run_benchmarks(argc, argv, summary);
}
