// Opening the Wardrobe in the window (run this under xvfb-run) until the
// items of the player's 100 owned hats show, which they do only once the
// load has read the catalogue's item files and signed in: with the 100 files
// in the item cache against an empty cache (100 downloads from the fake
// cosmetics service on 127.0.0.1). Alex is signed in for real once (the fake
// Microsoft services, the tokens in a private Secret Service), and no
// wardrobe is saved, so each open shows the placeholder until the load's
// answer. The Wardrobe is opened from a Home page that has drawn for a
// second, timed from the click to the frame holding the last hat's card.
// Each round is one run of each; the summary gives the ratio of the medians.
//   xvfb-run -a -s "-screen 0 1280x800x24 -noreset" build/rel/bench/cosmetics/wardrobe_open_bench
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fmt/format.h>

#include "platform/base64.hpp"
#include "support/fake_cosmetics.hpp"
#include "support/fake_microsoft.hpp"
#include "support/keyring.hpp"
#include "support/launcher_home.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/summary.hpp"
#include "support/tls.hpp"
#include "support/window_steps.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5, items = 100;
const std::string alex = "0123456789abcdef0123456789abcdef";

// A hat of one box on a 64 x 64 texture: a file the size the service
// serves, not a minimal one.
std::string hat_file(int i) {
    const auto texture = support::png_bytes(64, 64, [](std::uint32_t x, std::uint32_t y) { return 0xff000000u | (x << 10) | (y << 2); });
    return fmt::format(R"({{"format": 1, "id": "hat{0}", "slot": "head", "texture": {{"png": "{1}"}},)"
                       R"( "parts": [{{"name": "hat{0}", "cubes": [{{"origin": [-5, 8, -5], "size": [10, {2}, 10], "uv": [0, 0]}}]}}]}})",
                       i, platform::encode_base64(texture), 2 + i % 4);
}

struct Home : bench_support::LauncherHome {
    support::TestCertificate certificate = support::TestCertificate::make(root);
    // Before the cosmetics fake, whose join check reads it until that fake stops.
    support::FakeMicrosoft microsoft;
    support::FakeCosmetics cosmetics{certificate};
    support::KeyringSession keyring;
    fs::path overrides;
    bool signed_in = false;

    Home() : LauncherHome("wardrobe-open") {
        support::FakeWardrobe wardrobe{"Alex", {}, {{"head", "hat0"}}, true, std::nullopt};
        for (int i = 0; i < items; ++i) {
            cosmetics.add_item({fmt::format("hat{}", i), fmt::format("h{}", i), "head", fmt::format("Hat {}", i), hat_file(i)});
            wardrobe.owned.push_back(fmt::format("hat{}", i));
        }
        cosmetics.add_player(alex, std::move(wardrobe));
        // The sign-in services on the fake, the release checks on a closed port.
        auto& ms = microsoft.http();
        overrides = support::write_endpoint_overrides(
            root, {{"https://login.microsoftonline.com/", ms.url("/microsoft/")},
                   {"https://user.auth.xboxlive.com/", ms.url("/xbox/")},
                   {"https://xsts.auth.xboxlive.com/", ms.url("/xsts/")},
                   {"https://api.minecraftservices.com/", ms.url("/minecraft/")},
                   {"https://sessionserver.mojang.com/", ms.url("/session/")},
                   {"https://api.github.com/", "http://127.0.0.1:9/"},
                   {"https://github.com/", "http://127.0.0.1:9/"},
                   {"https://raw.githubusercontent.com/", "http://127.0.0.1:9/"}});
        cosmetics.set_join_check([this](std::string_view server_id) {
            for (const auto& join : microsoft.requests(support::SignInRoute::Join))
                if (join.body.find(server_id) != std::string::npos) return true;
            return false;
        });
        signed_in = bench_support::run_program({bench_support::launcher_program().string(), "account", "sign-in"},
                                               environment()) == 0;
    }

    std::map<std::string, std::string> environment() const {
        auto env = keyring.environment();
        for (const auto& [name, value] : LauncherHome::environment()) env[name] = value;
        const std::pair<std::string, std::string> more[] = {
            {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}, {"TORVANE_MSA_CLIENT_ID", "test"},
            {"TORVANE_TEST_FIRST_START", "skip"}, {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
            {"TORVANE_COSMETICS", "1"}, {"TORVANE_COSMETICS_API", cosmetics.base()},
            {"SSL_CERT_FILE", certificate.certificate.string()}};
        for (const auto& [name, value] : more) env[name] = value;
        return env;
    }

    // The item cache as an earlier open left it, or empty; no saved wardrobe either way.
    void lay_out(bool cached) const {
        const auto folder = root / "launcher" / "wardrobe";
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder / "items");
        if (!cached) return;
        for (int i = 0; i < items; ++i) std::ofstream(folder / "items" / fmt::format("hat{0}-h{0}.json", i)) << hat_file(i);
    }
};

Home& home() {
    static Home h;
    return h;
}

void run_open(benchmark::State& state, bool cached) {
    auto& h = home();
    if (!h.signed_in) {
        state.SkipWithError("`account sign-in` against the fake Microsoft services failed");
        return;
    }
    const fs::path results = h.root / "open.txt";
    const std::string steps = fmt::format("wait-for nav-Wardrobe; wait 1000; timed {} click nav-Wardrobe until "
                                          "wardrobe-item-hat{}-title Hat {}",
                                          results.string(), items - 1, items - 1);
    for (auto _ : state) {
        h.lay_out(cached);
        if (!bench_support::timed_window_run(state, h.environment(), steps, results, 1)) return;
    }
}

void BM_OpenCached(benchmark::State& state) { run_open(state, true); }
void BM_OpenEmpty(benchmark::State& state) { run_open(state, false); }

void summary(const bench_support::Runs& runs) {
    const double cached = bench_support::median_time(runs, "OpenCached/"), empty = bench_support::median_time(runs, "OpenEmpty/");
    if (cached > 0 && empty > 0)
        std::printf("opening the Wardrobe until %d items show: cached %.2f ms, empty cache %.2f ms, ratio %.2f (at most "
                    "0.5)\n",
                    items, cached, empty, cached / empty);
}

}  // namespace

int main(int argc, char** argv) {
    (void)home();
    const std::pair<const char*, bench_support::WindowBody> measures[] = {{"OpenCached", BM_OpenCached},
                                                                          {"OpenEmpty", BM_OpenEmpty}};
    return bench_support::run_window_rounds(argc, argv, measures, rounds, summary);
}
