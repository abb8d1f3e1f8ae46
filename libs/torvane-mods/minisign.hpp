// minisign public keys and signatures, verified through libsodium: the
// prehashed "ED" form over a streamed BLAKE2b-512, then the global signature
// over the trusted comment.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace platform::sodium {
struct Api;
}

namespace torvane_mods::minisign {

struct PublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct Signature {
    std::array<std::uint8_t, 2> algorithm{};
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
    bool prehashed() const { return algorithm[0] == 'E' && algorithm[1] == 'D'; }
};

// The base64 text of a key, already trimmed.
base::Result<PublicKey> decode_public_key(std::string_view text);
// The four lines of a signature file.
base::Result<Signature> decode_signature(std::string_view text);

// Streaming verification of a prehashed signature.
class Verifier {
public:
    // Refuses a signature by another key and a legacy one.
    static base::Result<Verifier> start(const PublicKey& key, const Signature& signature);
    Verifier(Verifier&&) noexcept;
    Verifier& operator=(Verifier&&) noexcept;
    ~Verifier();
    void update(std::span<const std::uint8_t> bytes);
    base::Result<void> finish();

private:
    Verifier();
    PublicKey key_;
    Signature signature_;
    const platform::sodium::Api* sodium_ = nullptr;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace torvane_mods::minisign
