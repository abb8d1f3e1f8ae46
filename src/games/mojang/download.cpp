// Verified downloads, file placement and the download batches.
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "http_agent/receive.hpp"
#include "mojang/mojang.hpp"
#include "platform/digest.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"

namespace mojang {
namespace {

// Display only: which batch runs now, as the home page's bar shows it.
std::atomic<std::uint64_t> download_total{0};
std::atomic<std::uint64_t> download_done{0};
// The window's Cancel beside that bar: it ends the run of batches under way;
// only the start of the next run clears it.
std::atomic<bool> download_cancel{false};

constexpr std::size_t read_chunk = 1024 * 1024;

}  // namespace

base::Result<std::string> fetch_url_bytes(http_agent::Session& session, std::string_view url) {
    auto agent = http_agent::shared_http_agent(session, "mojang", http_agent::proxy_for_url(session, url));
    TORVANE_TRY_ASSIGN(auto response, agent.get(url));
    if (response.status() >= 400) return base::fail(fmt::format("answered HTTP {}", response.status()));
    return response.read_all(http_agent::body_limit::game_file);
}

Fetch session_fetch(http_agent::Session& session) {
    return [&session](std::string_view url) { return fetch_url_bytes(session, url); };
}

std::string bytes_sha1_hex(std::string_view bytes) {
    return platform::digest::hex_of(platform::digest::Algorithm::sha1, bytes);
}

std::optional<std::string> file_sha1(const std::filesystem::path& path) {
    auto file = platform::open_file(path, platform::Access::Read, {.no_wait = true});
    if (!file) return std::nullopt;
    platform::digest::Hasher sha(platform::digest::Algorithm::sha1);
    // One buffer per worker thread: a re-check digests thousands of small
    // files, and a fresh 1 MiB for each would cost more than reading them.
    thread_local std::vector<char> buffer(read_chunk);
    while (true) {
        auto n = platform::read_some(file->get(), buffer.data(), buffer.size(), path);
        if (!n) return std::nullopt;  // a folder reads as EISDIR
        if (*n == 0) break;
        sha.update(std::string_view(buffer.data(), *n));
    }
    return sha.finish_hex();
}

base::Result<void> write_via_partial(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return base::fail(base::file_error(path, ec.value()));
    // Every failure names the final path; a ".partial" written so far stays
    // (the next write empties it), so the final name never holds half a file.
    const auto named = [&path](const base::Error& error) -> base::Result<void> {
        if (error.os_code() == 0) return base::unexpected(error);
        return base::fail(base::file_error(path, error.os_code()));
    };
    const auto partial = path.parent_path() / (path.filename().string() + ".partial");
    {
        auto file = platform::create_plain_file(partial, 0644);
        if (!file) return named(file.error());
        if (auto written = platform::write_all(file->get(), bytes, partial); !written) return named(written.error());
        if (auto flushed = platform::sync_fd(file->get(), partial); !flushed) return named(flushed.error());
    }
    if (auto renamed = platform::rename_entry(partial, path); !renamed) return named(renamed.error());
    return {};
}

base::Result<std::string> fetch_verified(const Fetch& fetch, std::string_view url, std::string_view sha1) {
    TORVANE_TRY_ASSIGN(auto body, fetch(url));
    auto actual = bytes_sha1_hex(body);
    if (actual != sha1) return base::fail(fmt::format("is not the one Torvane pins (sha1 {})", actual));
    return body;
}

base::Result<void> fetch_pinned_version_file(const MinecraftPins& pins, const std::filesystem::path& target,
                                                 const Fetch& fetch, const base::Progress& progress) {
    if (auto have = file_sha1(target))
        for (const auto& accepted : pins.version_file_sha1s)
            if (*have == accepted) return {};
    if (pins.version_file_sha1s.empty())
        return base::fail(fmt::format("Mojang's {} version file has no pinned sha1", pins.version));
    if (progress) progress(fmt::format("Downloading the {} version file from Mojang", pins.version));
    const auto& sha1 = pins.version_file_sha1s.front();
    auto url = fmt::format("{}/v1/packages/{}/{}.json", endpoints::mojang_meta, sha1, pins.version);
    auto body = fetch_verified(fetch, url, sha1);
    if (!body)
        return base::fail(
            body.error().with_message(fmt::format("Mojang's {} version file {}", pins.version, body.error().message())));
    return write_via_partial(target, *body);
}

base::Result<void> make_junction(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code ec;
    std::filesystem::create_directory_symlink(target, link, ec);
    if (ec) return base::fail(base::file_error(link, ec.value()));
    return {};
}

namespace {

// Places a fetched item's bytes through the verified receiver: its size and
// its pin are checked on the way to the part file.
base::Result<void> place_item(const DownloadItem& item, std::string_view body, const std::atomic<bool>* cancel) {
    std::error_code ec;
    std::filesystem::create_directories(item.dest.parent_path(), ec);
    if (ec) return base::fail(base::file_error(item.dest, ec.value()));
    std::string_view rest = body;
    auto placed = http_agent::receive_verified(
        [&rest](std::span<char> buffer) -> base::Result<std::size_t> {
            const auto n = std::min(buffer.size(), rest.size());
            std::copy_n(rest.data(), n, buffer.data());
            rest.remove_prefix(n);
            return n;
        },
        http_agent::unique_part_path_for(item.dest), item.dest,
        {.algorithm = platform::digest::Algorithm::sha1, .digest = item.sha1, .digest_case_counts = true, .size = item.size},
        {.progress = {}, .cancel = cancel});
    if (placed) return {};
    using Kind = http_agent::ReceiveFault::Kind;
    const auto& fault = placed.error();
    switch (fault.kind) {
        case Kind::too_large:
        case Kind::short_size:
            return base::fail(fmt::format("{} is {} bytes, not the {} Mojang lists", item.url, body.size(), *item.size));
        case Kind::digest:
            return base::fail(fmt::format("{} is not the one Torvane pins (sha1 {})", item.url, fault.actual));
        case Kind::cancelled: return base::fail(base::ErrorKind::Cancelled, std::string(cancelled_text));
        case Kind::read:
        case Kind::write: break;
    }
    if (fault.cause->os_code() != 0) return base::fail(base::file_error(item.dest, fault.cause->os_code()));
    return base::fail(*fault.cause);
}

}  // namespace

Fetch retrying_fetch(Fetch inner) {
    return [inner = std::move(inner)](std::string_view url) -> base::Result<std::string> {
        auto result = inner(url);
        for (int attempt = 1; attempt < 3 && !result; ++attempt) result = inner(url);
        return result;
    };
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> mojang_download_progress() {
    auto total = download_total.load();
    if (total == 0) return std::nullopt;
    return std::pair{std::min(download_done.load(), total), total};
}

void cancel_mojang_download() { download_cancel.store(true); }

void clear_mojang_download_cancel() { download_cancel.store(false); }

void run_download_workers(const std::function<void()>& worker, unsigned threads, std::size_t items,
                          const std::atomic<std::uint64_t>& done, const base::Progress& progress,
                          std::chrono::milliseconds wake) {
    // Nothing to fetch: no worker to wait for, so no count line either, however
    // slowly a thread would have started.
    if (items == 0) return;
    std::size_t count = threads == 0 ? 1 : std::max<std::size_t>(1, std::min<std::size_t>(threads, items));
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = count;
    std::exception_ptr fault;
    std::vector<std::jthread> pool;
    pool.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        pool.emplace_back([&] {
            std::exception_ptr caught;
            try {
                worker();
            } catch (...) {
                caught = std::current_exception();
            }
            std::lock_guard lock(mutex);
            if (caught && !fault) fault = caught;
            if (--running == 0) finished.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        // The wait ends early when the last worker is done, so a short batch
        // costs no full wake.
        for (unsigned wakes = 1; !finished.wait_for(lock, wake, [&] { return running == 0; }); ++wakes) {
            if (wakes % 10 != 0 || !progress) continue;
            lock.unlock();
            progress(fmt::format("{} of {} files", done.load(), items));
            lock.lock();
        }
    }
    pool.clear();
    if (fault) std::rethrow_exception(fault);
}

base::Result<void> download_batch(std::vector<DownloadItem> items, const Fetch& fetch,
                                      const BatchOptions& options) {
    // One destination, one writer: a version file that lists a library twice
    // must not have two workers racing on the same file.
    {
        std::set<std::filesystem::path> seen;
        std::vector<DownloadItem> unique;
        unique.reserve(items.size());
        for (auto& item : items)
            if (seen.insert(item.dest).second) unique.push_back(std::move(item));
        items = std::move(unique);
    }
    const std::size_t total = items.size();
    download_total.store(total);
    download_done.store(0);
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> failures{0};
    std::atomic<std::uint64_t> done{0};
    std::mutex first_mutex;
    std::optional<std::string> first_error;
    bool cancelled = false;
    auto record = [&](std::string message, bool is_cancel = false) {
        std::lock_guard lock(first_mutex);
        if (!first_error) {
            first_error = std::move(message);
            cancelled = is_cancel;
        }
    };
    auto has_error = [&] {
        std::lock_guard lock(first_mutex);
        return first_error.has_value();
    };
    auto worker = [&] {
        while (true) {
            auto index = next.fetch_add(1);
            if (index >= total) return;
            if (options.stop_at_first_error && has_error()) return;
            if (options.progress.cancelled() || download_cancel.load()) {
                record(std::string(cancelled_text), true);
                return;
            }
            const auto& item = items[index];
            auto have = file_sha1(item.dest);
            if (!have || *have != item.sha1) {
                auto body = fetch(item.url);
                auto placed = body ? place_item(item, *body, options.progress.cancel_flag())
                                   : base::fail(fmt::format("{} {}", item.url, body.error().message()));
                if (!placed && placed.error().kind() == base::ErrorKind::Cancelled) {
                    record(placed.error().message(), true);
                    return;
                }
                if (!placed) {
                    failures.fetch_add(1);
                    record(placed.error().message());
                }
            }
            done.fetch_add(1);
            download_done.fetch_add(1);
        }
    };
    run_download_workers(worker, options.threads, total, done, options.progress, options.wake);
    download_total.store(0);
    // A cancel that came while the last files were under way found no file
    // left to refuse: the batch still ends cancelled, else the run would go on
    // to its next step as if nothing had been asked.
    if (!first_error && (options.progress.cancelled() || download_cancel.load()))
        return base::fail(base::ErrorKind::Cancelled, std::string(cancelled_text));
    if (!first_error) return {};
    if (cancelled) return base::fail(base::ErrorKind::Cancelled, *first_error);
    if (options.stop_at_first_error) return base::fail(*first_error);
    return base::fail(fmt::format("{} of {} files failed, the first: {}", failures.load(), total,
                                  *first_error));
}

}  // namespace mojang
