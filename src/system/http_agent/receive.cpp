#include "http_agent/receive.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/part_file.hpp"
#include "platform/process.hpp"
#include "platform/threads.hpp"

namespace http_agent {
namespace {

// Each read asks for at most this much, so progress moves often.
constexpr std::size_t chunk_size = 65536;
// From this size on, hashing and writing get threads of their own.
constexpr std::uint64_t overlap_from = 4 << 20;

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

using Kind = ReceiveFault::Kind;

base::unexpected<ReceiveFault> fault(Kind kind, std::uint64_t received, std::optional<base::Error> cause = {}) {
    return base::unexpected<ReceiveFault>(ReceiveFault{kind, std::move(cause), received, {}});
}

// The checks made as bytes come in, the same on both paths.
struct Tally {
    const Expected& expected;
    const ReceiveOptions& options;
    std::uint64_t received = 0;

    bool cancelled() const { return options.cancel && options.cancel->load(); }
    // Counts `n` more bytes; false when that is more than may come.
    bool take(std::size_t n) {
        received += n;
        return received <= expected.limit && (!expected.size || received <= *expected.size);
    }
    void report() const {
        if (options.progress) options.progress(received);
    }
};

base::expected<std::uint64_t, ReceiveFault> place(platform::PartFile& part, std::string actual,
                                                  const std::filesystem::path& destination, const Tally& tally) {
    const auto& expected = tally.expected;
    if (expected.size && tally.received != *expected.size) return fault(Kind::short_size, tally.received);
    const bool same = expected.digest_case_counts ? actual == expected.digest
                                                  : base::ascii_iequal(actual, expected.digest);
    if (!same) {
        auto wrong = fault(Kind::digest, tally.received);
        wrong.error().actual = std::move(actual);
        return wrong;
    }
    auto moved = tally.options.flush ? part.move_to(destination) : part.move_unflushed_to(destination);
    if (!moved) return fault(Kind::write, tally.received, moved.error());
    return tally.received;
}

base::expected<std::uint64_t, ReceiveFault> receive_in_turn(const ReadSome& read, platform::PartFile& part,
                                                            const std::filesystem::path& destination,
                                                            Tally& tally) {
    platform::digest::Hasher hasher(tally.expected.algorithm);
    std::vector<char> buffer(chunk_size);
    for (;;) {
        if (tally.cancelled()) return fault(Kind::cancelled, tally.received);
        auto n = read(std::span<char>(buffer));
        if (!n) return fault(Kind::read, tally.received, n.error());
        if (*n == 0) break;
        if (!tally.take(*n)) return fault(Kind::too_large, tally.received);
        const std::string_view chunk(buffer.data(), *n);
        hasher.update(chunk);
        if (auto written = part.write(chunk); !written) return fault(Kind::write, tally.received, written.error());
        tally.report();
    }
    return place(part, hasher.finish_hex(), destination, tally);
}

base::expected<std::uint64_t, ReceiveFault> receive_overlapped(const ReadSome& read, platform::PartFile& part,
                                                               const std::filesystem::path& destination,
                                                               Tally& tally) {
    platform::digest::Hasher hasher(tally.expected.algorithm);
    std::optional<base::Error> write_error;
    Ring ring;
    Joined workers;
    workers.threads.push_back(platform::start_thread("download digest", [&] {
        ring.consume(0, [&](std::string_view bytes) {
            hasher.update(bytes);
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

    std::optional<base::unexpected<ReceiveFault>> stop;
    for (bool end = false; !end;) {
        const auto buffer = ring.acquire();
        if (buffer.empty()) break;
        std::size_t filled = 0;
        while (filled < buffer.size()) {
            if (tally.cancelled()) {
                stop = fault(Kind::cancelled, tally.received);
                break;
            }
            auto n = read(buffer.subspan(filled, std::min(chunk_size, buffer.size() - filled)));
            if (!n) {
                stop = fault(Kind::read, tally.received, n.error());
                break;
            }
            if (*n == 0) {
                end = true;
                break;
            }
            filled += *n;
            if (!tally.take(*n)) {
                stop = fault(Kind::too_large, tally.received);
                break;
            }
            tally.report();
        }
        if (stop) {
            ring.stop();
            break;
        }
        if (filled > 0) ring.publish(filled);
    }
    ring.finish();
    for (auto& thread : workers.threads) thread.join();
    // A write that failed came before any later read's failure.
    if (write_error) return fault(Kind::write, tally.received, *write_error);
    if (stop) return *stop;
    if (ring.stopped()) return fault(Kind::write, tally.received, base::Error("The download stopped unexpectedly"));
    return place(part, hasher.finish_hex(), destination, tally);
}

}  // namespace

std::filesystem::path part_path_for(const std::filesystem::path& destination) {
    auto part = destination;
    part += fmt::format(".part-{}", platform::own_pid());
    return part;
}

std::filesystem::path unique_part_path_for(const std::filesystem::path& destination) {
    static std::atomic<std::uint64_t> counter{0};
    auto part = destination;
    part += fmt::format(".part-{}-{}", platform::own_pid(), counter.fetch_add(1));
    return part;
}

base::expected<std::uint64_t, ReceiveFault> receive_verified(const ReadSome& read, const std::filesystem::path& part,
                                                             const std::filesystem::path& destination,
                                                             const Expected& expected,
                                                             const ReceiveOptions& options) {
    auto file = platform::PartFile::create(part);
    if (!file) return fault(Kind::write, 0, file.error());
    Tally tally{expected, options};
    const bool overlap = !options.size_hint || *options.size_hint >= overlap_from;
    return overlap ? receive_overlapped(read, *file, destination, tally)
                   : receive_in_turn(read, *file, destination, tally);
}

}  // namespace http_agent
