/*
 * Computes a file's SHA-256 by streaming it through OpenSSL in 64 KiB pieces, so memory use does
 * not grow with the file.
 */
#include "relocation/relocation.hpp"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include <openssl/evp.h>

namespace relocation {
namespace {

// Closes the descriptor on each way out, the early error returns included; a failed open leaves a
// negative value, which is not closed.
struct Fd {
    int fd = -1;
    ~Fd() { if (fd >= 0) ::close(fd); }
};

}  // namespace

platform::Result<Digest> file_sha256(const std::filesystem::path& path) {
    // Never through a link, and never waiting on a FIFO swapped in for the file.
    const Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    if (file.fd < 0) return platform::fail(platform::file_error(path, errno));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // A failed digest setup is thrown as an exception, unlike file errors, which come back as a
    // Result.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
    std::unique_ptr<char[]> buffer(new char[65536]);
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer.get(), 65536);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            return platform::fail(platform::file_error(path, errno));
        }
        if (n == 0) break;
        EVP_DigestUpdate(context.get(), buffer.get(), static_cast<size_t>(n));
    }
    Digest digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &size);
    return digest;
}

}  // namespace relocation
