// Verified downloads of the launcher's own files (game builds, updates),
// received through the one verified receiver.
#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "http_agent/receive.hpp"
#include "http_agent/text.hpp"
#include "i18n/i18n.hpp"

namespace http_agent {
namespace {

// Content-Length as an unsigned 64-bit number with an optional "+"; anything else is 0.
std::uint64_t content_length(const Response& response) {
    // A missing header and an unusable one both come out as 0, which the caller takes as an
    // unknown size.
    auto value = response.header("content-length");
    if (!value) return 0;
    std::string_view digits = *value;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::uint64_t n = 0;
    // from_chars accepts no sign for an unsigned type, so "-5" fails, and so would "+5" had the
    // plus not been cut off. The end check turns down "12abc", and a number beyond 64 bits sets
    // ec.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return n;
}

// Keeps what follows the last slash: "a/b/game.zip" gives "game.zip". Text without a slash is
// returned whole, and a trailing slash gives an empty name.
std::string display_name(std::string_view url) {
    auto slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

}  // namespace

base::Result<void> download_with_sha256(Session& session, std::string_view url, std::uint64_t expected_size,
                                            std::string_view expected_sha256,
                                            const std::filesystem::path& destination,
                                            const base::Progress& progress,
                                            const WebSettings& settings,
                                            std::optional<std::uint64_t> exact_size) {
    // http_get has already turned statuses from 400 up into errors, so an error page is not
    // received as if it were the file.
    auto response = http_get(session, url, settings);
    TORVANE_TRY(response);
    // Used for the progress fraction only. The size that is enforced is exact_size, passed on
    // separately below.
    const std::uint64_t total = expected_size != 0 ? expected_size : content_length(*response);
    const auto file = display_name(url);

    // The callbacks capture response, progress and total by reference, so they are valid only
    // during this call.
    auto placed = receive_verified(
        [&](std::span<char> buffer) { return response->read(buffer); }, part_path_for(destination), destination,
        {.algorithm = platform::digest::Algorithm::sha256, .digest = expected_sha256, .size = exact_size},
        {.progress = [&](std::uint64_t received) {
             if (!progress) return;
             // With 50 of 200 bytes received the fraction is 0.25 and 0.225 is reported; a
             // complete body reports 0.9, not 1. An unknown total of 0 becomes 1, which avoids
             // dividing by zero but makes the first byte report 0.9 at once. The cap covers a body
             // longer than announced.
             auto fraction = std::min(static_cast<double>(received) / static_cast<double>(std::max<std::uint64_t>(total, 1)), 1.0);
             progress(static_cast<float>(fraction * 0.9));
         },
         .cancel = progress.cancel_flag()});
    if (placed) return {};
    auto& fault = placed.error();
    using Kind = ReceiveFault::Kind;
    // Only write and read faults dereference cause, so receive_verified has to set it for those
    // two. A write error passes through unchanged, while a read error is reworded as an
    // interrupted download.
    switch (fault.kind) {
        case Kind::write: return base::fail(*fault.cause);
        case Kind::read:
            return base::fail(i18n::translate_with("Download interrupted: {error}", {{"error", fault.cause->message()}}));
        case Kind::cancelled:
            return base::fail(base::ErrorKind::Cancelled, std::string(i18n::translate("Download cancelled.")));
        // Wrong length and wrong digest mean the same to the player, so all three share the
        // sentence below.
        case Kind::too_large:
        case Kind::short_size:
        case Kind::digest: break;
    }
    return base::fail(i18n::translate_with(
        "{file} doesn't match its signed checksum (corrupted or tampered with), so it was not installed. Try again.",
        {{"file", file}}));
}

}  // namespace http_agent
