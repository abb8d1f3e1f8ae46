/*
 * Establishes the SHA-256 digest a downloaded archive must have, from a checksum file whose
 * signature has been verified. Control enters at release_digest or nightly_digest, which screen
 * the tag, then runs through sums_digest_for to verify_sums, which checks the signature over the
 * raw bytes before parse_sums splits them into entries. Callers pass the keys in;
 * built_in_release_trust and parse_release_keys can supply them. presigned_digest is a separate
 * lookup without a signature, and digests_match is the comparison to make once the archive is
 * hashed. Refusals come back as failed results with a sentence for the user.
 */
#include "game_builds/release_signatures.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/quoting.hpp"
#include "base/text.hpp"
#include "base/utf8.hpp"
#include "game_builds/release_trust_settings.hpp"
#include "game_builds/tags.hpp"
#include "platform/environment.hpp"
#include "platform/sodium_library.hpp"

namespace game_builds {
namespace {

constexpr std::string_view blanks = " \t\r\n\v\f";

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Commits in Nightly tags must pass this stricter test because the tag's exact bytes are part of
// the signed message. Digests may use either case, since parse_sums lowers them.
bool is_lower_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i = 0; i < 10; ++i)
        if (i != 4 && i != 7 && !is_digit(text[i])) return false;
    return true;
}

// Standard base64 with its padding, nothing ignored and nothing left over.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    // A library that can't be loaded gives the same empty result as bad base64, so verify_sums
    // asks for the library itself before it decodes anything.
    auto sodium = platform::sodium::api();
    if (!sodium) return std::nullopt;
    // Room for the whole 4-character groups plus one spare: a 44-character key gets 44 / 4 * 3 + 3
    // = 36 bytes, and the resize below cuts that to the 32 written.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // With an end pointer passed, the decoder reports success even when it stops early at a
    // foreign character, so the end has to be compared with the end of the text.
    if ((*sodium)->base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                              sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string not_signed_text(std::string_view tag) {
    return fmt::format("{} is not signed, and Torvane installs only signed releases: pick a newer version.", tag);
}

}  // namespace

ReleaseTrust built_in_release_trust() {
    // Each variable replaces its own text as a whole, and an unset one leaves the built-in text.
    // Without TORVANE_TEST_HOOKS the environment isn't read here.
    ReleaseTrust trust{std::string(release_trust_settings::keys), std::string(release_trust_settings::presigned)};
#if defined(TORVANE_TEST_HOOKS)
    // Tests sign their releases with a key of their own.
    if (auto keys = platform::env::text("TORVANE_TEST_RELEASE_KEYS")) trust.keys = *keys;
    if (auto listed = platform::env::text("TORVANE_TEST_PRESIGNED")) trust.presigned = *listed;
#endif
    return trust;
}

std::vector<ReleaseKey> parse_release_keys(std::string_view text) {
    std::vector<ReleaseKey> keys;
    for (const auto raw : base::split_lines(text)) {
        const auto line = base::trim_ascii(raw);
        if (line.empty() || line.starts_with('#')) continue;
        auto bytes = decode_base64(line);
        // One bad line discards the keys already read as well. verify_sums then refuses every
        // download for want of a key, rather than working with part of the list.
        if (!bytes || bytes->size() != 32) return {};
        ReleaseKey key;
        std::ranges::copy(*bytes, key.begin());
        keys.push_back(key);
    }
    return keys;
}

std::optional<std::string> presigned_digest(std::string_view list, std::string_view tag, std::string_view archive) {
    for (auto line : base::split_lines(list)) {
        line = base::trim_ascii(line);
        if (line.empty() || line.starts_with('#')) continue;
        std::vector<std::string_view> fields;
        // Cuts off one field per round, with any run of blanks between fields. At the last field
        // find_first_of gives npos, so substr takes the rest and the line becomes empty. Text
        // after a third field is ignored.
        while (!line.empty() && fields.size() < 3) {
            auto end = line.find_first_of(blanks);
            fields.push_back(line.substr(0, end));
            line = end == std::string_view::npos ? std::string_view() : base::trim_ascii(line.substr(end));
        }
        // The first matching line wins, and its digest is returned in the case it was listed in.
        if (fields.size() == 3 && fields[0] == tag && fields[1] == archive) return std::string(fields[2]);
    }
    return std::nullopt;
}

base::Result<std::vector<SumsEntry>> parse_sums(std::string_view sums) {
    std::vector<SumsEntry> entries;
    for (auto line : base::split_lines(sums)) {
        if (base::trim_ascii(line).empty()) continue;
        const auto malformed = [&] {
            return base::fail(fmt::format("SHA256SUMS: {} is not `<sha256>  <file>`", quoted_text(line)));
        };
        // The first space must be at index 64, which makes the digest exactly 64 characters long;
        // a line without a space gives npos and fails too. One malformed line fails the whole
        // file, so no partial list gets out.
        if (line.find(' ') != 64 || !std::ranges::all_of(line.substr(0, 64), is_hex_digit)) return malformed();
        auto name = line.substr(65);
        // Drops the second separator character, a space or the "*" that checksum tools write for
        // binary mode. Just one is removed, so any further space counts as part of the file name.
        if (name.starts_with('*') || name.starts_with(' ')) name.remove_prefix(1);
        if (name.empty()) return malformed();
        std::string digest(line.substr(0, 64));
        std::ranges::transform(digest, digest.begin(), [](char c) { return c >= 'A' && c <= 'F' ? char(c + 32) : c; });
        entries.push_back({std::string(name), std::move(digest)});
    }
    return entries;
}

// The tag is part of the signed bytes, so a signature made for one release doesn't verify when the
// same checksums are presented under another tag. Any change to this format invalidates existing
// signatures.
std::string signed_message(std::string_view tag, std::string_view sums) {
    return fmt::format("torvane release {}\n{}", tag, sums);
}

base::Result<std::vector<SumsEntry>> verify_sums(std::string_view tag, std::string_view sums,
                                                     std::string_view signatures,
                                                     const std::vector<ReleaseKey>& keys) {
    // A missing library would otherwise read as a build without keys.
    TORVANE_TRY_ASSIGN(const auto* sodium, platform::sodium::api());
    if (keys.empty())
        return base::fail("This build has no release key built in, so it can't check downloads: none are installed.");
    const auto message = signed_message(tag, sums);
    bool verified = false;
    for (auto line : base::split_lines(signatures)) {
        auto signature = decode_base64(base::trim_ascii(line));
        // Lines that don't decode to a signature's 64 bytes are skipped, not treated as errors.
        // One valid pair of signature line and key is enough, so the file may also hold signatures
        // by keys this build doesn't know.
        if (!signature || signature->size() != crypto_sign_BYTES) continue;
        for (const auto& key : keys) {
            if (sodium->sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(message.data()),
                                             message.size(), key.data()) == 0) {
                verified = true;
                break;
            }
        }
        if (verified) break;
    }
    if (!verified)
        return base::fail(fmt::format(
            "{}'s signature doesn't match Torvane's release key, so it was not installed. The download may have been "
            "tampered with: please report it on Discord or GitHub.",
            tag));
    // The contents are interpreted from here on, after the signature has vouched for the bytes.
    if (!base::is_utf8(sums)) return base::fail("SHA256SUMS is not text");
    return parse_sums(sums);
}

base::Result<std::string> sums_digest_for(std::string_view tag, std::string_view archive,
                                              const std::optional<std::string>& sums,
                                              const std::optional<std::string>& signatures,
                                              const std::vector<ReleaseKey>& keys) {
    // Both files are needed; if either is absent the release counts as unsigned and no key is
    // consulted.
    if (!sums || !signatures) return base::fail(not_signed_text(tag));
    TORVANE_TRY_ASSIGN(auto entries, verify_sums(tag, *sums, *signatures, keys));
    // The entries are local to this call, so the digest can be moved out. If a name is listed
    // twice, the first entry counts.
    for (auto& entry : entries)
        if (entry.file == archive) return std::move(entry.sha256);
    return base::fail(fmt::format("{} is not in {}'s signed checksums, so it was not installed.", archive, tag));
}

base::Result<std::string> release_digest(std::string_view tag, std::string_view archive,
                                             const std::optional<std::string>& sums,
                                             const std::optional<std::string>& signatures,
                                             const std::vector<ReleaseKey>& keys) {
    if (is_nightly_tag(tag))
        return base::fail(
            fmt::format("{} is a Nightly build: only a launcher with Nightly turned on installs it.", tag));
    return sums_digest_for(tag, archive, sums, signatures, keys);
}

base::Result<std::string> nightly_digest(std::string_view tag, std::string_view archive,
                                             const std::optional<std::string>& sums,
                                             const std::optional<std::string>& signatures,
                                             const std::vector<ReleaseKey>& keys) {
    // The tag's shape is checked first, since without a date and commit it doesn't identify one
    // build. A missing signature file gets its own explanation below, while missing checksums fall
    // through to the general unsigned message.
    if (!is_signed_nightly_tag(tag))
        return base::fail(fmt::format(
            "{} doesn't name a Nightly's date and commit, so it can't be checked: not installed.", quoted_text(tag)));
    if (!signatures)
        return base::fail(fmt::format(
            "{} has no SHA256SUMS.v2.sig (its signature for this exact build): it was published before Nightlies were "
            "signed for their own version, so it can't be checked and was not installed. Pick a Nightly published "
            "since then; `torvane-server rollback` still goes back to a build a server already has.",
            tag));
    return sums_digest_for(tag, archive, sums, signatures, keys);
}

bool is_signed_nightly_tag(std::string_view tag) {
    // The limits are 8 for the prefix, 10 for the date, 1 for the dash and 7 to 40 for the commit:
    // 26 to 59. They also make the fixed offsets below valid.
    if (tag.size() < 26 || tag.size() > 59 || !tag.starts_with("nightly-")) return false;
    if (!is_date(tag.substr(8, 10)) || tag[18] != '-') return false;
    return std::ranges::all_of(tag.substr(19), is_lower_hex_digit);
}

std::optional<std::string> signed_nightly_tag(std::string_view title) {
    if (!title.starts_with("Nightly ")) return std::nullopt;
    auto rest = title.substr(8);
    constexpr std::string_view separator = " \u00b7 ";
    auto at = rest.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    const auto date = rest.substr(0, at);
    // The separator takes 4 bytes in UTF-8, hence its size() and not a character count. A title
    // with a further piece is refused, because the separator would end up in the commit and isn't
    // hexadecimal.
    const auto commit = rest.substr(at + separator.size());
    if (!is_date(date) || commit.size() < 7 || commit.size() > 40 || !std::ranges::all_of(commit, is_lower_hex_digit))
        return std::nullopt;
    return fmt::format("nightly-{}-{}", date, commit);
}

base::Result<void> digests_match(std::string_view name, std::string_view expected, std::string_view computed) {
    // Case is ignored because a digest from presigned_digest keeps the case of its list, while
    // parse_sums lowers its own.
    if (expected.size() == computed.size() && base::ascii_iequal(expected, computed)) return {};
    return base::fail(fmt::format(
        "{} doesn't match its signed checksum (corrupted or tampered with), so it was not installed. Try again.", name));
}

std::string quoted_text(std::string_view text) { return base::debug_quoted(text, {.short_nul = true, .code_points = false}); }

}  // namespace game_builds
