// The launcher's side of telemetry: the player's choices, the items the
// launcher makes, sending the outbox and deleting what was sent. Every text
// it returns is a sentence for the player. The data root, the clock, the
// environment's endpoint and the HTTP exchange are passed in.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/files.hpp"
#include "torvane-telemetry/live.hpp"
#include "torvane-telemetry/scrub.hpp"
#include "torvane-telemetry/upload.hpp"

namespace run_context {
class Folders;
}

namespace telemetry {

struct KindText {
    std::string_view title;
    std::string_view description;
};
extern const std::array<KindText, 4> TELEMETRY_KINDS;
extern const std::string_view PING_EXPLANATION;

// What is known of this machine: its system, processor, memory, drive and power.
System this_machine(const std::filesystem::path& folder);

struct Context {
    std::filesystem::path data_root;  // the game data root
    std::filesystem::path launcher_home;  // where the saved accounts are
    std::function<std::uint64_t()> now = now_seconds;
    // TORVANE_TELEMETRY_URL as it reads at each call.
    std::function<std::optional<std::string>()> endpoint_variable;
    Send send;  // one HTTP exchange, no proxy, 10 s
    // The body of a GET: no proxy, up to 5 redirects, 5 s in all, at most
    // 10 MiB; a status of 400 or more fails.
    std::function<base::Result<std::string>(const std::string& url)> fetch;
    std::string version;  // the launcher's own, stamped on the items it makes
    // This machine, with the drive of the folder given.
    std::function<System(const std::filesystem::path&)> probe = this_machine;

    run_context::Folders folders() const;
};

// The context of this process: TORVANE_TELEMETRY_URL, the system clock, and
// a fresh HTTP client per request without proxy or redirects.
Context process_context(std::filesystem::path data_root, std::filesystem::path launcher_home);

std::optional<std::string> endpoint(const Context& context);
base::Result<std::vector<Kind>> parse_kinds(const std::vector<std::string>& words);
base::Result<Consent> set_kinds(const Context& context, const std::vector<Kind>& kinds, bool on);
// Saves the answer, then drops the queued items of kinds now off.
base::Result<Consent> save_choices(const Context& context, const Choices& choices);
json::Value telemetry_status(const Context& context);
std::optional<std::string> check_kind_allowed(const Context& context, Kind kind);
UploadOutcome upload_telemetry_now(const Context& context);

// The scrubber that also knows the player's names: saved accounts (names
// and ids), offline names, and each world's folder name and LevelName.
Scrubber report_scrubber(const Context& context);
// The end of the game's log without chat lines, scrubbed, at most 64 KiB
// from a line start; none when there is no log.
std::optional<std::string> bug_report_log(const Context& context);
// Checked, scrubbed and not yet queued.
base::Result<Item> make_bug_report(const Context& context, std::string_view text, bool with_log);
base::Result<Item> make_benchmark_item(const Context& context, const std::filesystem::path& file);
base::Result<std::string> send_item(const Context& context, const Item& item);
base::Result<std::string> delete_collected_data(const Context& context);

struct SentPreview {
    std::string header;
    std::string json;
};
SentPreview what_would_be_sent(const Context& context);
System example_game_system(System system);

}  // namespace telemetry

namespace telemetry {

// The players of the live count; none when sending is off or on any failure.
std::optional<std::uint64_t> live_player_count(const Context& context);
// A game server's players after its SRV record; none on any failure.
std::optional<ServerPlayers> ping_server_players(std::string_view address);

// The address the official server's poller pings: the one the community
// links gave, else the built-in one. Shared by the window and the poller.
class StatusServerAddress {
public:
    // Trimmed; an empty address is kept too (and then pings nothing).
    void set(std::string_view address);
    std::string get() const;

private:
    mutable std::shared_mutex mutex_;
    std::optional<std::string> stored_;
};

// The process's one status server address, shared by the poller and
// whoever learns the community links.
std::shared_ptr<StatusServerAddress> status_server_address();
// Stores the address the server status poller pings, trimmed.
void set_status_server_address(std::string_view address);

// Sends the outbox once on a thread of its own; nobody waits for it (`done`,
// when given, is told at its end).
void send_outbox_at_start(Context context, std::function<void()> done = {});
// Each starts its poller (the first call at once, then every minute, until a
// post fails) only while sending is on; false when it was not started.
bool start_live_count_poller(Context context, std::function<bool(std::optional<std::uint64_t>)> post);
bool start_server_status_poller(const Context& context, std::shared_ptr<const StatusServerAddress> address,
                                std::function<bool(std::optional<std::uint64_t>)> post);

// Sends the outbox once on a thread of its own and waits for it at most
// `wait` (the quit must not hang on a slow service); an upload still running
// then is cut off with the process, and what it had not sent stays queued.
void send_outbox_at_exit(Context context, std::chrono::milliseconds wait = std::chrono::seconds(3));

}  // namespace telemetry
