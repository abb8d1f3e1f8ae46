/*
 * Sends the queued reports in batches and keeps the bookkeeping that limits how often this
 * happens. An upload run takes the telemetry lock, lists and scrubs the items, groups their
 * positions by count and size, then compresses and hands over one batch at a time. The HTTP status
 * decides what follows: files go once their batch is accepted or refused for good, while other
 * answers stop the run and set a wait. The preview shares the scrubbing and the JSON writing with
 * the upload.
 */
#include "torvane-telemetry/upload.hpp"

#include <algorithm>

#include "base/unicode.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/dynamic_library.hpp"
#include "platform/files.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/files.hpp"

namespace fs = std::filesystem;

namespace telemetry {
namespace {

// libzstd's one-shot calls, resolved on the first batch so that commands that
// send nothing never load it.
struct Zstd {
    std::size_t (*compress_bound)(std::size_t) = nullptr;
    std::size_t (*compress)(void*, std::size_t, const void*, std::size_t, int) = nullptr;
    unsigned (*is_error)(std::size_t) = nullptr;
};

base::Result<const Zstd*> zstd() {
    // Initialised once per process, a returned error included: later calls get the same error
    // without trying to load again.
    static const base::Result<Zstd> loaded = []() -> base::Result<Zstd> {
        TORVANE_TRY_ASSIGN(auto library, platform::DynamicLibrary::open("libzstd.so.1"));
        Zstd z;
        TORVANE_TRY(library.resolve("ZSTD_compressBound", z.compress_bound));
        TORVANE_TRY(library.resolve("ZSTD_compress", z.compress));
        TORVANE_TRY(library.resolve("ZSTD_isError", z.is_error));
        return z;
    }();
    if (!loaded) return base::fail(loaded.error());
    return &*loaded;
}

fs::path state_path(const fs::path& data_root) { return telemetry_folder(data_root) / "upload.json"; }

bool taken(int status) { return status >= 200 && status < 300; }
// 429 means too many requests, so its items are kept for a later try. Statuses such as 302 or 503
// fall in neither group and also lead to a wait.
bool refused_for_good(int status) { return status >= 400 && status < 500 && status != 429; }

void remove_quietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

State load_state(const fs::path& data_root) {
    auto text = platform::read_bytes(state_path(data_root), 4096);
    // An unreadable or undecodable file counts as a fresh state: no batches, no failures and no
    // wait.
    if (!text) return {};
    auto state = json::decode_bytes<State>(*text);
    return state ? *state : State{};
}

void save_state(const fs::path& data_root, const State& state) {
    (void)write_atomically(state_path(data_root), json::to_string(state));
}

std::uint64_t wait_after(std::uint32_t failures) {
    if (failures == 0) return 0;
    // Tested before the shift, so that a large count cannot shift past 64 bits. 11 failures give
    // 61440 s; 12 would give 122880 s and are cut to 86400.
    if (failures > 12) return 86'400;
    return std::min<std::uint64_t>(60ull << (failures - 1), 86'400);
}

std::optional<std::string> telemetry_endpoint(std::optional<std::string_view> value, std::string_view built_in) {
    if (!value) return std::string(built_in);
    std::string_view trimmed = base::unicode::trim(*value);
    if (trimmed.empty()) return std::string(built_in);
    // Compared with letter case kept and before slashes are stripped, so only these exact words
    // turn sending off.
    if (trimmed == "0" || trimmed == "off" || trimmed == "none") return std::nullopt;
    while (trimmed.ends_with('/')) trimmed.remove_suffix(1);
    return std::string(trimmed);
}

std::string batch_json(const Batch& batch, bool pretty) {
    json::Writer w(pretty);
    w.begin_object();
    w.key("schema");
    w.u64(1);
    w.key("install_id");
    w.string(batch.install_id);
    w.key("items");
    w.begin_array();
    for (const auto& item : batch.items) json::Codec<Item>::write(w, item);
    w.end_array();
    w.end_object();
    return w.take();
}

std::vector<std::vector<std::size_t>> split_into_batches(const std::vector<Item>& items) {
    std::vector<std::vector<std::size_t>> batches;
    std::size_t running = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t size = to_json_compact(items[i]).size() + 1;
        // The extra byte in size is for the comma between items. An item larger than batch_bytes
        // still gets a batch of its own. With small items the count decides: 130 of them give
        // batches of 64, 64 and 2.
        if (batches.empty() || batches.back().size() >= batch_items || running + size > batch_bytes) {
            batches.emplace_back();
            running = size;
        } else {
            running += size;
        }
        batches.back().push_back(i);
    }
    return batches;
}

base::Result<std::string> compress_batch(const Batch& batch) {
    TORVANE_TRY_ASSIGN(const Zstd* z, zstd());
    const std::string text = batch_json(batch, false);
    std::string out(z->compress_bound(text.size()), '\0');
    const std::size_t n = z->compress(out.data(), out.size(), text.data(), text.size(), 1);
    // The return value is either a size or an error code, so it must be tested before it is used
    // as a length.
    if (z->is_error(n)) return base::fail(base::Error("the batch could not be compressed"));
    out.resize(n);
    return out;
}

Item scrubbed_item(const Scrubber& scrubber, Item item) {
    struct Scrub {
        const Scrubber& scrubber;
        void operator()(Perf&) const {}
        void operator()(Crash& crash) const {
            for (auto* text : {&crash.error, &crash.stack, &crash.thread}) *text = scrubber.scrub(*text);
            // Two names that become equal by scrubbing both stay, as this is a list of pairs and
            // not a map.
            for (auto& [name, value] : crash.details) {
                name = scrubber.scrub(name);
                value = scrubber.scrub(value);
            }
        }
        void operator()(Bug& bug) const {
            bug.text = scrubber.scrub(bug.text);
            if (bug.log) bug.log = scrubber.scrub(*bug.log);
        }
        void operator()(json::Value& value) const { scrub_json(scrubber, value); }
    };
    std::visit(Scrub{scrubber}, item.payload);
    return item;
}

UploadOutcome upload_outbox(const fs::path& data_root, std::string_view endpoint, const Send& send,
                            std::uint64_t now_secs, const Scrubber& scrubber) {
    if (items_to_send(data_root).empty()) return Nothing{};
    auto lock = lock_telemetry(data_root);
    if (!lock) return Failed{lock.error().message()};
    // Listed again under the lock: another run may have sent some meanwhile.
    auto queued = items_to_send(data_root);
    if (queued.empty()) return Nothing{};
    const auto consent = load_telemetry_consent(data_root);
    State state = load_state(data_root);
    const auto today = telemetry_day(now_secs);
    // A new day clears only the batch count; failures and retry_at carry over, so a wait goes on
    // past midnight.
    if (state.day != today) {
        state.day = today;
        state.batches = 0;
    }
    if (now_secs < state.retry_at || state.batches >= daily_batches) return Later{};

    std::vector<Item> items;
    items.reserve(queued.size());
    // Kept in the order of queued, because the positions from split_into_batches index both lists.
    for (const auto& q : queued) items.push_back(scrubbed_item(scrubber, q.item));
    const std::string url = std::string(endpoint) + "/v1/batch";
    Sent sent;
    for (const auto& positions : split_into_batches(items)) {
        if (state.batches >= daily_batches) break;
        Batch batch{consent.install_id, {}};
        for (auto i : positions) batch.items.push_back(items[i]);
        auto body = compress_batch(batch);
        if (!body) return Failed{body.error().message()};
        auto status = send(Exchange{"POST", url, {{"Content-Type", "application/json"}, {"Content-Encoding", "zstd"}},
                                    std::move(*body)});
        // A refused batch counts towards the day's limit like an accepted one, but leaves the
        // failure count as it is.
        if (status && (taken(*status) || refused_for_good(*status))) {
            ++state.batches;
            if (taken(*status)) {
                state.failures = 0;
                sent.items += positions.size();
                ++sent.batches;
            }
            for (auto i : positions) {
                remove_quietly(queued[i].path);
                if (!taken(*status)) sent.refused.push_back(queued[i].path);
            }
            continue;
        }
        // The batches finished earlier in this run stay counted in the saved state. A first
        // failure sets retry_at to now_secs + 60.
        state.failures = std::min(state.failures + 1, failures_counted);
        state.retry_at = now_secs + wait_after(state.failures);
        save_state(data_root, state);
        return Failed{status ? "the server answered " + std::to_string(*status) : status.error().message()};
    }
    save_state(data_root, state);
    // At least one batch was tried to get here, so none taken means that each one tried was
    // refused.
    if (sent.batches == 0) return Later{std::move(sent.refused)};
    return sent;
}

std::string preview_batch(const fs::path& data_root, const Scrubber& scrubber) {
    // All queued items go into one batch here, without the size, count or daily limits.
    Batch batch{load_telemetry_consent(data_root).install_id, {}};
    for (auto& queued : items_to_send(data_root)) batch.items.push_back(scrubbed_item(scrubber, std::move(queued.item)));
    return batch_json(batch, true);
}

base::Result<void> delete_sent_data(std::string_view endpoint, std::string_view install_id, const Send& send) {
    // The ID becomes part of the URL path, so text that fails this check stops before send is
    // called.
    if (!is_install_id(install_id)) return base::fail(base::Error("no install ID: nothing was sent"));
    auto status = send(Exchange{"DELETE", std::string(endpoint) + "/v1/installs/" + std::string(install_id), {}, {}});
    if (!status) return base::fail(status.error());
    if (!taken(*status)) return base::fail(base::Error("the server answered " + std::to_string(*status)));
    return {};
}

}  // namespace telemetry
