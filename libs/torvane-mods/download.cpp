/*
 * Decides whether a downloaded file may go on to installation, by comparing it with its entry in
 * the index. check_download runs the checks in order and stops at the first failure, with the
 * helpers for the digest and the signature each opening and reading the file afresh. The file at
 * the path must therefore stay unchanged until the call returns.
 */
#include "torvane-mods/download.hpp"

#include <array>
#include <cerrno>
#include <fstream>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "torvane-mods/archive.hpp"
#include "torvane-mods/minisign.hpp"

namespace torvane_mods {

namespace {

using base::fail;
// Files are read in pieces of this size, so memory use doesn't grow with the length of the file.
constexpr std::size_t piece = 64 * 1024;

}  // namespace

base::Result<std::string> sha256_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(base::file_error(path, errno));
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    std::array<char, piece> buffer{};
    // The last read usually comes up short and sets the fail bit, so its bytes are hashed before
    // the loop tests the stream again. A file of 100000 bytes gives 65536, then 34464.
    while (in) {
        in.read(buffer.data(), buffer.size());
        if (const auto got = in.gcount(); got > 0)
            hasher.update(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        // The caller names the file; a failed read says only what the system said.
        if (in.bad()) return fail(base::system_text(errno));
    }
    return hasher.finish_hex();
}

// The key text is trimmed first, as in the index check; the signature text is decoded as it
// stands. Prefixes in the messages tell which of the two was bad.
base::Result<void> verify_file_signature(std::string_view key_text, std::string_view signature_text,
                                             const std::filesystem::path& path) {
    auto key = minisign::decode_public_key(base::unicode::trim(key_text));
    if (!key) return fail("key: " + key.error().message());
    auto signature = minisign::decode_signature(signature_text);
    if (!signature) return fail("signature: " + signature.error().message());
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(base::file_error(path, errno));
    auto verifier = minisign::Verifier::start(*key, *signature);
    if (!verifier) return fail("signature: " + verifier.error().message());
    std::array<char, piece> buffer{};
    while (in) {
        in.read(buffer.data(), buffer.size());
        auto got = in.gcount();
        if (got > 0) verifier->update({reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(got)});
        if (in.bad()) return fail(base::system_text(errno));
    }
    // The verdict comes only here, after the whole file has gone through update().
    if (!verifier->finish()) return fail("the signature doesn't match the project's key");
    return {};
}

base::Result<DownloadChecked> check_download(const Index& index, const Project& project, const Version& version,
                                                 const std::filesystem::path& path) {
    std::error_code ec;
    auto length = std::filesystem::file_size(path, ec);
    if (ec) return fail(base::file_error(path, ec.value()));
    // The size costs no reading, so a truncated download fails before it is hashed.
    if (length != version.file.size) return fail(fmt::format("{} bytes, the index lists {}", length, version.file.size));
    TORVANE_TRY_ASSIGN(auto digest, sha256_file(path));
    if (digest != version.file.sha256) return fail("its SHA-256 isn't the one the index lists: nothing was installed");
    // The digest equals the listed one by now, so this finds a revocation of this very file or of
    // the whole project.
    if (const Revoked* revoked = index.find_revoked(project.id, digest))
        return fail(fmt::format("{} was taken down: {}", project.name, revoked->reason));
    DownloadChecked checked;
    // Key and signature must both be there or both be absent; the dereference of the signature
    // below relies on it.
    if (project.key.has_value() != version.file.signature.has_value())
        return fail("its signature and the project's key don't go together");
    if (project.key) TORVANE_TRY(verify_file_signature(*project.key, *version.file.signature, path));
    else checked.unsigned_ = true;
    // Index reading accepts kinds without a known name, so they are turned down here, before
    // check_archive has to choose by kind.
    if (!project.kind.is_named()) return fail(fmt::format("this Torvane can't install a {} yet", project.kind.name()));
    TORVANE_TRY_ASSIGN(auto summary, check_archive(project.kind, path));
    TORVANE_TRY(check_package_summary(summary, project, version));
    return checked;
}

}  // namespace torvane_mods
