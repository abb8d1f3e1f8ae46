// Sending the outbox: compressed batches of at most 64 items and about 1 MiB,
// at most 8 batches a UTC day, and a doubling wait after failures, kept in
// telemetry/upload.json. The HTTP exchange itself is the caller's (`Send`), so
// this library stays below the launcher's HTTP client.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"
#include "torvane-telemetry/outbox.hpp"
#include "torvane-telemetry/scrub.hpp"

namespace telemetry {

inline constexpr std::size_t batch_items = 64;
inline constexpr std::size_t batch_bytes = 1'047'552;
inline constexpr std::uint32_t daily_batches = 8;
inline constexpr std::uint32_t failures_counted = 16;

// The bookkeeping of telemetry/upload.json.
struct State {
    std::uint32_t day = 0;
    std::uint32_t batches = 0;
    std::uint32_t failures = 0;
    std::uint64_t retry_at = 0;
    bool operator==(const State&) const = default;
};
State load_state(const std::filesystem::path& data_root);
void save_state(const std::filesystem::path& data_root, const State& state);
// 60 s doubled for each failure after the first, at most a day.
std::uint64_t wait_after(std::uint32_t failures);

// The base URL without trailing "/", or none when sending is off. `value` is
// TORVANE_TELEMETRY_URL as read now (none: unset or not UTF-8).
std::optional<std::string> telemetry_endpoint(std::optional<std::string_view> value, std::string_view built_in);

struct Batch {
    std::string install_id;
    std::vector<Item> items;
};
std::string batch_json(const Batch& batch, bool pretty);
// Item positions of each batch, in order, under the count and size limits.
std::vector<std::vector<std::size_t>> split_into_batches(const std::vector<Item>& items);
// The compact text as one Zstandard frame at the fastest regular level.
base::Result<std::string> compress_batch(const Batch& batch);

// One HTTP exchange: the status of the answer, or the client's description of
// why there was none.
struct Exchange {
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};
using Send = std::function<base::Result<int>(const Exchange&)>;

struct Nothing {};
// The collector refused some batches for good (an answer of 400 to 499 but
// 429): their items' files, gone from the outbox.
using Refused = std::vector<std::filesystem::path>;
struct Later {
    Refused refused;
};
struct Sent {
    std::uint64_t items = 0;
    std::uint64_t batches = 0;
    Refused refused;
};
struct Failed {
    std::string text;
};
using UploadOutcome = std::variant<Nothing, Later, Sent, Failed>;

// The item as it may leave: its free texts scrubbed (a game's crash names
// paths, sign-ins and whatever the game printed); the machine's description
// and the numbers stay.
Item scrubbed_item(const Scrubber& scrubber, Item item);

// One upload run, under the telemetry lock so that two runs never send an item
// twice. Only a 2xx answer counts as taken: a redirect is a failed attempt.
// Every item leaves through `scrubber`, whoever queued it.
UploadOutcome upload_outbox(const std::filesystem::path& data_root, std::string_view endpoint, const Send& send,
                            std::uint64_t now_secs, const Scrubber& scrubber = Scrubber());
// What would be sent now, pretty, scrubbed as it would leave; sends and writes nothing.
std::string preview_batch(const std::filesystem::path& data_root, const Scrubber& scrubber = Scrubber());
// DELETE {endpoint}/v1/installs/{id}; the failure text when it was not confirmed.
base::Result<void> delete_sent_data(std::string_view endpoint, std::string_view install_id, const Send& send);

}  // namespace telemetry

template <>
struct json::Describe<telemetry::State> {
    static constexpr std::string_view name = "State";
    static constexpr bool counts_surplus = true;
    static constexpr std::array fields = {
        field<&telemetry::State::day>("day", defaulted),
        field<&telemetry::State::batches>("batches", defaulted),
        field<&telemetry::State::failures>("failures", defaulted),
        field<&telemetry::State::retry_at>("retry_at", defaulted),
    };
};
