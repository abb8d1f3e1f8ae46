// SHA-1, SHA-256 and SHA-512 over OpenSSL, streamed or at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace platform::digest {

enum class Algorithm { sha1, sha256, sha512 };

using Bytes = std::vector<std::uint8_t>;

// 20, 32 or 64.
std::size_t size_of(Algorithm algorithm);
// Two lower-case hexadecimal digits per byte, in order.
std::string to_hex(std::span<const std::uint8_t> bytes);

class Hasher {
public:
    explicit Hasher(Algorithm algorithm);
    ~Hasher();
    Hasher(Hasher&& other) noexcept;
    Hasher& operator=(Hasher&& other) noexcept;
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view bytes);
    // The digest of everything given so far; the hasher then starts again, empty.
    Bytes finish();
    std::string finish_hex();

private:
    Algorithm algorithm_;
    void* context_;  // EVP_MD_CTX, kept out of this header
};

Bytes of(Algorithm algorithm, std::string_view bytes);
std::string hex_of(Algorithm algorithm, std::string_view bytes);

enum class Links { follow, refuse };
// The digest of a file's contents, read in 64 KiB pieces. Opening never waits on a FIFO;
// with Links::refuse a symbolic link in the last component fails instead of being followed.
// A failure reads "{path}: {system text}".
base::Result<Bytes> hash_file(const std::filesystem::path& path, Algorithm algorithm, Links links = Links::follow);

}  // namespace platform::digest
