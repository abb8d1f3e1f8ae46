/*
 * Checks the chain that decides whether a downloaded archive may be installed. Text is parsed into
 * release keys, a signature over the tag and the checksum file is verified with them, the
 * archive's digest is taken from that file, and the digest is finally compared with another one.
 * Nightly builds follow the same path under a tag derived from their title. Failures are compared
 * by their full message in most cases, so a changed wording must be changed here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_builds/release_signatures.hpp"
#include "support/fake_github.hpp"

using namespace game_builds;

namespace {

const std::string digest_a(64, 'a');
const std::string upper_b(64, 'B');

std::vector<ReleaseKey> keys_of(const support::ReleaseSigner& signer) { return parse_release_keys(signer.public_key()); }

TEST(ReleaseKeys, CommentsAreSkippedAndOneBadKeyEmptiesTheList) {
    support::ReleaseSigner one, two;
    // Blank lines, a bare "#" and spaces around a key are all harmless. Both keys here are good,
    // so when a bad line is added below, the empty result comes from that line alone. An empty
    // list in turn makes release_digest refuse every download.
    const auto text = "# release keys\n\n  " + one.public_key() + "  \n#" + "\n" + two.public_key() + "\n";
    EXPECT_EQ(parse_release_keys(text).size(), 2u);
    EXPECT_TRUE(parse_release_keys("").empty());
    // 33 bytes, unpadded base64 and garbage each spoil the whole list.
    for (std::string bad : {std::string("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),  // 33 bytes
                            one.public_key().substr(0, 43), std::string("not a key")})
        EXPECT_TRUE(parse_release_keys(text + bad + "\n").empty()) << bad;
}

TEST(ReleaseKeys, PresignedEntriesMatchTagAndArchiveExactly) {
    // Fields may be separated by spaces or tabs, lines may end in CRLF, and anything after the
    // third field is ignored. A line with fewer than three fields matches nothing and does not
    // spoil the others.
    const std::string list = "# before signing\r\nv2025.1.1 torvane-linux-x86_64.tar.gz " + digest_a +
                             " extra\r\nv2025.1.2\ttorvane-linux-x86_64.tar.gz\n  \nv2025.1.3 short\n";
    EXPECT_EQ(presigned_digest(list, "v2025.1.1", "torvane-linux-x86_64.tar.gz"), digest_a);
    EXPECT_EQ(presigned_digest(list, "v2025.1.1", "torvane-linux-x86_64.tar"), std::nullopt);
    EXPECT_EQ(presigned_digest(list, "V2025.1.1", "torvane-linux-x86_64.tar.gz"), std::nullopt);
    EXPECT_EQ(presigned_digest(list, "v2025.1.2", "torvane-linux-x86_64.tar.gz"), std::nullopt);  // two fields
}

TEST(Sums, LinesOfTheChecksumToolsParseAndOthersStop) {
    // Mixed case on input and lower case in the expected entry: the parser normalises digests, so
    // later code sees one form.
    const std::string hex = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";
    const std::string lower = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    struct Case {
        std::string line;
        std::optional<std::string> file;  // none: the parse stops
    };
    // After 64 hex digits comes one space, then optionally a second space or a "*", and the rest
    // is the name. With three spaces the third belongs to the name, giving " two spaces". An empty
    // name, 65 digits or a letter outside hex stops the parse.
    const Case cases[] = {
        {hex + "  game.tar.gz", "game.tar.gz"},
        {hex + " *game.tar.gz", "game.tar.gz"},
        {hex + " game.tar.gz\r", "game.tar.gz"},
        {hex + "   two spaces", " two spaces"},
        {hex + " ", std::nullopt},
        {hex + "  ", std::nullopt},
        {" " + hex + "  game.tar.gz", std::nullopt},  // a misplaced space
        {hex.substr(1) + "g  game.tar.gz", std::nullopt},
        {hex + "0  game.tar.gz", std::nullopt},
    };
    for (const auto& c : cases) {
        // The blank lines around the case must be skipped; the size check below would show them as
        // extra entries.
        auto parsed = parse_sums("\n  \n" + c.line + "\n");
        if (!c.file) {
            ASSERT_FALSE(parsed) << c.line;
            // The whole line is quoted as it was read, so stray spaces at either end stay visible
            // in the message.
            EXPECT_EQ(parsed.error().message(), "SHA256SUMS: " + quoted_text(c.line) +
                                                    " is not `<sha256>  <file>`");
            continue;
        }
        ASSERT_TRUE(parsed) << c.line << ": " << parsed.error().message();
        ASSERT_EQ(parsed->size(), 1u);
        EXPECT_EQ((*parsed)[0], (SumsEntry{*c.file, lower})) << c.line;
    }
    EXPECT_EQ(quoted_text("a\"b\\c\td\x01"), "\"a\\\"b\\\\c\\td\\u{1}\"");
}

TEST(Sums, TheSignatureCoversTheTagAndTheExactBytes) {
    support::ReleaseSigner signer, other;
    const auto sums = support::sha256_sums({{"torvane-linux-x86_64.tar.gz", "archive"}});
    // The tag is part of what is signed, so a valid signature can't be moved to another version
    // that has the same checksum file.
    const auto good = signer.sign("v2026.1.1", sums);
    const auto archive = "torvane-linux-x86_64.tar.gz";
    struct Case {
        std::string name;
        std::string tag;
        std::optional<std::string> sums, signatures;
        std::vector<ReleaseKey> keys;
        std::string expected;  // the digest, or the message
    };
    const auto digest = support::sha256_hex("archive");
    const std::string bad_key = "v2026.1.1's signature doesn't match Torvane's release key, so it was not installed. "
                                "The download may have been tampered with: please report it on Discord or GitHub.";
    // Adding one newline changes no entry, yet the signature fails, because it covers bytes and
    // not parsed content. Signature lines that can't be read are skipped, and any one of the keys
    // may match. The Nightly case carries a signature for another tag but gets the Nightly
    // message, so the form of the tag is judged before the signature.
    const Case cases[] = {
        {"signed", "v2026.1.1", sums, good + "\n", keys_of(signer), digest},
        {"a first line that is not base64", "v2026.1.1", sums, "untrusted comment: x\n" + good, keys_of(signer), digest},
        {"the second key signs", "v2026.1.1", sums, good,
         parse_release_keys(other.public_key() + "\n" + signer.public_key()), digest},
        {"signed for another tag", "v2026.1.1", sums, signer.sign("v2026.1.2", sums), keys_of(signer), bad_key},
        {"another key", "v2026.1.1", sums, good, keys_of(other), bad_key},
        {"changed sums", "v2026.1.1", sums + "\n", good, keys_of(signer), bad_key},
        {"no keys", "v2026.1.1", sums, good, {},
         "This build has no release key built in, so it can't check downloads: none are installed."},
        {"no SHA256SUMS", "v2026.1.1", std::nullopt, good, keys_of(signer),
         "v2026.1.1 is not signed, and Torvane installs only signed releases: pick a newer version."},
        {"no signature", "v2026.1.1", sums, std::nullopt, keys_of(signer),
         "v2026.1.1 is not signed, and Torvane installs only signed releases: pick a newer version."},
        {"a Nightly on the release path", "nightly-2026-10-14-a1b2c3d", sums, good, keys_of(signer),
         "nightly-2026-10-14-a1b2c3d is a Nightly build: only a launcher with Nightly turned on installs it."},
    };
    for (const auto& c : cases) {
        auto result = release_digest(c.tag, archive, c.sums, c.signatures, c.keys);
        EXPECT_EQ(result ? *result : result.error().message(), c.expected) << c.name;
    }
    // The signature is good here; the archive is simply not listed. A signed file vouches only for
    // the names in it.
    auto unlisted = release_digest("v2026.1.1", "torvane-macos-arm64.zip", sums, good, keys_of(signer));
    ASSERT_FALSE(unlisted);
    EXPECT_EQ(unlisted.error().message(),
              "torvane-macos-arm64.zip is not in v2026.1.1's signed checksums, so it was not installed.");
    // These two bytes are not valid UTF-8. They are signed correctly, so the error shows that a
    // good signature does not excuse unreadable content.
    const std::string not_text = "\xff\xfe";
    auto binary = verify_sums("v2026.1.1", not_text, signer.sign("v2026.1.1", not_text), keys_of(signer));
    ASSERT_FALSE(binary);
    EXPECT_EQ(binary.error().message(), "SHA256SUMS is not text");
}

TEST(Sums, NightliesAreCheckedUnderTheTagTheirTitleSigns) {
    struct TitleCase {
        std::string title;
        std::optional<std::string> tag;
    };
    // The date needs two-digit months and the commit 7 to 40 lower-case hex digits: 6 and 41 are
    // refused, 7 and 40 accepted. The middle dot separates the two in the title and becomes a
    // hyphen in the tag.
    const TitleCase titles[] = {
        {"Nightly 2026-10-14 \u00b7 a1b2c3d", "nightly-2026-10-14-a1b2c3d"},
        {"Nightly 2026-10-14 \u00b7 A1B2C3D", std::nullopt},
        {"Nightly 2026-10-14 \u00b7 a1b2c3", std::nullopt},
        {"Nightly 2026-10-14 \u00b7 " + std::string(41, 'a'), std::nullopt},
        {"Nightly 2026-10-14 \u00b7 " + std::string(40, 'a'), "nightly-2026-10-14-" + std::string(40, 'a')},
        {"Nightly 2026-1-14 \u00b7 a1b2c3d", std::nullopt},
        {"Nightly build", std::nullopt},
    };
    for (const auto& c : titles) {
        EXPECT_EQ(signed_nightly_tag(c.title), c.tag) << c.title;
        if (c.tag) {
            // A tag built from a title must also pass the separate check on tags, otherwise a
            // Nightly could be found and then refused.
            EXPECT_TRUE(is_signed_nightly_tag(*c.tag));
        }
    }
    EXPECT_FALSE(is_signed_nightly_tag("nightly-2026-10-14"));
    EXPECT_FALSE(is_signed_nightly_tag("nightly-2026-10-14-A1B2C3D"));

    support::ReleaseSigner signer;
    const auto sums = support::sha256_sums({{"torvane-linux-x86_64.tar.gz", "archive"}});
    const std::string tag = "nightly-2026-10-14-a1b2c3d";
    auto digest = nightly_digest(tag, "torvane-linux-x86_64.tar.gz", sums, signer.sign(tag, sums), keys_of(signer));
    EXPECT_EQ(digest.value(), support::sha256_hex("archive"));
    // The asset "a" is not in the checksums either, but the message is about the tag, which is
    // examined first.
    auto unsigned_tag = nightly_digest("nightly-2026-10-14", "a", sums, "", keys_of(signer));
    EXPECT_EQ(unsigned_tag.error().message(),
              "\"nightly-2026-10-14\" doesn't name a Nightly's date and commit, so it can't be checked: not installed.");
    // A missing signature is likewise reported before the unlisted asset, and the message names
    // the signature file that was expected.
    auto old = nightly_digest(tag, "a", sums, std::nullopt, keys_of(signer));
    EXPECT_TRUE(old.error().message().starts_with(tag + " has no SHA256SUMS.v2.sig (its signature for this exact build)"));
}

TEST(Sums, DigestsMatchIgnoringCaseOnly) {
    const std::string lower_b(64, 'b');
    EXPECT_TRUE(digests_match("x.tar.gz", upper_b, lower_b));
    // Besides a different digest, these are the right one with a 65th digit added and with one
    // digit removed. Comparing only the common length would accept the longer one.
    for (const auto& other : {digest_a, lower_b + "b", lower_b.substr(1)}) {
        auto result = digests_match("x.tar.gz", other, lower_b);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(),
                  "x.tar.gz doesn't match its signed checksum (corrupted or tampered with), so it was not installed. "
                  "Try again.");
    }
}

}  // namespace
