// Case mapping of a mixed text (ASCII words with Latin, Greek, Cyrillic and CJK ones) and
// of plain ASCII, through the generated tables against glibc's towlower_l/towupper_l per
// code point in a C.UTF-8 locale, the same decoding and encoding around both.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <random>
#include <string>

#include "base/unicode.hpp"
#include "base/utf8.hpp"

namespace {

// Builds two texts of about 1 MiB, one of mixed scripts and one of plain ASCII, and measures how
// fast each is lowered and uppered by two implementations. The benchmarks are thin wrappers that
// hand a mapping function to run, which picks the text by the benchmark's argument. Fixed random
// seeds give the same texts on every run, and both texts are built before the timed loop starts.
std::string mixed_text() {
    static const char* const words[] = {
        "launcher", "Version", "INSTANCE", "world", "mods", "Resource", "pack", "the", "and", "SERVER",
        "Stra\xC3\x9F" "e", "\xC3\x89l\xC3\xA8ve", "M\xC3\x9CNCHEN", "\xC3\xA5r",          // ß, é è, Ü, å
        "\xCE\x9F\xCE\x94\xCE\xA5\xCE\xA3\xCE\xA3\xCE\x95\xCE\xA5\xCE\xA3",                // ΟΔΥΣΣΕΥΣ
        "\xD0\x9C\xD0\xB8\xD1\x80",                                                        // Мир
        "\xE4\xB8\x96\xE7\x95\x8C",                                                        // 世界
        "\xC4\xB0stanbul",                                                                 // İstanbul
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    std::string text;
    while (text.size() < (1 << 20)) {
        text += words[pick(random)];
        text += ' ';
    }
    return text;
}

std::string ascii_text() {
    std::string text;
    std::mt19937 random(9);
    std::uniform_int_distribution<int> letter(0, 51);
    while (text.size() < (1 << 20)) {
        const int l = letter(random);
        // 0 to 25 give a to z and 26 to 51 give A to Z: 27 becomes 'B'.
        text += static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
        // The space itself counts towards the length, so the first word has nine letters and the
        // later ones eight.
        if (text.size() % 9 == 0) text += ' ';
    }
    return text;
}

const std::string& text_of(int which) {
    static const std::string mixed = mixed_text();
    static const std::string ascii = ascii_text();
    return which == 0 ? mixed : ascii;
}

// Made once and kept for the life of the process; only the character class category is loaded,
// which is what the mapping needs.
locale_t utf8_locale() {
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

template <bool lower>
std::string with_glibc(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const locale_t locale = utf8_locale();
    while (!text.empty()) {
        // take_code_point shortens the view from the front, which is what ends the loop.
        const auto c = static_cast<wint_t>(base::take_code_point(text));
        // One code point in, one out: a mapping that needs several, such as ß to SS, cannot come
        // from these functions.
        base::append_utf8(out, static_cast<char32_t>(lower ? ::towlower_l(c, locale) : ::towupper_l(c, locale)));
    }
    return out;
}

void run(benchmark::State& state, std::string (*map)(std::string_view)) {
    const std::string& text = text_of(static_cast<int>(state.range(0)));
    state.SetLabel(state.range(0) == 0 ? "mixed" : "ascii");
    for (auto _ : state) benchmark::DoNotOptimize(map(text));
    // Counts the bytes of the input, not those of the result, whose length may differ.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Lower_Tables(benchmark::State& s) { run(s, base::unicode::to_lower); }
void BM_Lower_GlibcTowlower(benchmark::State& s) { run(s, with_glibc<true>); }
void BM_Upper_Tables(benchmark::State& s) { run(s, base::unicode::to_upper); }
void BM_Upper_GlibcTowupper(benchmark::State& s) { run(s, with_glibc<false>); }

}  // namespace

// Argument 0 is the mixed text, 1 the ASCII one.
BENCHMARK(BM_Lower_Tables)->Arg(0)->Arg(1);
BENCHMARK(BM_Lower_GlibcTowlower)->Arg(0)->Arg(1);
BENCHMARK(BM_Upper_Tables)->Arg(0)->Arg(1);
BENCHMARK(BM_Upper_GlibcTowupper)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
