// Our blocks of a long project description against cmark-gfm's own HTML rendering of the
// same text with the same extensions: the block pass should cost about what HTML does.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "markdown/markdown.hpp"

namespace {

std::string description() {
    static const std::string text = [] {
        std::string s;
        // The size is tested before each append, so the text always ends on a whole section and is
        // at least 51,200 bytes long.
        for (int i = 0; s.size() < 50 * 1024; ++i) {
            s += "## Section " + std::to_string(i) + "\n\nSome **bold** and *emphasis* text with `code` and a "
                 "[link](https://example.org/" + std::to_string(i) + ") &amp; more words to wrap.\n\n"
                 "- first item\n- second item\n  - nested one\n1. numbered\n2. again\n\n"
                 "| Name | Kind | Notes |\n|---|---|---|\n| a | b | c |\n\n```\nlet x = 1;\n```\n\n---\n\n";
        }
        return s;
    }();
    return text;
}

void BM_Blocks(benchmark::State& state) {
    // The copy is made before the loop, so neither building nor copying the text is timed.
    const std::string text = description();
    for (auto _ : state) benchmark::DoNotOptimize(markdown::render_markdown(text, true));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CmarkHtml(benchmark::State& state) {
    const std::string text = description();
    // This has to come before the lookups by name below, which find only registered extensions.
    // Further calls do nothing more.
    cmark_gfm_core_extensions_ensure_registered();
    for (auto _ : state) {
        // A finished parser has given up its document, so each iteration makes a new one, and its
        // set-up is part of the time.
        cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
        cmark_llist* extensions = nullptr;
        for (const char* name : {"table", "strikethrough"}) {
            cmark_syntax_extension* ext = cmark_find_syntax_extension(name);
            cmark_parser_attach_syntax_extension(parser, ext);
            // The parser and the renderer are told of the extensions separately: attached above
            // for parsing, gathered in this list for rendering.
            extensions = cmark_llist_append(cmark_get_default_mem_allocator(), extensions, ext);
        }
        cmark_parser_feed(parser, text.data(), text.size());
        cmark_node* doc = cmark_parser_finish(parser);
        char* html = cmark_render_html(doc, CMARK_OPT_DEFAULT, extensions);
        benchmark::DoNotOptimize(html);
        // The HTML belongs to the caller and comes from the default allocator, hence free. Freeing
        // the list releases only its links, since the extensions stay registered for the next
        // iteration. The document and the parser are freed separately.
        std::free(html);
        cmark_llist_free(cmark_get_default_mem_allocator(), extensions);
        cmark_node_free(doc);
        cmark_parser_free(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Blocks);
BENCHMARK(BM_CmarkHtml);

// Prints the usual table, then our time against cmark-gfm's of the same run.
void summarise(const bench_support::Runs& runs) {
    const auto* ours = bench_support::find_run(runs, "BM_Blocks");
    const auto* peer = bench_support::find_run(runs, "BM_CmarkHtml");
    // If a filter left out either benchmark there is nothing to compare, and no line is printed.
    if (!ours || !peer || ours->GetAdjustedRealTime() <= 0) return;
    const double a = ours->GetAdjustedRealTime(), b = peer->GetAdjustedRealTime();
    // The two figures are inverses: 3 ms against 2 ms gives 1.50x the time and a speed ratio of
    // 0.67.
    std::printf("blocks vs cmark-gfm HTML: ours takes %.2fx its time (speed ratio %.2f)\n", a / b, b / a);
}

}  // namespace

int main(int argc, char** argv) { return bench_support::run_benchmarks(argc, argv, summarise); }
