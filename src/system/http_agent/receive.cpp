/*
 * Streams bytes from a reader into a part file, then checks them and renames the file into place.
 * receive_verified creates the part file and a Tally, receive_chunks runs the loop of read, count,
 * hash and write, and place compares size and digest before closing and renaming. The Tally
 * carries the byte count through both steps, so a fault from either tells how far the transfer
 * got.
 */
#include "http_agent/receive.hpp"

#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/part_file.hpp"
#include "platform/process.hpp"

namespace http_agent {
namespace {

// One buffer of this size per transfer, reused for every read, so a download
// holds no more of the file in memory whatever its size.
constexpr std::size_t chunk_size = 65536;

using Kind = ReceiveFault::Kind;

base::unexpected<ReceiveFault> fault(Kind kind, std::uint64_t received, std::optional<base::Error> cause = {}) {
    return base::unexpected<ReceiveFault>(ReceiveFault{kind, std::move(cause), false, received, {}});
}

// Sets `writing`, which fault leaves false, so a failed chunk write or close can be told from a
// failed create or rename, which also have kind `write`.
base::unexpected<ReceiveFault> write_fault(std::uint64_t received, base::Error cause) {
    auto failed = fault(Kind::write, received, std::move(cause));
    failed.error().writing = true;
    return failed;
}

// The checks made as bytes come in.
struct Tally {
    // Both are references to what receive_verified was given, so a Tally must not outlive that
    // call.
    const Expected& expected;
    const ReceiveOptions& options;
    std::uint64_t received = 0;

    bool cancelled() const { return options.cancel && options.cancel->load(); }
    // Counts `n` more bytes; false when that is more than may come.
    bool take(std::size_t n) {
        // The count grows even when the check fails, so a too_large fault includes the bytes that
        // went over: with size 80 and 60 received, a chunk of 30 gives 90 and false.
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
    // Tested before the digest, so a source that ended early is reported as short_size and not as
    // a digest mismatch. Too many bytes were already refused by take.
    if (expected.size && tally.received != *expected.size) return fault(Kind::short_size, tally.received);
    const bool same = expected.digest_case_counts ? actual == expected.digest
                                                  : base::ascii_iequal(actual, expected.digest);
    if (!same) {
        auto wrong = fault(Kind::digest, tally.received);
        wrong.error().actual = std::move(actual);
        return wrong;
    }
    if (auto closed = part.close(tally.options.flush); !closed) return write_fault(tally.received, closed.error());
    auto moved = tally.options.flush ? part.move_to(destination) : part.move_unflushed_to(destination);
    if (!moved) return fault(Kind::write, tally.received, moved.error());
    return tally.received;
}

// Each chunk is counted, hashed and written before the next is read into the
// one buffer; progress is told once the chunk is written.
base::expected<std::uint64_t, ReceiveFault> receive_chunks(const ReadSome& read, platform::PartFile& part,
                                                           const std::filesystem::path& destination, Tally& tally) {
    platform::digest::Hasher hasher(tally.expected.algorithm);
    std::vector<char> buffer(chunk_size);
    for (;;) {
        // A cancel is seen between chunks only; a read that blocks holds it up until it returns.
        if (tally.cancelled()) return fault(Kind::cancelled, tally.received);
        auto n = read(std::span<char>(buffer));
        if (!n) return fault(Kind::read, tally.received, n.error());
        if (*n == 0) break;
        // Checked before hashing and writing, so the chunk that breaks the limit never reaches the
        // part file.
        if (!tally.take(*n)) return fault(Kind::too_large, tally.received);
        const std::string_view chunk(buffer.data(), *n);
        hasher.update(chunk);
        if (auto written = part.write(chunk); !written) return write_fault(tally.received, written.error());
        tally.report();
    }
    return place(part, hasher.finish_hex(), destination, tally);
}

}  // namespace

std::filesystem::path part_path_for(const std::filesystem::path& destination) {
    auto part = destination;
    part += fmt::format(".part-{}", platform::own_pid());
    return part;
}

std::filesystem::path unique_part_path_for(const std::filesystem::path& destination) {
    // Shared by all threads; fetch_add gives 0, then 1, then 2, so concurrent calls get different
    // numbers.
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
    return receive_chunks(read, *file, destination, tally);
}

}  // namespace http_agent
