// Parsing a ~5 MB GitHub release list: our generic value and straight into
// records, against nlohmann::ordered_json and simdjson's DOM, on the same bytes.
// The release list repeats one member layout thousands of times, which the
// reader's shortcut serves best, so real documents from Debian packages are
// parsed as well: our value from bytes against simdjson's DOM, both checking
// UTF-8, in alternating runs; the release list takes the same paired rounds.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "json/reader.hpp"
#include "json/record.hpp"

namespace {

struct Asset {
    std::string name;
    std::string browser_download_url;
    std::uint64_t size = 0;
    std::optional<std::string> digest;
};

struct Release {
    std::string tag_name;
    std::optional<std::string> name;
    bool prerelease = false;
    bool draft = false;
    std::string published_at;
    std::vector<Asset> assets;
};

}  // namespace

template <>
struct json::Describe<Asset> {
    static constexpr std::string_view name = "Asset";
    static constexpr std::array fields = {
        json::field<&Asset::name>("name"),
        json::field<&Asset::browser_download_url>("browser_download_url"),
        json::field<&Asset::size>("size"),
        json::field<&Asset::digest>("digest"),
    };
};
template <>
struct json::Describe<Release> {
    static constexpr std::string_view name = "Release";
    static constexpr std::array fields = {
        json::field<&Release::tag_name>("tag_name"),
        json::field<&Release::name>("name"),
        json::field<&Release::prerelease>("prerelease", json::defaulted),
        json::field<&Release::draft>("draft", json::defaulted),
        json::field<&Release::published_at>("published_at"),
        json::field<&Release::assets>("assets", json::defaulted),
    };
};

namespace {

// A release list shaped like GitHub's: users, long bodies, many assets.
// `uneven`: every other release and asset has one more member first, as
// lists whose optional members come and go do.
std::string release_list(std::size_t target, bool uneven = false) {
    std::mt19937 rng(7);
    json::Writer w(true);
    w.begin_array();
    for (int r = 0; w.str().size() < target; ++r) {
        w.begin_object();
        if (uneven && r % 2) { w.key("mentions_count"); w.u64(3); }
        w.key("url"); w.string("https://api.github.com/repos/torvane/torvane/releases/" + std::to_string(100000 + r));
        w.key("id"); w.u64(100000 + r);
        w.key("node_id"); w.string("RE_kwDOH" + std::to_string(rng()));
        w.key("tag_name"); w.string("nightly-2026-" + std::to_string(r));
        w.key("name"); w.string("Nightly build " + std::to_string(r) + " \u00e9");
        w.key("draft"); w.boolean(false);
        w.key("prerelease"); w.boolean(r % 3 == 0);
        w.key("created_at"); w.string("2026-11-01T12:00:00Z");
        w.key("published_at"); w.string("2026-11-01T12:30:00Z");
        w.key("author");
        w.begin_object();
        w.key("login"); w.string("release-bot");
        w.key("id"); w.u64(41898282);
        w.key("site_admin"); w.boolean(false);
        w.key("score"); w.f64(0.75 + r);
        w.end_object();
        w.key("body"); w.string(std::string(400, 'x') + "\n- fixes\n- \"quoted\" notes\t\\ done");
        w.key("assets");
        w.begin_array();
        for (int a = 0; a < 12; ++a) {
            w.begin_object();
            if (uneven && a % 2) { w.key("label"); w.string("build"); }
            w.key("id"); w.u64(rng());
            w.key("name"); w.string("torvane-client-linux-x64-" + std::to_string(a) + ".tar.gz");
            w.key("content_type"); w.string("application/gzip");
            w.key("state"); w.string("uploaded");
            w.key("size"); w.u64(rng() % 100000000);
            w.key("download_count"); w.u64(rng() % 5000);
            w.key("digest"); w.string("sha256:" + std::string(64, 'a'));
            w.key("browser_download_url");
            w.string("https://github.com/torvane/torvane/releases/download/nightly/" + std::to_string(a));
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    return w.take();
}

const std::string& document() {
    static const std::string doc = release_list(5 << 20);
    return doc;
}

const std::string& uneven_document() {
    static const std::string doc = release_list(5 << 20, true);
    return doc;
}

void ours_value(benchmark::State& state) {
    const auto& doc = document();
    for (auto _ : state) {
        auto value = json::parse(doc);
        if (!value) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

// Decodes `doc` into releases on every iteration, from text or from bytes.
void decode_releases(benchmark::State& state, const std::string& doc, bool from_bytes) {
    for (auto _ : state) {
        auto releases = from_bytes ? json::decode_bytes<std::vector<Release>>(doc)
                                   : json::decode_text<std::vector<Release>>(doc);
        if (!releases) state.SkipWithError(releases.error().text().c_str());
        benchmark::DoNotOptimize(releases);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

void ours_records(benchmark::State& state) { decode_releases(state, document(), false); }

// The same from bytes, whose strings (skipped ones too) are checked to be UTF-8.
void ours_records_bytes(benchmark::State& state) { decode_releases(state, document(), true); }

// Records whose members do not come in one layout from one record to the next.
void ours_records_uneven(benchmark::State& state) { decode_releases(state, uneven_document(), false); }

// The records' own cost without any reading: the same records built by
// copying decoded ones (every text and list allocated as a decode does), and
// freed. No reader of records can be faster than this.
void records_floor(benchmark::State& state) {
    const auto& doc = document();
    const auto decoded = json::decode_text<std::vector<Release>>(doc);
    if (!decoded) {
        state.SkipWithError(decoded.error().text().c_str());
        return;
    }
    for (auto _ : state) {
        std::vector<Release> copy = *decoded;
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

void nlohmann_ordered(benchmark::State& state) {
    const auto& doc = document();
    for (auto _ : state) {
        auto value = nlohmann::ordered_json::parse(doc);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

void simdjson_dom(benchmark::State& state) {
    const auto& doc = document();
    simdjson::dom::parser parser;
    simdjson::padded_string padded(doc);
    for (auto _ : state) {
        simdjson::dom::element element;
        if (parser.parse(padded).get(element)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(element);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

struct RealDocument {
    const char* name;
    const char* path;
};

// Botocore's endpoints and EC2 description, Vulkan's valid-usage list, Qt's
// metatypes (scripts/packages.d/base.txt installs them).
constexpr RealDocument real_documents[] = {
    {"botocore_endpoints", "/usr/lib/python3/dist-packages/botocore/data/endpoints.json"},
    {"botocore_ec2", "/usr/lib/python3/dist-packages/botocore/data/ec2/2016-11-15/service-2.json"},
    {"vulkan_validusage", "/usr/share/vulkan/registry/validusage.json"},
    {"qt6core_metatypes", "/usr/lib/x86_64-linux-gnu/metatypes/qt6core_none_metatypes.json"},
};

// The file's bytes, empty when it cannot be read.
std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// From bytes, as a file is read; the release list from text, as `ours_value`.
void ours_value_real(benchmark::State& state, const std::string* doc) {
    if (doc->empty()) return state.SkipWithError("document missing");
    const bool from_bytes = doc != &document();
    for (auto _ : state) {
        auto value = from_bytes ? json::parse_bytes(*doc) : json::parse(*doc);
        if (!value) return state.SkipWithError(value.error().text().c_str());
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc->size()));
}

void simdjson_dom_real(benchmark::State& state, const std::string* doc) {
    if (doc->empty()) return state.SkipWithError("document missing");
    simdjson::dom::parser parser;
    simdjson::padded_string padded(*doc);
    for (auto _ : state) {
        simdjson::dom::element element;
        if (parser.parse(padded).get(element)) return state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(element);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc->size()));
}

constexpr int real_rounds = 7;

// The release list takes paired rounds too: its single runs of each swing
// too far to tell whether it stays ahead.
constexpr const char* release_list_name = "release_list";

void register_real_documents() {
    static std::vector<std::string> docs;
    for (const auto& d : real_documents) docs.push_back(read_file(d.path));
    auto add_round = [](const std::string& name, int round, const std::string* doc) {
        benchmark::RegisterBenchmark(("real_ours/" + name + "/round:" + std::to_string(round)).c_str(), ours_value_real,
                                     doc)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("real_simdjson/" + name + "/round:" + std::to_string(round)).c_str(),
                                     simdjson_dom_real, doc)
            ->Unit(benchmark::kMillisecond);
    };
    for (int round = 0; round < real_rounds; ++round) {
        for (std::size_t i = 0; i < docs.size(); ++i) add_round(real_documents[i].name, round, &docs[i]);
        add_round(release_list_name, round, &document());
    }
}

BENCHMARK(ours_value)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_records)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_records_bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_records_uneven)->Unit(benchmark::kMillisecond);
BENCHMARK(records_floor)->Unit(benchmark::kMillisecond);
BENCHMARK(nlohmann_ordered)->Unit(benchmark::kMillisecond);
BENCHMARK(simdjson_dom)->Unit(benchmark::kMillisecond);

// Prints each run as usual and, at the end, the throughput ratios.
void summarise(const bench_support::Runs& runs) {
    // MB/s of a run, 0 when it did not run.
    auto get = [&](const char* name) {
        const auto* run = bench_support::find_run(runs, name);
        if (!run) return 0.0;
        const auto it = run->counters.find("bytes_per_second");
        return it == run->counters.end() ? 0.0 : it->second.value / 1e6;
    };
    double value = get("ours_value"), records = get("ours_records"), bytes = get("ours_records_bytes");
    double floor = get("records_floor"), nlohmann = get("nlohmann_ordered"), simd = get("simdjson_dom");
    if (nlohmann > 0 && simd > 0)
        std::printf("\nMB/s: value %.0f, records %.0f, nlohmann ordered %.0f, simdjson DOM %.0f\n"
                    "value vs nlohmann: %.2fx; records vs nlohmann: %.2fx\n",
                    value, records, nlohmann, simd, value / nlohmann, records / nlohmann);
    // The goal holds against simdjson alone, so it is printed whenever both ran.
    if (value > 0 && simd > 0) std::printf("value vs simdjson: %.2fx\n", value / simd);
    if (simd > 0 && records > 0)
        std::printf("records vs simdjson: %.2fx; records from bytes vs simdjson: %.2fx\n", records / simd,
                    bytes / simd);
    if (double uneven = get("ours_records_uneven"); simd > 0 && uneven > 0)
        std::printf("records in uneven layouts vs simdjson: %.2fx\n", uneven / simd);
    // The floor's ratio is the most a reader of these records could reach.
    if (simd > 0 && floor > 0) std::printf("records' own allocations alone vs simdjson: %.2fx\n", floor / simd);
    for (const auto& d : real_documents) {
        const double ratio = bench_support::median_round_ratio(runs, std::string("real_ours/") + d.name,
                                                               std::string("real_simdjson/") + d.name, real_rounds, true);
        if (ratio > 0)
            std::printf("%s: our value from bytes against simdjson's DOM: %.2fx (median of paired rounds)\n", d.name,
                        ratio);
    }
    const double release = bench_support::median_round_ratio(runs, std::string("real_ours/") + release_list_name,
                                                             std::string("real_simdjson/") + release_list_name,
                                                             real_rounds, true);
    if (release > 0)
        std::printf("%s: our value from text against simdjson's DOM: %.2fx (median of paired rounds)\n",
                    release_list_name, release);
}

}  // namespace

int main(int argc, char** argv) {
    register_real_documents();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
