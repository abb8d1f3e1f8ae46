// The update check of 300 installed Modrinth mods against a fake Modrinth on
// loopback that answers each request after a set latency: the check as built
// (projects looked up 100 at a time, versions fetched 8 at once), the same
// requests one at a time, the check of one entry after another (a project and
// its versions each), and `curl --parallel` fetching the same addresses.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "content/installs.hpp"
#include "content/modrinth.hpp"
#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "platform/process.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
// Measures four ways of asking a local fake server which of 300 installed mods have an update.
// Setup, built once on first use, registers the server's replies, the installed entries and the
// list of addresses for curl. Each benchmark opens a Counted, which notes the server's counters
// before the loop and reports the difference when it goes out of scope. The three that work
// through the content code also pass their answers to check_answers, so a run that misses updates
// is reported as an error and not as a fast one.
constexpr int mod_count = 300;
constexpr auto latency = std::chrono::milliseconds(5);

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there: "%5B" becomes "[", while a "%5" at the very end is copied as
        // it stands. A plus sign is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string project_json(std::string_view id) {
    return fmt::format(R"({{"id":"{0}","slug":"{0}","title":"Mod {0}","project_type":"mod","downloads":1000,)"
                       R"("game_versions":["1.21.1"],"loaders":["fabric"]}})",
                       id);
}

// Five versions, newest first, as Modrinth lists them.
std::string versions_json(std::string_view id) {
    std::string out = "[";
    // For m007 the list runs from m007-5, numbered 1.5 and dated May, down to m007-1, numbered 1.1
    // and dated January.
    for (int v = 5; v >= 1; --v)
        out += fmt::format(R"({}{{"id":"{}-{}","status":"listed","version_number":"1.{}","date_published":)"
                           R"("2026-0{}-01T00:00:00Z","game_versions":["1.21.1"],"loaders":["fabric"],)"
                           R"("dependencies":[],"files":[{{"url":"https://cdn.modrinth.com/data/{}/{}.jar",)"
                           R"("filename":"{}-1.{}.jar","primary":true,"size":1000,"hashes":{{"sha512":"{}"}}}}]}})",
                           v == 5 ? "" : ",", id, v, v, v, id, v, id, v, std::string(128, 'a'));
    return out + "]";
}

// Members are built in the order they are declared, so session has to stand before source, which
// is made from it. They are destroyed in reverse, which puts the environment back last.
struct Setup {
    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir dir;
    support::FakeHttp fake;
    http_agent::Session session;
    content::ModrinthSource source{session};
    std::vector<installed::Entry> entries;
    std::vector<std::string> urls;  // the check's requests, as curl fetches them
    const content::JavaTarget target{"1.21.1", "fabric"};

    Setup() {
        // Sends what is meant for the Modrinth API to the fake server; it has to be in place
        // before the first request.
        env.set("TORVANE_ENDPOINT_OVERRIDES",
                support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", fake.url("/")}}).native());
        fake.route("GET", "/v2/projects", [](const support::LoggedRequest& request) {
            // This reply is computed by a function, so the latency is slept here; the fixed
            // replies below carry it as their delay.
            std::this_thread::sleep_for(latency);
            // The query has the form ids= followed by a percent-encoded JSON list. If that list
            // does not parse, the answer is an empty array.
            auto list = json::parse(percent_decoded(request.query.substr(request.query.find('=') + 1)));
            std::string out;
            if (list && list->as_array())
                for (const auto& id : *list->as_array()) out += (out.empty() ? "" : ",") + project_json(*id.as_string());
            return support::Reply{.body = "[" + out + "]"};
        });
        std::vector<std::string> ids;
        for (int i = 0; i < mod_count; ++i) {
            // Three digits, so the ids run from m000 to m299.
            const auto id = fmt::format("m{:03}", i);
            ids.push_back(id);
            fake.route("GET", "/v2/project/" + id, support::Reply{.body = project_json(id), .delay = latency});
            fake.route("GET", "/v2/project/" + id + "/version",
                       support::Reply{.body = versions_json(id), .delay = latency});
            installed::Entry e;
            e.source = shared_enums::SourceId::Modrinth;
            e.project = id;
            // Even ones get version 4 and so lag behind the newest, 5: m000 has an update, m001
            // has none. That makes 150 updates, the number check_answers expects.
            e.version = fmt::format("{}-{}", id, i % 2 ? 5 : 4);  // every other one has an update
            entries.push_back(e);
            urls.push_back(fake.url("/v2/project/" + id + "/version"));
        }
        // Three addresses of 100 ids each. They are inserted at positions 0, 1 and 2, ahead of the
        // 300 version addresses, which gives 303 in all.
        for (int start = 0; start < mod_count; start += 100) {
            std::string list = "[";
            for (int i = start; i < start + 100 && i < mod_count; ++i)
                list += fmt::format("{}\"{}\"", i == start ? "" : ",", ids[i]);
            urls.insert(urls.begin() + start / 100, fake.url("/v2/projects?ids=" + content::percent_encode(list + "]")));
        }
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// Requests, connections and time per project of the measured runs.
struct Counted {
    benchmark::State& state;
    Setup& s;
    // The starting counts are read through s, so s must be declared above them. Create a Counted
    // just before the loop, or requests made earlier are left out of the difference.
    std::size_t requests = s.fake.requests().size();
    std::size_t connections = s.fake.connections();
    ~Counted() {
        const auto runs = static_cast<double>(state.iterations());
        // The difference is spread over the passes: five passes of curl's 303 addresses are 1,515
        // requests, reported as 303.
        state.counters["requests"] = static_cast<double>(s.fake.requests().size() - requests) / runs;
        state.counters["connections"] = static_cast<double>(s.fake.connections() - connections) / runs;
        // The two flags together turn a rate upside down, giving time per project: 1,500 projects
        // in 3 seconds show as 2 ms.
        state.counters["per_project"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * mod_count,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
};

bool check_answers(benchmark::State& state,
                   const std::vector<base::Result<std::optional<content::ModrinthVersion>>>& answers) {
    int updates = 0;
    for (const auto& a : answers) {
        if (!a) {
            state.SkipWithError(a.error().message().c_str());
            return false;
        }
        // An answer without a value means the mod is up to date and adds nothing.
        updates += a->has_value();
    }
    if (updates != mod_count / 2) {
        state.SkipWithError("wrong number of updates");
        return false;
    }
    return true;
}

void BM_UpdateCheck_Torvane(benchmark::State& state) {
    auto& s = setup();
    Counted counted{state, s};
    for (auto _ : state)
        if (!check_answers(state, content::check_entry_updates(s.source, s.target, s.entries))) return;
}

void BM_UpdateCheck_SameRequestsOneAtATime(benchmark::State& state) {
    auto& s = setup();
    Counted counted{state, s};
    for (auto _ : state) {
        std::vector<std::string> ids;
        for (const auto& e : s.entries) ids.push_back(e.project);
        // One call looks up all the projects; the version lists then follow one by one, with no
        // two requests at a time.
        auto found = s.source.projects(ids);
        if (!found) return state.SkipWithError(found.error().message().c_str());
        std::vector<base::Result<std::optional<content::ModrinthVersion>>> answers;
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            // Answers are matched to entries by position. The element is dereferenced without a
            // check, which relies on the fake server knowing each id asked for.
            auto versions = s.source.versions(*(*found)[i]);
            if (!versions) return state.SkipWithError(versions.error().message().c_str());
            const auto* picked = content::pick_java_version(s.target, installed::Kind::Mod, *versions);
            // No fitting version, or the one already installed, counts as no update: with m000-4
            // installed, picking m000-5 is one, while m001-5 picked for m001-5 is not. The version
            // is copied, because the list it came from ends with this pass.
            answers.emplace_back(picked && picked->id != s.entries[i].version
                                     ? std::optional<content::ModrinthVersion>(*picked)
                                     : std::nullopt);
        }
        if (!check_answers(state, answers)) return;
    }
}

void BM_UpdateCheck_EntryAfterEntry(benchmark::State& state) {
    auto& s = setup();
    Counted counted{state, s};
    for (auto _ : state) {
        std::vector<base::Result<std::optional<content::ModrinthVersion>>> answers;
        // Each call is given a single entry, so no lookup is shared between mods.
        for (const auto& e : s.entries) answers.push_back(content::find_entry_update(s.source, s.target, e));
        if (!check_answers(state, answers)) return;
    }
}

void BM_UpdateCheck_CurlParallel(benchmark::State& state) {
    auto& s = setup();
    Counted counted{state, s};
    const auto config = s.dir / "curl.conf";
    {
        // The inner block closes the file, so everything is written before curl reads it.
        std::ofstream out(config);
        // With fail, an HTTP error gives curl a failing exit status, which the check below then
        // sees.
        out << "silent\nfail\n";
        // Each address needs an output line of its own; the bodies are thrown away.
        for (const auto& url : s.urls) out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
    }
    for (auto _ : state) {
        platform::Command command;
        // Eight transfers at once, as many as the check itself uses. Starting curl is part of the
        // time measured.
        command.argv = {"curl", "--parallel", "--parallel-max", "8", "--config", config.native()};
        command.environment = platform::current_environment();
        auto ran = platform::run(std::move(command));
        if (!ran || !ran->status.success()) return state.SkipWithError("curl failed");
    }
}

}  // namespace

// Real time matters here, since most of a check is spent waiting for replies, which CPU time would
// not show.
BENCHMARK(BM_UpdateCheck_Torvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Fewer passes for the sequential variants: 303 requests one after another, at 5 ms each, take at
// least 1.5 seconds a pass.
BENCHMARK(BM_UpdateCheck_SameRequestsOneAtATime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_UpdateCheck_EntryAfterEntry)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_UpdateCheck_CurlParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_MAIN();
