// Verified downloads: streamed to a part file, hashed while written, moved
// into place only when complete and matching.
#include <algorithm>
#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "http_agent/text.hpp"
#include "platform/digest.hpp"
#include "platform/part_file.hpp"
#include "platform/process.hpp"
#include "platform/text.hpp"

namespace http_agent {
namespace {

constexpr std::size_t chunk_size = 65536;

// Content-Length as an unsigned 64-bit number with an optional "+"; anything else is 0.
std::uint64_t content_length(const Response& response) {
    auto value = response.header("content-length");
    if (!value) return 0;
    std::string_view digits = *value;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::uint64_t n = 0;
    // from_chars skips no spaces and reports overflow, and the end test below catches leftovers:
    // "12" gives 12, while " 12", "12x" and a number over 64 bits give 0.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return n;
}

std::string display_name(std::string_view url) {
    auto slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

// Case is ignored because finish_hex and the expected digest may write the letters a to f
// differently.
bool digests_match(std::string_view a, std::string_view b) { return platform::ascii_iequal(a, b); }

}  // namespace

platform::Result<void> download_with_sha256(Session& session, std::string_view url, std::uint64_t expected_size,
                                            std::string_view expected_sha256,
                                            const std::filesystem::path& destination,
                                            const DownloadProgress& progress,
                                            const WebSettings& settings) {
    auto response = http_get(session, url, settings);
    TORVANE_TRY(response);
    // An expected_size of 0 means unknown, and the header stands in. The total feeds only the
    // progress fraction; the digest decides whether the file is accepted.
    const std::uint64_t total = expected_size != 0 ? expected_size : content_length(*response);
    const auto file = display_name(url);

    // The part file lies beside the destination, and the process id keeps two running launchers
    // from writing to the same one: "app.jar" with id 4242 gives "app.jar.part-4242".
    auto part_path = destination;
    part_path += fmt::format(".part-{}", platform::own_pid());
    auto part = TORVANE_TRY_VALUE(platform::PartFile::create(part_path));

    platform::digest::Hasher sha(platform::digest::Algorithm::sha256);
    std::vector<char> buffer(chunk_size, 0);
    std::uint64_t received = 0;
    while (true) {
        auto n = response->read(buffer);
        if (!n) return platform::fail(fmt::format("Download interrupted: {}", n.error().message()));
        if (*n == 0) break;
        // Just the first *n bytes are fresh; the rest of the buffer may hold an earlier chunk.
        // Hash and file must get the same bytes.
        sha.update(std::string_view(buffer.data(), *n));
        TORVANE_TRY(part.write(std::string_view(buffer.data(), *n)));
        received += *n;
        if (progress) {
            // max avoids a division by zero when no total is known, and min holds the fraction at
            // 1 when more arrives than announced.
            auto fraction = std::min(static_cast<double>(received) / static_cast<double>(std::max<std::uint64_t>(total, 1)), 1.0);
            // The last tenth is left for the work after the transfer: 50 of 100 bytes reports
            // 0.45, and a full transfer 0.9.
            progress(static_cast<float>(fraction * 0.9));
        }
    }
    // This comes before the move, so a mismatch leaves whatever is at the destination as it was.
    if (!digests_match(sha.finish_hex(), expected_sha256))
        return platform::fail(fmt::format(
            "{} doesn't match its signed checksum (corrupted or tampered with), so it was not installed. Try again.",
            file));
    return part.move_to(destination);
}

}  // namespace http_agent
