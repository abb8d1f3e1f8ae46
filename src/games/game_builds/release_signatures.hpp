// The expected digest of a release archive: listed for releases published
// before signing began, else taken from the release's SHA256SUMS once its
// Ed25519 signature verifies with a built-in release key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace game_builds {

using ReleaseKey = std::array<std::uint8_t, 32>;

// What a build trusts: the release keys and the pre-signing list, as texts.
struct ReleaseTrust {
    std::string keys;       // one base64 key a line; "#" lines are comments
    std::string presigned;  // "<tag> <asset> <sha256>" a line
};
// The build's own settings (and, in test builds, the test switch).
ReleaseTrust built_in_release_trust();

// Empty when any key line is not base64 of exactly 32 bytes.
std::vector<ReleaseKey> parse_release_keys(std::string_view text);
std::optional<std::string> presigned_digest(std::string_view list, std::string_view tag, std::string_view archive);

struct SumsEntry {
    std::string file;
    std::string sha256;  // lower case
    bool operator==(const SumsEntry&) const = default;
};
base::Result<std::vector<SumsEntry>> parse_sums(std::string_view sums);

// "torvane release {tag}\n" followed by the exact bytes of SHA256SUMS.
std::string signed_message(std::string_view tag, std::string_view sums);
base::Result<std::vector<SumsEntry>> verify_sums(std::string_view tag, std::string_view sums,
                                                     std::string_view signatures,
                                                     const std::vector<ReleaseKey>& keys);
base::Result<std::string> sums_digest_for(std::string_view tag, std::string_view archive,
                                              const std::optional<std::string>& sums,
                                              const std::optional<std::string>& signatures,
                                              const std::vector<ReleaseKey>& keys);
// Refuses a Nightly tag, which only the Nightly path checks.
base::Result<std::string> release_digest(std::string_view tag, std::string_view archive,
                                             const std::optional<std::string>& sums,
                                             const std::optional<std::string>& signatures,
                                             const std::vector<ReleaseKey>& keys);
// `tag` is the signed Nightly tag; `signatures` the per-version signature file.
base::Result<std::string> nightly_digest(std::string_view tag, std::string_view archive,
                                             const std::optional<std::string>& sums,
                                             const std::optional<std::string>& signatures,
                                             const std::vector<ReleaseKey>& keys);

// "nightly-YYYY-MM-DD-" and 7 to 40 lower-case hexadecimal digits.
bool is_signed_nightly_tag(std::string_view tag);
// "Nightly YYYY-MM-DD · {commit}" gives the tag such a Nightly is signed under.
std::optional<std::string> signed_nightly_tag(std::string_view title);

// Equal but for the case of ASCII letters; otherwise the mismatch sentence naming `name`.
base::Result<void> digests_match(std::string_view name, std::string_view expected, std::string_view computed);

// The text in double quotes with quotes, backslashes and control characters escaped.
std::string quoted_text(std::string_view text);

}  // namespace game_builds
