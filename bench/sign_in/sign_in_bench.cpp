// From Play to the game's session file against the sign-in fakes answering
// after 100 ms each: a fresh token (the profile alone) and a full renewal
// (refresh grant, Xbox Live, XSTS, the login and its fallback, the profile),
// against the curl program making the same requests one after the other in
// the same run.
//
// Measure a Release build: `sign_in_bench --benchmark_repetitions=3`.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "account/account.hpp"
#include "platform/process.hpp"
#include "support/fake_microsoft.hpp"
#include "support/scoped.hpp"

namespace {

// The same id names the account in the saved list and keys its secrets in the store, so the
// constructor and keep() have to agree on it.
constexpr const char* alex = "0123456789abcdef0123456789abcdef";

// Member order matters: `folders` takes its paths from `dir`, and `context` is built from
// `folders`, `store` and `web`, so each has to be declared before what uses it.
struct Setup {
    support::TempDir dir;
    support::FakeMicrosoft fake;
    support::ScopedEnv proxies = support::no_proxy_environment();
    support::ScopedEnv env{};
    http_agent::Session web;
    account::MemorySecretStore store;
    run_context::Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    account::AccountContext context{folders, store, account::SignInServices{web}, "test"};

    Setup() {
        for (const auto& [name, value] : fake.environment(dir.path())) env.set(name, value);
        fake.set_latency(std::chrono::milliseconds(100));
        // The first login refuses, so the fallback is asked too: six requests.
        fake.script(support::SignInRoute::Login, {support::Reply{.status = 500, .body = "{}"}});
        // Alex has to be saved as the selected account before play() runs, because
        // prepare_account_for_game gets only the context and a game folder, no account id.
        account::Accounts accounts;
        accounts.accounts = {account::Account{alex, "Alex", {}, {}}};
        accounts.selected = alex;
        if (!account::save_accounts(folders, accounts)) std::abort();
    }
    // Overwrites Alex's secrets with a token that expires `lifetime` seconds from now, so no
    // iteration starts from what an earlier one left in the store.
    void keep(std::uint64_t lifetime) {
        const account::Secrets secrets{"ms-refresh-1", false, "mc-old", account::unix_now() + lifetime, {}};
        if (!store.set(alex, account::secrets_to_json(secrets))) std::abort();
    }
};

// Built on the first call and then shared by the launcher and curl benchmarks, so both sides talk
// to the same fake with the same latency.
Setup& setup() {
    static Setup s;
    return s;
}

// Only prepare_account_for_game is timed. Resetting the secrets and removing the session files
// happen with the clock paused, and the removal makes the next iteration start without the file
// this one wrote.
void play(benchmark::State& state, std::uint64_t lifetime) {
    auto& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        s.keep(lifetime);
        state.ResumeTiming();
        auto session = account::prepare_account_for_game(s.context, s.dir / "game");
        if (!session.session_file) state.SkipWithError("no session file");
        state.PauseTiming();
        account::remove_session_files();
        state.ResumeTiming();
    }
}

// 7200 seconds leaves the token two hours to run, so only the profile is asked for; the 0 below
// makes it expire at the moment it is stored, which forces the renewal.
void launcher_fresh(benchmark::State& state) { play(state, 7200); }
void launcher_full_renewal(benchmark::State& state) { play(state, 0); }

struct CurlCall {
    support::SignInRoute route;
    std::string body;
    const char* type;
};

// Starts one curl process per call and waits for it before the next, so the latencies add up: six
// calls at 100 ms take at least 600 ms, a single one at least 100 ms.
void curl(benchmark::State& state, const std::vector<CurlCall>& calls) {
    auto& s = setup();
    for (auto _ : state) {
        for (const auto& call : calls) {
            platform::Command c;
            // No fail option is passed, so curl exits with 0 even when a login is answered with
            // status 500, and the sequence goes on to the fallback.
            c.argv = {"curl", "-s", "-o", "/dev/null", "-A", "torvane-launcher/bench"};
            // The profile is a plain GET with a bearer header, and its `body` and `type` go
            // unused; for the others `--data-binary` makes curl send a POST.
            if (call.route == support::SignInRoute::Profile) {
                c.argv.insert(c.argv.end(), {"-H", "Authorization: Bearer mc"});
            } else {
                c.argv.insert(c.argv.end(), {"-H", fmt::format("Content-Type: {}", call.type), "--data-binary",
                                             call.body});
            }
            c.argv.push_back(s.fake.http().url(support::FakeMicrosoft::path_of(call.route)));
            c.environment = {{"PATH", "/usr/bin:/bin"}};
            auto ran = platform::run(std::move(c));
            if (!ran || !ran->status.success()) state.SkipWithError("curl failed");
        }
    }
}

const char* json_type = "application/json";

void curl_fresh(benchmark::State& state) { curl(state, {{support::SignInRoute::Profile, "", ""}}); }

// The bodies are fixed texts, so no call needs an earlier answer, and the fallback is sent
// whatever the login returned.
void curl_full_renewal(benchmark::State& state) {
    curl(state, {{support::SignInRoute::RefreshToken,
                  "grant_type=refresh_token&client_id=test&refresh_token=r&scope=XboxLive.signin+offline_access",
                  "application/x-www-form-urlencoded"},
                 {support::SignInRoute::XboxUser,
                  R"({"Properties":{"AuthMethod":"RPS","SiteName":"user.auth.xboxlive.com","RpsTicket":"d=a"},)"
                  R"("RelyingParty":"http://auth.xboxlive.com","TokenType":"JWT"})",
                  json_type},
                 {support::SignInRoute::Xsts,
                  R"({"Properties":{"SandboxId":"RETAIL","UserTokens":["x"]},)"
                  R"("RelyingParty":"rp://api.minecraftservices.com/","TokenType":"JWT"})",
                  json_type},
                 {support::SignInRoute::Login, R"({"xtoken":"XBL3.0 x=u;t","platform":"PC_LAUNCHER"})", json_type},
                 {support::SignInRoute::LoginFallback, R"({"identityToken":"XBL3.0 x=u;t"})", json_type},
                 {support::SignInRoute::Profile, "", ""}});
}

}  // namespace

// Wall-clock time is used because nearly all of the work is waiting, for the fake's answers or for
// a child process, which this process's CPU time would not show.
BENCHMARK(launcher_fresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(curl_fresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(launcher_full_renewal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(curl_full_renewal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
