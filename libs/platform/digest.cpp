/*
 * Computes digests with OpenSSL's EVP functions, reached through the table that crypto::api()
 * returns. A Hasher owns one context, started in the constructor and again after each finish, so
 * update may follow either. The one-shot helpers and hash_file build on Hasher. A failed OpenSSL
 * call throws std::bad_alloc, whereas a file that cannot be opened or read comes back as an error
 * result.
 */
#include "platform/digest.hpp"
#include "platform/descriptor.hpp"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>
#include <utility>

#include "platform/crypto_library.hpp"

namespace platform::digest {
namespace {

const EVP_MD* method(Algorithm algorithm) {
    const auto& evp = crypto::api();
    switch (algorithm) {
        case Algorithm::sha1: return evp.sha1();
        case Algorithm::sha256: return evp.sha256();
        case Algorithm::sha512: return evp.sha512();
    }
    // Only a value outside the enumeration gets here.
    return evp.sha256();
}

// The member is a plain void*, so calls into OpenSSL cast it back here.
EVP_MD_CTX* evp(void* context) { return static_cast<EVP_MD_CTX*>(context); }

// These fail only when memory runs out: a fault, not an error to show.
void start(void* context, Algorithm algorithm) {
    if (crypto::api().init(evp(context), method(algorithm), nullptr) != 1) throw std::bad_alloc();
}

}  // namespace

std::size_t size_of(Algorithm algorithm) {
    switch (algorithm) {
        case Algorithm::sha1: return 20;
        case Algorithm::sha256: return 32;
        case Algorithm::sha512: return 64;
    }
    return 0;
}

std::string to_hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The high four bits come first: 0x3f gives '3' and then 'f'.
        hex[2 * i] = digits[bytes[i] >> 4];
        hex[2 * i + 1] = digits[bytes[i] & 15];
    }
    return hex;
}

Hasher::Hasher(Algorithm algorithm) : algorithm_(algorithm), context_(crypto::api().ctx_new()) {
    if (context_ == nullptr) throw std::bad_alloc();
    start(context_, algorithm_);
}

Hasher::~Hasher() {
    // A moved-from hasher holds null and has nothing to free.
    if (context_) crypto::api().ctx_free(evp(context_));
}

Hasher::Hasher(Hasher&& other) noexcept
    : algorithm_(other.algorithm_), context_(std::exchange(other.context_, nullptr)) {}

Hasher& Hasher::operator=(Hasher&& other) noexcept {
    if (this != &other) {
        // The old context must go before the other's is taken over. Without the self-check above,
        // this would free the context that is then kept.
        if (context_) crypto::api().ctx_free(evp(context_));
        algorithm_ = other.algorithm_;
        context_ = std::exchange(other.context_, nullptr);
    }
    return *this;
}

void Hasher::update(std::span<const std::uint8_t> bytes) {
    if (crypto::api().update(evp(context_), bytes.data(), bytes.size()) != 1) throw std::bad_alloc();
}

void Hasher::update(std::string_view bytes) {
    update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Bytes Hasher::finish() {
    // Room for the largest digest; the size OpenSSL reports then trims it, to 20 bytes for SHA-1.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (crypto::api().final(evp(context_), digest.data(), &size) != 1) throw std::bad_alloc();
    digest.resize(size);
    // A finalised context takes no more data until it is initialised again.
    start(context_, algorithm_);
    return digest;
}

std::string Hasher::finish_hex() { return to_hex(finish()); }

Bytes of(Algorithm algorithm, std::string_view bytes) {
    Hasher hasher(algorithm);
    hasher.update(bytes);
    return hasher.finish();
}

std::string hex_of(Algorithm algorithm, std::string_view bytes) { return to_hex(of(algorithm, bytes)); }

base::Result<Bytes> hash_file(const std::filesystem::path& path, Algorithm algorithm, Links links) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::refuse ? O_NOFOLLOW : 0);
    const FileDescriptor file(::open(path.c_str(), flags));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    Hasher hasher(algorithm);
    constexpr std::size_t piece = 64 * 1024;
    // Left uninitialised, since only the n bytes that read has filled are hashed.
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(piece);
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer.get(), piece);
        if (n < 0) {
            // A signal that arrives before any data is no failure; the same read is tried again.
            if (errno == EINTR) continue;
            return base::fail(base::file_error(path, errno));
        }
        // Zero is the end of the file, so an empty file yields the digest of no bytes.
        if (n == 0) break;
        hasher.update(std::span(buffer.get(), static_cast<std::size_t>(n)));
    }
    return hasher.finish();
}

}  // namespace platform::digest
