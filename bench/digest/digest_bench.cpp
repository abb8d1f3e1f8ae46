// The streaming hasher over 64 MiB in 64 KiB pieces against OpenSSL's one-shot call on the
// whole buffer, and hashing a 256 MiB file against `openssl dgst -sha256`, in one run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <openssl/evp.h>

#include "platform/digest.hpp"

// POSIX leaves this declaration to the program. The spawn below passes it on, so the child gets
// this process's environment.
extern char** environ;

namespace {

using platform::digest::Algorithm;

// Filled on the first call and kept until exit, so all callers hash the same bytes. Each caller
// fetches it before its timed loop, which keeps the filling out of the figures.
const std::string& buffer() {
    static const std::string data = [] {
        std::string bytes(64 << 20, '\0');
        // Keeps bits 24 to 31 of the product: i = 1 gives 0x9E3779B1 and so the byte 0x9E, i = 2
        // gives 0x3C.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
        return bytes;
    }();
    return data;
}

// Empty until big_file() makes the file, which is also how main knows whether there is one to
// remove.
std::filesystem::path made_file;  // removed when the run ends

const std::filesystem::path& big_file() {
    // The first caller writes the file and later ones reuse it. The process id in its name keeps
    // runs going on at the same time apart.
    if (made_file.empty()) {
        made_file = std::filesystem::temp_directory_path() / ("digest-bench-" + std::to_string(::getpid()));
        std::ofstream out(made_file, std::ios::binary);
        for (int i = 0; i < 4; ++i) out.write(buffer().data(), static_cast<std::streamsize>(buffer().size()));
    }
    return made_file;
}

Algorithm algorithm_of(const benchmark::State& state) { return static_cast<Algorithm>(state.range(0)); }

// Whatever is neither sha1 nor sha256 ends up as SHA-512, so an algorithm added to args() needs
// its own branch here and in name_of().
const EVP_MD* method_of(Algorithm algorithm) {
    return algorithm == Algorithm::sha1 ? EVP_sha1() : algorithm == Algorithm::sha256 ? EVP_sha256() : EVP_sha512();
}

const char* name_of(Algorithm algorithm) {
    return algorithm == Algorithm::sha1 ? "sha1" : algorithm == Algorithm::sha256 ? "sha256" : "sha512";
}

void BM_Hasher_Pieces(benchmark::State& state) {
    // A view, so that substr() below yields a window on the buffer. On a std::string it would copy
    // every piece, and the copying would be timed too.
    const std::string_view data = buffer();
    state.SetLabel(name_of(algorithm_of(state)));
    for (auto _ : state) {
        platform::digest::Hasher hasher(algorithm_of(state));
        // 67,108,864 bytes in steps of 65,536 make 1,024 updates. substr() stops at the end, so a
        // size that is no multiple would just give a shorter last piece.
        for (std::size_t at = 0; at < data.size(); at += 65536) hasher.update(data.substr(at, 65536));
        benchmark::DoNotOptimize(hasher.finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_OpenSslOneShot(benchmark::State& state) {
    const std::string& data = buffer();
    state.SetLabel(name_of(algorithm_of(state)));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    for (auto _ : state) {
        EVP_Digest(data.data(), data.size(), digest, &size, method_of(algorithm_of(state)), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_HashFile_Sha256(benchmark::State& state) {
    const auto& path = big_file();
    for (auto _ : state) benchmark::DoNotOptimize(platform::digest::hash_file(path, Algorithm::sha256).value());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

// `openssl dgst`, the fastest digest program here (coreutils' sha256sum
// lacks the processor's SHA instructions and takes about four times as long).
void BM_OpensslDgstProgram(benchmark::State& state) {
    const auto& path = big_file();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output is dropped, so its digest line does not land in the benchmark's
    // report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // argv points into these strings, so they must live as long as the loop that spawns.
    std::string words[] = {"openssl", "dgst", "-sha256", "--", path.string()};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), words[4].data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "openssl", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("openssl cannot start");
            // SkipWithError does not leave the loop by itself; the break does, and the file
            // actions are still destroyed below.
            break;
        }
        // Waiting inside the loop makes the time cover the program's start, hashing and exit, and
        // reaps each child before the next is started.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void args(benchmark::internal::Benchmark* b) {
    for (const auto a : {Algorithm::sha1, Algorithm::sha256, Algorithm::sha512}) b->Arg(static_cast<int>(a));
}

}  // namespace

BENCHMARK(BM_Hasher_Pieces)->Apply(args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslOneShot)->Apply(args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashFile_Sha256)->Unit(benchmark::kMillisecond)->UseRealTime();
// The hashing happens in a child, whose work this process's CPU time would miss, so both file
// benchmarks go by the wall clock.
BENCHMARK(BM_OpensslDgstProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Stays empty when a filter leaves out both file benchmarks.
    if (!made_file.empty()) std::filesystem::remove(made_file);
    return 0;
}
