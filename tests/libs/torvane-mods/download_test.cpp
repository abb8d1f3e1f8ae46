/*
 * Builds a small signed package and an index that describes it, damages one fact at a time, and
 * compares the exact text that check_download answers. The order of the checks shows in those
 * texts: a case may break more than one thing, and the message tells which check spoke first. A
 * change meant for a later check must therefore bring the index's size and digest back in line
 * with the file. Sizes and sha256_file are tried last, without the signed fixture.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <fmt/format.h>

#include "base/error.hpp"
#include "platform/digest.hpp"

#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "torvane-mods/download.hpp"

using namespace torvane_mods;
namespace rf = registry_fixture;

namespace {

const std::string mod_toml = "id = \"p\"\nname = \"P\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n";

// Members are initialised in the order they are declared, so dir must come before signer and file,
// which are both built from its path.
struct Signed {
    support::TempDir dir;
    rf::Signer signer{dir.path()};
    Index index;
    std::filesystem::path file = dir / "p-1.0.tvmod";

    // A content-only mod of 1024 bytes or more, signed by the project's key.
    explicit Signed(const std::string& kind = "mod") {
        rf::write_zip(file, {{"torvane-mod.toml", mod_toml, true}, {"pad.txt", std::string(900, 'x'), true}});
        // The index is made from the finished file's bytes, so the zip has to be written first for
        // size and digest to match.
        index = rf::index({rf::project("p", kind, rf::read_file(file))});
        // The manifest names no side, which reads as client; the index must list the same side and
        // capability for the two to agree.
        version().side = Side::Client;
        version().capabilities = {Capability::Registries};
        project().key = signer.public_key;
        project().versions[0].file.signature = signer.sign(file);
    }
    Project& project() { return index.projects[0]; }
    Version& version() { return project().versions[0]; }
    // Folds the result into one string, so a case can compare a refusal and either kind of
    // acceptance in the same way.
    std::string check() {
        auto got = check_download(index, project(), version(), file);
        if (!got) return got.error().message();
        return got->unsigned_ ? "ok unsigned" : "ok signed";
    }
};

}  // namespace

TEST(Download, SignedFilesVerifyThroughMinisign) {
    Signed s;
    EXPECT_EQ(s.check(), "ok signed");
    // The same file checked unsigned.
    s.project().key.reset();
    // Both halves have to go: a key or a signature alone is refused, while neither means an
    // unsigned project, accepted with unsigned_ set.
    s.version().file.signature.reset();
    EXPECT_EQ(s.check(), "ok unsigned");
}

TEST(Download, EachCheckInOrder) {
    struct Case {
        std::string name;
        std::function<void(Signed&)> change;
        std::string want;
    };
    const Case cases[] = {
        {"one byte short",
         [](Signed& s) {
             auto bytes = rf::read_file(s.file);
             s.version().file.size = bytes.size() + 1;
             // Never hashed: a digest that could not match stays unseen.
             s.version().file.sha256 = "not even hex";
         },
         ""},
        {"changed byte",
         [](Signed& s) {
             auto bytes = rf::read_file(s.file);
             // One flipped bit keeps the length, so the size check passes. The signature no longer
             // fits either, yet the digest is reported.
             bytes[bytes.size() / 2] ^= 1;
             rf::write_file(s.file, bytes);
         },
         "its SHA-256 isn't the one the index lists: nothing was installed"},
        {"revoked in upper case",
         [](Signed& s) {
             // Revocations match a digest in either case; otherwise one written in capitals would
             // let the file through.
             std::string upper = s.version().file.sha256;
             for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             s.index.revoked.push_back({"p", upper, "malware", ""});
         },
         "p was taken down: malware"},
        {"signature without key", [](Signed& s) { s.project().key.reset(); },
         "its signature and the project's key don't go together"},
        {"key without signature", [](Signed& s) { s.version().file.signature.reset(); },
         "its signature and the project's key don't go together"},
        {"legacy signature", [](Signed& s) { s.version().file.signature = s.signer.sign(s.file, true); },
         "signature: a legacy signature can't be verified in pieces"},
        {"foreign key",
         [](Signed& s) {
             support::TempDir other;
             rf::Signer foreign(other.path());
             // The right file signed by the wrong key, as opposed to the next case, where the key
             // is right and the bytes are not.
             s.version().file.signature = foreign.sign(s.file);
         },
         "signature: the signature was made with another key"},
        {"changed after signing",
         [](Signed& s) {
             auto bytes = rf::read_file(s.file);
             bytes.back() ^= 1;
             rf::write_file(s.file, bytes);
             // With the digest brought up to date and the length unchanged, only the signature can
             // still notice the flipped bit.
             s.version().file.sha256 = platform::digest::hex_of(platform::digest::Algorithm::sha256, bytes);
         },
         "the signature doesn't match the project's key"},
        {"plugin",
         [](Signed& s) { s.project().kind = ContentKind::from_text("plugin"); },
         "this Torvane can't install a plugin yet"},
    };
    for (const auto& c : cases) {
        Signed s;
        c.change(s);
        std::string want = c.want;
        // The zip's size is known only once it is written, so this text is put together here.
        if (c.name == "one byte short") {
            auto size = rf::read_file(s.file).size();
            want = fmt::format("{} bytes, the index lists {}", size, size + 1);
        }
        EXPECT_EQ(s.check(), want) << c.name;
    }
}

TEST(Download, ExactSizeMessage) {
    support::TempDir dir;
    auto file = dir / "p-1.0.zip";
    rf::write_file(file, std::string(1023, 'x'));
    auto index = rf::index({rf::project("p", "resourcepack", std::string(1024, 'x'))});
    auto got = check_download(index, index.projects[0], index.projects[0].versions[0], file);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message(), "1023 bytes, the index lists 1024");
    rf::write_file(file, "");
    EXPECT_EQ(*sha256_file(file), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // A file that cannot be opened is named; one that opens but cannot be read (a
    // folder) gives the system's words alone.
    const auto missing = sha256_file(dir / "gone.zip");
    ASSERT_FALSE(missing);
    // Only the start is compared, since the rest is the system's own wording.
    EXPECT_TRUE(missing.error().message().starts_with(base::display(dir / "gone.zip") + ": ")) << missing.error().message();
    const auto folder = sha256_file(dir.path());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().message(), base::system_text(EISDIR));
}
