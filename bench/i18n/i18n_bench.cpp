// Translation catalogues read into tables, against nlohmann::json read into a
// std::unordered_map; and a lookup through `translate` against a plain
// std::unordered_map<std::string, std::string> find on the same texts.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "i18n/i18n.hpp"
#include "i18n/table.hpp"

namespace {

// Catalogues the size the shipped ones will have: 1,255 entries, a quarter
// with a placeholder, sentences of 10 to 120 characters, about 115 kB each.
struct Catalogues {
    // The keys, shared by all languages: entry i of each filled document translates sources[i].
    std::vector<std::string> sources;
    std::vector<std::string> documents;  // 87: English's "{}", French's longer
};

// `length` counts bytes, not characters. The loop stops at or just past it, as the last three
// letters take two bytes each; the placeholder and the full stop come on top.
std::string sentence(std::mt19937& random, std::size_t length) {
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "k", "l", "m", "n",
                                          "o", "p", "r", "s", "t", "u", "w", " ", " ", " ", "é", "ü", "я"};
    std::string out;
    while (out.size() < length) out += letters[random() % std::size(letters)];
    if (random() % 4 == 0) out += " {name}";
    return out + ".";
}

// Yields a complete JSON string, quotes included. dump() throws on invalid UTF-8, so sentences
// must be built from whole letters and never cut at a byte count.
std::string escaped(const std::string& text) { return nlohmann::json(text).dump(); }

const Catalogues& catalogues() {
    static const Catalogues all = [] {
        Catalogues c;
        // The fixed seed gives the same texts in every run, so results can be compared between
        // runs.
        std::mt19937 random(7);
        // The leading number makes each source unique, even if two random sentences were equal; a
        // repeated key would shrink the tables.
        for (int i = 0; i < 1262; ++i)
            c.sources.push_back(std::to_string(i) + " " + sentence(random, 10 + random() % 110));
        c.documents.push_back("{}");
        for (int language = 1; language < 87; ++language) {
            // Language 1 translates all 1,262 sources. The others stop at 1,255, so sources 1255
            // to 1261 are missing from them.
            const std::size_t count = language == 1 ? 1262 : 1255;
            std::string doc = "{\r\n";
            for (std::size_t i = 0; i < count; ++i) {
                doc += "  " + escaped(c.sources[i]) + ": " + escaped(sentence(random, 10 + random() % 130));
                // JSON allows no comma after the last entry, so that one gets only the line end.
                doc += i + 1 < count ? ",\r\n" : "\r\n";
            }
            c.documents.push_back(doc + "}");
        }
        return c;
    }();
    return all;
}

std::unordered_map<std::string, std::string> nlohmann_table(const std::string& document) {
    std::unordered_map<std::string, std::string> table;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so the
    // result is an empty table.
    const auto parsed = nlohmann::json::parse(document, nullptr, false);
    if (!parsed.is_object()) return table;
    // Sized up front, so the peer loses no time to rehashing as it grows.
    table.reserve(parsed.size());
    for (const auto& [key, value] : parsed.items())
        if (value.is_string()) table.insert_or_assign(key, value.get<std::string>());
    return table;
}

void OneTable_Ours(benchmark::State& state) {
    // Fetched before the loop, so building the catalogues is not timed. The size taken from each
    // table keeps the compiler from dropping the work.
    const std::string& doc = catalogues().documents[3];
    for (auto _ : state) benchmark::DoNotOptimize(i18n::Table::read(doc).size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doc.size()));
}
void OneTable_Nlohmann(benchmark::State& state) {
    const std::string& doc = catalogues().documents[3];
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann_table(doc).size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doc.size()));
}

void AllTables_Ours(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& doc : catalogues().documents) benchmark::DoNotOptimize(i18n::Table::read(doc).size());
}
void AllTables_Nlohmann(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& doc : catalogues().documents) benchmark::DoNotOptimize(nlohmann_table(doc).size());
}

// Sources found and missed in turn, so neither path is left out.
std::vector<std::string> probes() {
    std::vector<std::string> out;
    // Every third source from 0 to 1260 makes 421 probes. Against document 3, which ends at 1254,
    // 419 are found; 1257 and 1260 miss.
    for (std::size_t i = 0; i < 1262; i += 3) out.push_back(catalogues().sources[i]);
    // Sources start with a digit, so these 200 can match none. In all, 621 probes: 419 hits and
    // 202 misses.
    for (std::size_t i = 0; i < 200; ++i) out.push_back("missing " + std::to_string(i));
    return out;
}

void Translate_Ours(benchmark::State& state) {
    // Puts the generated text in place of language 3's catalogue before selecting it, so translate
    // looks up the same document as Translate_UnorderedMap.
    i18n::testing::replace_catalogue(3, catalogues().documents[3]);
    i18n::set_language(3);
    const auto texts = probes();
    for (auto _ : state)
        for (const auto& text : texts) benchmark::DoNotOptimize(i18n::translate(text).data());
    // The language is shared state that outlives this benchmark; Translate_English selects none
    // itself and would otherwise measure language 3.
    i18n::set_language(i18n::english);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
void Translate_UnorderedMap(benchmark::State& state) {
    const auto table = nlohmann_table(catalogues().documents[3]);
    const auto texts = probes();
    for (auto _ : state)
        for (const auto& text : texts) {
            auto found = table.find(text);
            // A miss falls back to the source text, so both outcomes give a pointer to use.
            benchmark::DoNotOptimize(found == table.end() ? text.data() : found->second.data());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
// Runs the same probes with no catalogue installed here, showing what a lookup costs when the
// interface stays in English.
void Translate_English(benchmark::State& state) {
    const auto texts = probes();
    for (auto _ : state)
        for (const auto& text : texts) benchmark::DoNotOptimize(i18n::translate(text).data());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

}  // namespace

// Benchmarks run in this order, which puts Translate_Ours, with its change of language and back,
// before Translate_English.
BENCHMARK(OneTable_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneTable_Nlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllTables_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(AllTables_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(Translate_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Translate_UnorderedMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(Translate_English)->Unit(benchmark::kMicrosecond);

namespace {

// The console report, then each of ours as a share of its peer's CPU time (the
// machine may be shared, so wall time says less).
void summarise(const bench_support::Runs& runs) {
    // Each pair is ours first, then the peer. Translate_English has no peer and shows only in the
    // table.
    bench_support::print_cpu_ratios(runs, {{"OneTable_Ours", "OneTable_Nlohmann"},
                                           {"AllTables_Ours", "AllTables_Nlohmann"},
                                           {"Translate_Ours", "Translate_UnorderedMap"}});
}

}  // namespace

int main(int argc, char** argv) { return bench_support::run_benchmarks(argc, argv, summarise); }
