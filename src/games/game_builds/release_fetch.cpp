/*
 * Downloads a release's checksum list and signature file and turns them into the expected digest
 * of one archive. A file that is absent travels on as an empty optional, and release_digest or
 * nightly_digest decides what that means; other download failures end the call at once.
 */
#include "game_builds/release_fetch.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "http_agent/http_agent.hpp"

namespace game_builds {
namespace {

// SHA256SUMS and a signature file, either of which may be absent.
struct Sums {
    std::optional<std::string> sums;
    std::optional<std::string> signatures;
};

// The second file is asked for only once the first arrived or was absent.
base::Result<Sums> fetch_sums(const ReleaseSource& source, std::string_view tag, std::string_view signature_file) {
    Sums files;
    TORVANE_TRY_ASSIGN(files.sums, fetch_optional(source, release_file_url(source, tag, "SHA256SUMS")));
    TORVANE_TRY_ASSIGN(auto signatures, fetch_optional(source, release_file_url(source, tag, signature_file)));
    // Only the signatures are converted to text. The sums stay byte for byte as received, since a
    // signature over them depends on the exact bytes.
    if (signatures) files.signatures = base::lossy_text(*signatures);
    return files;
}

}  // namespace

std::string release_file_url(const ReleaseSource& source, std::string_view tag, std::string_view file) {
    return fmt::format("{}/{}/releases/download/{}/{}", source.web_base, source.web.game_repo, tag, file);
}

base::Result<std::optional<std::string>> fetch_optional(const ReleaseSource& source, std::string_view url) {
    auto response = http_agent::http_get(source.session, url, source.web);
    if (!response) {
        // Only a 404 means "absent"; any other failure is passed on, so an outage is not mistaken
        // for a release without the file.
        if (response.error().http_status() == 404) return std::optional<std::string>();
        return base::fail(response.error());
    }
    std::string body;
    std::string buffer(64 * 1024, '\0');
    while (body.size() < small_file_limit) {
        // The span shrinks to the room left, so the body can't pass the limit: with 1,048,000
        // bytes held, at most 576 more are read. A longer file comes back cut, as a success.
        auto read = response->read(std::span<char>(buffer.data(), std::min(buffer.size(), small_file_limit - body.size())));
        if (!read) return base::fail(fmt::format("Download interrupted: {}", read.error().message()));
        // A read of zero bytes marks the end of the body.
        if (*read == 0) break;
        body.append(buffer.data(), *read);
    }
    return std::optional<std::string>(std::move(body));
}

base::Result<std::string> signed_release_digest(const ReleaseSource& source, std::string_view tag,
                                                    std::string_view archive, const ReleaseTrust& trust) {
    // A presigned digest is returned before any request, so such an archive needs neither of the
    // two files.
    if (auto listed = presigned_digest(trust.presigned, tag, archive)) return *listed;
    TORVANE_TRY_ASSIGN(auto files, fetch_sums(source, tag, "SHA256SUMS.sig"));
    return release_digest(tag, archive, files.sums, files.signatures, parse_release_keys(trust.keys));
}

base::Result<std::string> nightly_asset_digest(const ReleaseSource& source, std::string_view github_tag,
                                                   std::string_view signed_tag, std::string_view archive,
                                                   const std::vector<ReleaseKey>& keys) {
    // `github_tag` only builds the download addresses, while `signed_tag` goes into the check. The
    // two may differ, so they must not be swapped.
    TORVANE_TRY_ASSIGN(auto files, fetch_sums(source, github_tag, "SHA256SUMS.v2.sig"));
    return nightly_digest(signed_tag, archive, files.sums, files.signatures, keys);
}

}  // namespace game_builds
