// Listing 50 saved accounts with their sign-in states from a real Secret
// Service: the whole `torvane-launcher --json account` process against
// `secret-tool lookup` of the same 50 entries, in the same run. The counter
// `per_account` is the time per account.
//
// Measure a Release build: `accounts_bench --benchmark_repetitions=3`.

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>

#include <fmt/format.h>

#include "platform/process.hpp"
#include "support/keyring.hpp"
#include "support/scoped.hpp"

namespace {

// Both benchmarks draw on one Setup, built on the first call of setup() and kept until exit: a
// keyring session with one secret per account, and a launcher home whose accounts.json lists the
// same uuids. Setup::command gives each child an environment that leads to both, so the launcher
// and secret-tool answer from the same entries.
constexpr int account_count = 50;

// Pads to 32 hex digits, distinct per index: i = 1 gives 26 zeros and then abc001. The account
// list, the stored secrets and the lookups must all take their uuids from here to agree.
std::string uuid_of(int i) { return fmt::format("{:032x}", 0xabc000 + i); }

struct Setup {
    support::KeyringSession keyring;
    support::TempDir launcher_home;

    Setup() {
        std::string accounts = R"({"accounts":[)";
        for (int i = 0; i < account_count; ++i) {
            accounts += fmt::format(R"({}{{"uuid":"{}","name":"Player{}"}})", i ? "," : "", uuid_of(i), i);
            const auto secrets = fmt::format(
                R"({{"refresh_token":"r{}","sign_in_required":false,"minecraft_token":"m","minecraft_expires_at":{},"xuid":null}})",
                i, std::time(nullptr) + 86400);
            auto stored = keyring.secret_tool(
                {"store", "--label=bench", "service", "dev.torvane.launcher", "account", uuid_of(i)}, secrets);
            if (stored.exit_code != 0) std::abort();
        }
        accounts += R"(],"selected":null})";
        // The unnamed stream closes at the end of this statement, so the list is on disk before a
        // launcher starts.
        std::ofstream(launcher_home / "accounts.json") << accounts;
    }

    platform::Command command(std::vector<std::string> argv) const {
        platform::Command c;
        c.argv = std::move(argv);
        c.environment = {{"PATH", "/usr/bin:/bin"},
                         {"TORVANE_LAUNCHER_HOME", launcher_home.path().string()},
                         {"TORVANE_HOME", (launcher_home / "game").string()}};
        for (const auto& [name, value] : keyring.environment()) c.environment[name] = value;
        return c;
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void per_account(benchmark::State& state) {
    // The rate is account_count times the iterations over the elapsed time, and kInvert turns it
    // into time per account: passes of 100 ms give 100 / 50 = 2 ms.
    state.counters["per_account"] = benchmark::Counter(account_count, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}

void BM_LauncherAccountList(benchmark::State& state) {
    auto& s = setup();
    for (auto _ : state) {
        auto c = s.command({TORVANE_LAUNCHER_PATH, "--json", "account"});
        c.out = platform::Stdio::Pipe;
        auto done = platform::run(std::move(c));
        if (!done || !done->status.success() || done->out.find("\"ready\"") == std::string::npos)
            state.SkipWithError("the launcher did not list the accounts");
    }
    per_account(state);
}

void BM_SecretToolLookups(benchmark::State& state) {
    auto& s = setup();
    for (auto _ : state) {
        for (int i = 0; i < account_count; ++i) {
            auto c = s.command({"secret-tool", "lookup", "service", "dev.torvane.launcher", "account", uuid_of(i)});
            c.out = platform::Stdio::Pipe;
            auto done = platform::run(std::move(c));
            if (!done || !done->status.success()) state.SkipWithError("secret-tool lookup failed");
        }
    }
    per_account(state);
}

}  // namespace

// The work happens in child processes, which this process's own CPU time would leave out.
BENCHMARK(BM_LauncherAccountList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SecretToolLookups)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
