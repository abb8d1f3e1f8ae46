// The mod check of a jar of many classes (census, class scan, trial carry)
// against reading every class with `unzip -p jar '*.class' > /dev/null`, with
// the peak memory of each. TORVANE_BENCH_CHECK_CLASSES (default 20,000) sizes it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "support/memory.hpp"
#include "support/summary.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/mod_check.hpp"

namespace {

namespace fs = std::filesystem;

// Builds one large mod jar from hand-assembled class files, then times check_mod on it against
// unzip streaming out every class, and reports peak memory for both. class_file writes the bytes
// of each class directly, so no Java compiler is needed. make_jar runs once per process, before
// the first timed loop, and both benchmarks read the same jar. main removes the folder, including
// the check's work folders, at the end.
fs::path root() { return fs::temp_directory_path() / "torvane-check-bench"; }
fs::path jar() { return root() / "big.jar"; }

// Class files store numbers high byte first: 0x1234 becomes 12 34. Bits above the lowest sixteen
// are dropped.
void put_u2(std::string& out, unsigned v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// A class of about 1 kB: its own name and superclass, twelve methods with code,
// a few references and constants, as a compiled mod class holds.
std::string class_file(int n) {
    // Gathered apart from the output, because the pool's count precedes it in the file and is
    // known only at the end.
    std::string pool;
    // The index the next entry will get; the format numbers the pool from 1.
    unsigned next = 1;
    auto utf8 = [&](std::string_view text) {
        pool += '\x01';
        put_u2(pool, static_cast<unsigned>(text.size()));
        pool += text;
        return next++;
    };
    // Adds two entries, the name and then the class entry pointing at it, and returns the second
    // index. The first call uses 1 and 2, so self is 2 and super is 4.
    auto klass = [&](std::string_view name) {
        const unsigned text = utf8(name);
        pool += '\x07';
        put_u2(pool, text);
        return next++;
    };
    const unsigned self = klass(fmt::format("mod/content/Thing{}", n));
    const unsigned super = klass(n % 3 == 0 ? "net/minecraft/world/level/block/Block" : "java/lang/Object");
    // Wraps at 97, so classes share helpers: n = 95 refers to 95, 96, 0, 1, 2 and 3.
    for (int r = 0; r < 6; ++r) klass(fmt::format("mod/util/Helper{}", (n + r) % 97));
    const unsigned code = utf8("Code");
    const unsigned descriptor = utf8("()V");
    std::vector<unsigned> methods;
    for (int m = 0; m < 12; ++m) methods.push_back(utf8(fmt::format("method{}Of{}", m, n % 50)));
    // The explicit length is needed because the literal holds zero bytes, which would otherwise
    // end the string early. These are the magic number and the minor and major version.
    std::string out("\xCA\xFE\xBA\xBE\x00\x00\x00\x3D", 8);
    // The format wants the number of entries plus one, which next already is: 30 entries here, so
    // 31.
    put_u2(out, next);
    out += pool;
    put_u2(out, 0x21);
    put_u2(out, self);
    put_u2(out, super);
    put_u2(out, 0);
    put_u2(out, 0);
    put_u2(out, static_cast<unsigned>(methods.size()));
    for (unsigned name : methods) {
        put_u2(out, 1);
        put_u2(out, name);
        put_u2(out, descriptor);
        put_u2(out, 1);
        put_u2(out, code);
        const std::string body(24, '\x00');
        // The attribute's length, 0x18, must equal the 24 bytes of body, or a reader would lose
        // its place in the methods that follow.
        out += std::string("\x00\x00\x00\x18", 4);
        out += body;
    }
    put_u2(out, 0);
    return out;
}

void make_jar() {
    static const bool made = [] {
        // Clears what an interrupted run may have left, old work folders included.
        fs::remove_all(root());
        fs::create_directories(root());
        const char* text = std::getenv("TORVANE_BENCH_CHECK_CLASSES");
        const int classes = text ? std::atoi(text) : 20000;
        std::vector<support::ZipEntry> entries;
        entries.push_back({"META-INF/neoforge.mods.toml",
                           "license = \"MIT\"\n[[mods]]\nmodId = \"big\"\nversion = \"1.0\"\n"});
        for (int i = 0; i < 50; ++i)
            entries.push_back({fmt::format("assets/big/blockstates/block_{}.json", i),
                               R"({"variants": {"": {"model": "big:block/x"}}})"});
        for (int i = 0; i < classes; ++i)
            entries.push_back({fmt::format("mod/content/Thing{}.class", i), class_file(i)});
        std::ofstream(jar(), std::ios::binary) << support::write_zip(entries);
        return true;
    }();
    (void)made;
}

void BM_CheckMod(benchmark::State& state) {
    make_jar();
    std::uint64_t peak = 0;
    int run = 0;
    for (auto _ : state) {
        const std::uint64_t base = bench_support::reset_high_water();
        // A new folder for each run, work0, work1 and so on, so no run meets the files of the one
        // before.
        auto check = torvane_port_pack::check_mod(jar(), root() / fmt::format("work{}", run++));
        // Growth over the level at the start of the iteration, keeping the largest. The min guards
        // the unsigned subtraction: a base of 50,000 against a mark of 48,000 gives 0 and not a
        // huge number.
        peak = std::max(peak, bench_support::high_water_kb() - std::min(base, bench_support::high_water_kb()));
        if (!check) {
            state.SkipWithError(check.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(check->code.classes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_UnzipClasses(benchmark::State& state) {
    make_jar();
    // The quotes keep the shell from expanding the pattern, so unzip matches it against the names
    // in the jar.
    const std::string command = "unzip -p '" + jar().string() + "' '*.class' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
    // Read after the loop, once the unzip processes have ended.
    state.counters["peak_MB"] = static_cast<double>(bench_support::child_peak_kb()) / 1024.0;
}

}  // namespace

BENCHMARK(BM_CheckMod)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipClasses)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    const int status = bench_support::run_benchmarks(argc, argv, [](const bench_support::Runs& runs) {
        bench_support::print_time_ratios(runs, {{"BM_CheckMod", "BM_UnzipClasses"}});
    });
    std::filesystem::remove_all(root());
    return status;
}
