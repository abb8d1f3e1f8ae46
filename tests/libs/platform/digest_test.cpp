/*
 * Checks SHA-1, SHA-256 and SHA-512 through each way in: bytes at once, a Hasher fed in pieces,
 * and files. Known vectors anchor the results, and the streamed digests are compared with those
 * computed at once. The file tests also fix the error texts and how links, folders and FIFOs are
 * treated.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/digest.hpp"
#include "support/scoped.hpp"

namespace digest = platform::digest;
using digest::Algorithm;

namespace {

// It is 56 bytes long. With the padding byte and the 8-byte length that makes 65, one more than a
// 64-byte block, so SHA-1 and SHA-256 need a second block. SHA-512 has 128-byte blocks and still
// fits it in one.
const std::string two_blocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// The order of the table below matters: later tests pick entries by index, with 0 for SHA-1 of
// nothing, and 3, 4 and 5 for SHA-256 of nothing, "abc" and the longer text.
struct Vector {
    Algorithm algorithm;
    std::string input, hex;
};

// The published test vectors (FIPS 180), and a million "a" for the file.
const Vector vectors[] = {
    {Algorithm::sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {Algorithm::sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {Algorithm::sha1, two_blocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {Algorithm::sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {Algorithm::sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {Algorithm::sha256, two_blocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {Algorithm::sha512, "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
    {Algorithm::sha512, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {Algorithm::sha512, two_blocks,
     "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
};

// The input stays empty here because the bytes come from a file the test writes; only the
// algorithm and the digest are used.
const Vector million_a[] = {
    {Algorithm::sha1, "", "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {Algorithm::sha256, "", "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {Algorithm::sha512, "",
     "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
};

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete when the function returns.
void put(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(Digest, KnownVectors) {
    for (const auto& v : vectors) {
        EXPECT_EQ(digest::hex_of(v.algorithm, v.input), v.hex) << v.input;
        const auto bytes = digest::of(v.algorithm, v.input);
        EXPECT_EQ(bytes.size(), digest::size_of(v.algorithm));
        EXPECT_EQ(digest::to_hex(bytes), v.hex);
    }
}

TEST(Digest, StreamedInOddPiecesEqualsAtOnce) {
    std::string data(200003, '\0');
    // The bytes repeat every 251 positions, a prime, so the pattern does not line up with the
    // blocks, and a block that is swapped or repeated changes the digest.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7 + 3) % 251);
    for (const auto algorithm : {Algorithm::sha1, Algorithm::sha256, Algorithm::sha512}) {
        const auto whole = digest::of(algorithm, data);
        // The sizes 63, 64 and 65 lie around the block of SHA-1 and SHA-256, and 127 is one short
        // of the SHA-512 block. The larger ones span many blocks in one call. The last piece is
        // usually shorter, as substr stops at the end.
        for (const std::size_t piece : {1, 7, 63, 64, 65, 127, 4099, 65537}) {
            digest::Hasher hasher(algorithm);
            for (std::size_t at = 0; at < data.size(); at += piece) hasher.update(std::string_view(data).substr(at, piece));
            EXPECT_EQ(hasher.finish(), whole) << piece;
        }
    }
}

TEST(Digest, FinishStartsAgainAndAMovedHasherGoesOn) {
    digest::Hasher hasher(Algorithm::sha256);
    hasher.update("ab");
    // The "ab" already taken in moves along, so adding "c" gives the digest of "abc".
    digest::Hasher moved = std::move(hasher);
    moved.update("c");
    EXPECT_EQ(moved.finish_hex(), vectors[4].hex);
    EXPECT_EQ(moved.finish_hex(), vectors[3].hex);  // nothing given since
    moved.update(two_blocks);
    // Finishing has reset the hasher, so this equals the digest of the text alone, with no trace
    // of "abc".
    EXPECT_EQ(moved.finish_hex(), vectors[5].hex);
}

TEST(Digest, FilesReadInPieces) {
    support::TempDir dir;
    put(dir / "a", std::string(1000000, 'a'));  // 15 full pieces and a part
    put(dir / "empty", "");
    for (const auto& v : million_a) {
        auto got = digest::hash_file(dir / "a", v.algorithm);
        ASSERT_TRUE(got) << got.error().message();
        EXPECT_EQ(digest::to_hex(*got), v.hex);
    }
    EXPECT_EQ(digest::to_hex(digest::hash_file(dir / "empty", Algorithm::sha1).value()), vectors[0].hex);
}

TEST(Digest, FileFailuresAndLinks) {
    support::TempDir dir;
    put(dir / "abc", "abc");
    std::filesystem::create_symlink(dir / "abc", dir / "link");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    // Without a third argument the link is followed, so the digest is that of the target.
    EXPECT_EQ(digest::to_hex(digest::hash_file(dir / "link", Algorithm::sha256).value()), vectors[4].hex);
    struct Case { std::string name; digest::Links links; std::string text; };
    const Case failures[] = {
        {"missing", digest::Links::follow, "No such file or directory (os error 2)"},
        {"link", digest::Links::refuse, "Too many levels of symbolic links (os error 40)"},
        {".", digest::Links::follow, "Is a directory (os error 21)"},
    };
    for (const auto& c : failures) {
        auto got = digest::hash_file(dir / c.name, Algorithm::sha256, c.links);
        ASSERT_FALSE(got) << c.name;
        // The expected path is built by the same join as the argument, so the "." case keeps its
        // trailing dot in the message.
        EXPECT_EQ(got.error().message(), (dir / c.name).string() + ": " + c.text);
    }
    // A FIFO with no writer is read as empty instead of waiting for one.
    EXPECT_EQ(digest::to_hex(digest::hash_file(dir / "fifo", Algorithm::sha256).value()), vectors[3].hex);
}
