/*
 * Turns the player's telemetry choices into what is stored, queued and sent, and words the outcome
 * for the player. The consent record and the outbox are kept under the context's data root, and
 * functions here load them afresh instead of holding state between calls. An item to send passes
 * the consent check, joins the outbox and leaves with whatever else waits there. The endpoint is
 * also worked out per call, and having none means that sending is off.
 */
#include "telemetry/telemetry.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "torvane-telemetry/files.hpp"
#include "torvane-telemetry/outbox.hpp"

namespace telemetry {

// The entries must stay in the order of the Kind values, because check_kind_allowed casts a Kind
// to an index into this array. It puts "are off" after the title, so titles are plural.
const std::array<KindText, 4> TELEMETRY_KINDS = {{
    {"Performance statistics",
     "After each session: frame-time percentiles and a 14-bucket histogram, tick times, peak memory and startup times, "
     "with your machine (OS, CPU and its cores and clocks, memory size, GPU, its memory and driver, drive type, screen "
     "size and refresh rate, laptop or desktop, on battery or not) and the settings that change performance."},
    {"Crash reports",
     "When the game crashes: the error, where in Torvane's code it happened, your graphics adapter and settings. No "
     "log, no world or server, no user name in paths."},
    {"Bug reports", "Only the reports you write and send yourself, with the game's log if you add it after reading it."},
    {"Benchmark uploads", "The results of benchmarks you run, for the community results on torvane.net."},
}};

const std::string_view PING_EXPLANATION =
    "While you play, the game sends an anonymous \"I'm playing\" ping once a minute, so the launcher can show how many people play Torvane right now. It holds: a random number made when the game starts and forgotten when it closes, the Torvane version, your OS (Lin"
    "ux, macOS or Windows), and whether you have a world open to LAN or friends. It doesn't hold: your account, your install ID, world or server names, or anything you do in the game, and the server doesn't keep your IP address. It is sent whatever the switches say.";

namespace {

// The telemetry service, unless TORVANE_TELEMETRY_URL names another.
constexpr std::string_view default_endpoint = "https://telemetry.torvane.net";

}  // namespace

std::optional<std::string> endpoint(const Context& context) {
    // The hook may be unset, which counts as the variable not being there. The view passed on
    // points into value, which outlives the call.
    const auto value = context.endpoint_variable ? context.endpoint_variable() : std::nullopt;
    return telemetry_endpoint(value ? std::optional<std::string_view>(*value) : std::nullopt, default_endpoint);
}

base::Result<std::vector<Kind>> parse_kinds(const std::vector<std::string>& words) {
    std::vector<Kind> kinds;
    // Words match exactly, in lower case, and the first unknown one fails the whole list: {"perf",
    // "disk"} gives an error naming disk and no kinds. Repeats are kept, so {"all", "perf"} gives
    // five entries, which set_kinds takes in its stride by assigning the same flag twice.
    for (const auto& word : words) {
        if (word == "all") {
            kinds.insert(kinds.end(), {Kind::Perf, Kind::Crash, Kind::Bug, Kind::Benchmark});
        } else if (word == "performance" || word == "perf") {
            kinds.push_back(Kind::Perf);
        } else if (word == "crashes" || word == "crash") {
            kinds.push_back(Kind::Crash);
        } else if (word == "bugs" || word == "bug") {
            kinds.push_back(Kind::Bug);
        } else if (word == "benchmarks" || word == "benchmark") {
            kinds.push_back(Kind::Benchmark);
        } else {
            return base::fail(fmt::format("{}: one of performance, crashes, bugs, benchmarks, all", word));
        }
    }
    return kinds;
}

base::Result<Consent> save_choices(const Context& context, const Choices& choices) {
    // The save comes first because the queue is pruned by the stored consent; items_to_send is
    // called only for that effect. A failed save returns here and leaves the queue as it was.
    TORVANE_TRY_ASSIGN(auto consent, save_consent_choices(context.data_root, choices, context.now()));
    (void)items_to_send(context.data_root);
    return consent;
}

base::Result<Consent> set_kinds(const Context& context, const std::vector<Kind>& kinds, bool on) {
    const auto stored = load_telemetry_consent(context.data_root);
    // An answer under an older consent is not carried over.
    Choices choices = stored.version >= consent_version ? stored.choices : Choices{};
    // Only the listed kinds change. With bugs already on under the current consent, turning Perf
    // on saves both; under an older consent, the kinds not listed go back to their defaults.
    for (Kind kind : kinds) {
        switch (kind) {
            case Kind::Perf: choices.performance = on; break;
            case Kind::Crash: choices.crashes = on; break;
            case Kind::Bug: choices.bugs = on; break;
            case Kind::Benchmark: choices.benchmarks = on; break;
        }
    }
    return save_choices(context, choices);
}

json::Value telemetry_status(const Context& context) {
    const auto consent = load_telemetry_consent(context.data_root);
    const auto server = endpoint(context);
    json::Object status;
    // An answer to an older consent version counts as not asked, by the same test that makes
    // set_kinds discard it.
    status.emplace_back("asked", consent.version >= consent_version);
    status.emplace_back("consent_version", std::uint64_t{consent.version});
    status.emplace_back("answered", consent.answered);
    status.emplace_back("choices", json::to_value(consent.choices));
    status.emplace_back("install_id", consent.install_id);
    status.emplace_back("waiting", std::uint64_t{outbox_items(context.data_root).size()});
    status.emplace_back("server", server ? json::Value(*server) : json::Value());
    status.emplace_back("ping", std::string(PING_EXPLANATION));
    return json::Value(std::move(status));
}

// Returns the refusal to show, or nothing when the kind is allowed, so a result that holds text
// means stop.
std::optional<std::string> check_kind_allowed(const Context& context, Kind kind) {
    if (load_telemetry_consent(context.data_root).allows(kind)) return std::nullopt;
    return fmt::format("{} are off: turn them on in Settings → Data collection first.",
                       TELEMETRY_KINDS[static_cast<std::size_t>(kind)].title);
}

UploadOutcome upload_telemetry_now(const Context& context) {
    const auto server = endpoint(context);
    // Nothing covers two cases, sending turned off and an empty queue; a caller that must tell
    // them apart asks endpoint() again, as send_item does.
    if (!server || items_to_send(context.data_root).empty()) return Nothing{};
    // Whoever queued an item, it leaves scrubbed: a game's crash carries
    // paths, sign-ins and whatever the game printed.
    return upload_outbox(context.data_root, *server, context.send, context.now(), report_scrubber(context));
}

base::Result<std::string> send_item(const Context& context, const Item& item) {
    // Checked before queueing, so an item of a kind that is off never reaches the outbox.
    if (auto off = check_kind_allowed(context, item.kind())) return base::fail(*off);
    std::filesystem::path file;
    // An error is passed on by the macro, while false means the day's limit. On success, file
    // holds the item's place in the outbox, by which it is looked up among the refusals below.
    TORVANE_TRY_ASSIGN(const bool queued, queue_item(context.data_root, item, context.now(), &file));
    if (!queued) return base::fail("Today's limit for these is reached; try again tomorrow.");
    const auto outcome = upload_telemetry_now(context);
    // A refusal for good deletes the batch: it is never sent, so it is no success.
    const Refused* refused = std::holds_alternative<Sent>(outcome)    ? &std::get<Sent>(outcome).refused
                             : std::holds_alternative<Later>(outcome) ? &std::get<Later>(outcome).refused
                                                                       : nullptr;
    // The upload covers the whole outbox, and even a Sent outcome can list refusals, so this test
    // comes before the success one. If A and B were waiting and B is this item, a list holding B
    // fails here, while one holding only A goes on to the thanks.
    if (refused && std::ranges::find(*refused, file) != refused->end())
        return base::fail("The server refused it for good, so it is deleted and won't be sent again.");
    if (std::holds_alternative<Sent>(outcome)) return std::string("Sent. Thank you.");
    if (std::holds_alternative<Nothing>(outcome) && !endpoint(context))
        return std::string("Kept; sending is turned off here (TORVANE_TELEMETRY_URL=off).");
    return std::string("Kept; it will be sent the next time the launcher starts.");
}

base::Result<std::string> delete_collected_data(const Context& context) {
    auto consent = load_telemetry_consent(context.data_root);
    TORVANE_TRY(clear_outbox(context.data_root));
    std::string first;
    const auto server = endpoint(context);
    if (consent.install_id.empty()) {
        first = "Nothing was ever sent from here.";
    } else if (!server) {
        first = "Sending is turned off here (TORVANE_TELEMETRY_URL=off), so the server was not asked.";
    } else {
        // A failure returns before the ID is renewed, so the stored ID still names the data on the
        // server and a later try can ask again. The outbox has already been cleared by then.
        auto deleted = delete_sent_data(*server, consent.install_id, context.send);
        if (!deleted)
            return base::fail(fmt::format("The server could not be reached ({}). Try again later.",
                                          deleted.error().message()));
        first = "The server deleted everything sent from here.";
    }
    TORVANE_TRY(renew_install_id(consent));
    TORVANE_TRY(save_telemetry_consent(context.data_root, consent));
    return fmt::format("{} Nothing is waiting, and this install has a new ID.", first);
}

// Only the game knows the GPU it draws with and its screen: those texts say
// example, and what no text can mark as one (its memory, the screen's size) is
// left out rather than made up.
System example_game_system(System system) {
    system.gpu = "example: the GPU the game draws with";
    system.gpu_vendor = "example: nvidia";
    system.gpu_kind = "example: discrete";
    system.vram_mb = 0;
    system.driver = "example: 570.86";
    system.backend = "example: Vulkan";
    system.display.reset();
    return system;
}

SentPreview what_would_be_sent(const Context& context) {
    const auto waiting = items_to_send(context.data_root);
    // Real items take precedence over examples, and they go through the same report_scrubber as in
    // upload_telemetry_now, so the preview shows the scrubbed text.
    if (!waiting.empty()) {
        return {fmt::format("{} item{} waiting to be sent, exactly as they will leave (compressed):", waiting.size(),
                            waiting.size() == 1 ? "" : "s"),
                preview_batch(context.data_root, report_scrubber(context))};
    }
    const System system = example_game_system(context.probe(context.data_root));
    const std::uint32_t today = telemetry_day(context.now());
    Perf perf;
    perf.system = system;
    // Sample figures: a half-hour session and 14 empty buckets, the histogram size that
    // TELEMETRY_KINDS describes.
    perf.seconds = 1800;
    perf.frames.buckets.assign(14, 0);
    Crash crash;
    crash.system = system;
    crash.error = "example: panicked at crates/torvane-client/src/game:120:9: …";
    crash.stack = "example: torvane_client::game::Game::tick (crates/torvane-client/src/game:120:9)";
    crash.thread = "example: Render thread";
    crash.details = {{"Graphics", "example: the GPU the game draws with"}};
    Bug bug;
    bug.system = system;
    bug.text = "What you write.";
    // The batch exists only in memory and is not queued. The launcher's item carries its real
    // version, whereas the game's two are marked as examples.
    Batch batch{load_telemetry_consent(context.data_root).install_id,
                {Item{today, Source::Game, "example: v2026.10.15", perf},
                 Item{today, Source::Game, "example: v2026.10.15", crash},
                 Item{today, Source::Launcher, context.version, bug}}};
    return {"Nothing is waiting. One example of each kind, from this machine; the game fills in the GPU and screen it "
            "uses where these say example (a benchmark upload is the report itself, see docs/benchmark-report.md):",
            batch_json(batch, true)};
}

}  // namespace telemetry
