// Verified downloads: streamed to a part file, hashed while written, moved
// into place only when complete and matching.
#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "http_agent/http_agent.hpp"
#include "http_agent/text.hpp"
#include "platform/digest.hpp"
#include "platform/part_file.hpp"
#include "platform/process.hpp"
#include "platform/threads.hpp"

namespace http_agent {
namespace {

// Each read asks for at most this much, so progress moves often.
constexpr std::size_t chunk_size = 65536;

// The body is received into a ring of large buffers; the digest and the part
// file each take every buffer, in order, on a thread of their own, so
// receiving, hashing and writing overlap and the file sees large writes.
class Ring {
public:
    static constexpr std::size_t slots = 8;
    static constexpr std::size_t slot_size = 1 << 20;
    static constexpr int users = 2;

    Ring() : buffers_(slots, std::vector<char>(slot_size)), sizes_(slots, 0) {}

    // The next free buffer, once every user is done with it; empty after a stop.
    std::span<char> acquire() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || produced_ - *std::min_element(used_, used_ + users) < slots; });
        if (stopped_) return {};
        return buffers_[produced_ % slots];
    }
    // Hands the buffer from `acquire` over with `size` bytes in it.
    void publish(std::size_t size) {
        std::lock_guard lock(mutex_);
        sizes_[produced_ % slots] = size;
        ++produced_;
        changed_.notify_all();
    }
    // No more buffers: the users finish what was handed over.
    void finish() {
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }
    // Every user gives up at once.
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }
    bool stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

    // Gives each buffer in turn to `use` until the end or a stop; a `use` that
    // returns false (or throws) stops the whole ring.
    void consume(int user, const std::function<bool(std::string_view)>& use) {
        struct StopUnlessDrained {
            Ring& ring;
            bool drained = false;
            ~StopUnlessDrained() {
                if (!drained) ring.stop();
            }
        } guard{*this};
        for (std::uint64_t next = 0;; ++next) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopped_ || finished_ || produced_ > next; });
            if (stopped_) return;
            if (produced_ <= next) {
                guard.drained = true;
                return;
            }
            const std::string_view bytes(buffers_[next % slots].data(), sizes_[next % slots]);
            lock.unlock();
            if (!use(bytes)) return;
            lock.lock();
            used_[user] = next + 1;
            changed_.notify_all();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<char>> buffers_;
    std::vector<std::size_t> sizes_;
    std::uint64_t produced_ = 0;
    std::uint64_t used_[users] = {0, 0};
    bool finished_ = false;
    bool stopped_ = false;
};

// Joins the threads however the download ends, before the ring and the part
// file they use go away.
struct Joined {
    std::vector<std::thread> threads;
    ~Joined() {
        for (auto& thread : threads)
            if (thread.joinable()) thread.join();
    }
};

// Content-Length as an unsigned 64-bit number with an optional "+"; anything else is 0.
std::uint64_t content_length(const Response& response) {
    auto value = response.header("content-length");
    if (!value) return 0;
    std::string_view digits = *value;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return n;
}

std::string display_name(std::string_view url) {
    auto slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

bool digests_match(std::string_view a, std::string_view b) { return base::ascii_iequal(a, b); }

}  // namespace

base::Result<void> download_with_sha256(Session& session, std::string_view url, std::uint64_t expected_size,
                                            std::string_view expected_sha256,
                                            const std::filesystem::path& destination,
                                            const DownloadProgress& progress,
                                            const WebSettings& settings) {
    auto response = http_get(session, url, settings);
    TORVANE_TRY(response);
    const std::uint64_t total = expected_size != 0 ? expected_size : content_length(*response);
    const auto file = display_name(url);

    auto part_path = destination;
    part_path += fmt::format(".part-{}", platform::own_pid());
    auto part = TORVANE_TRY_VALUE(platform::PartFile::create(part_path));

    platform::digest::Hasher sha(platform::digest::Algorithm::sha256);
    std::optional<base::Error> write_error;
    Ring ring;
    Joined workers;
    workers.threads.push_back(platform::start_thread("download digest", [&] {
        ring.consume(0, [&](std::string_view bytes) {
            sha.update(bytes);
            return true;
        });
    }));
    workers.threads.push_back(platform::start_thread("download write", [&] {
        ring.consume(1, [&](std::string_view bytes) {
            auto written = part.write(bytes);
            if (!written) write_error = written.error();
            return written.has_value();
        });
    }));

    std::optional<base::Error> read_error;
    std::uint64_t received = 0;
    for (bool end = false; !end;) {
        const auto buffer = ring.acquire();
        if (buffer.empty()) break;
        std::size_t filled = 0;
        while (filled < buffer.size()) {
            auto n = response->read(buffer.subspan(filled, std::min(chunk_size, buffer.size() - filled)));
            if (!n) {
                read_error = n.error();
                break;
            }
            if (*n == 0) {
                end = true;
                break;
            }
            filled += *n;
            received += *n;
            if (progress) {
                auto fraction = std::min(static_cast<double>(received) / static_cast<double>(std::max<std::uint64_t>(total, 1)), 1.0);
                progress(static_cast<float>(fraction * 0.9));
            }
        }
        if (read_error) {
            ring.stop();
            break;
        }
        if (filled > 0) ring.publish(filled);
    }
    ring.finish();
    for (auto& thread : workers.threads) thread.join();
    // A write that failed came before any later read's failure.
    if (write_error) return base::fail(*write_error);
    if (read_error) return base::fail(fmt::format("Download interrupted: {}", read_error->message()));
    if (ring.stopped()) return base::fail("The download stopped unexpectedly");
    if (!digests_match(sha.finish_hex(), expected_sha256))
        return base::fail(fmt::format(
            "{} doesn't match its signed checksum (corrupted or tampered with), so it was not installed. Try again.",
            file));
    return part.move_to(destination);
}

}  // namespace http_agent
