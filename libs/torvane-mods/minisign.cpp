/*
 * Decodes minisign keys and signatures from text and checks a signature over data that arrives in
 * pieces. Both decoders turn base64 into bytes, insist on an exact length and cut the result at
 * fixed offsets, so a value they return is completely filled in. A Verifier is used in the order
 * start, update for each piece, finish: start pairs key and signature and begins a BLAKE2b hash,
 * and finish checks both signatures. A failure to get the libsodium function table is returned as
 * an error.
 */
#include "torvane-mods/minisign.hpp"

#include <cstring>
#include <vector>

#include "platform/sodium_library.hpp"

namespace torvane_mods::minisign {

namespace {

constexpr std::string_view invalid_encoding = "invalid encoding in minisign data";

bool base64(const platform::sodium::Api& sodium, std::string_view text, std::vector<std::uint8_t>& out) {
    // Decoding never lengthens the text, so a buffer of the text's own size is enough; the real
    // length is cut to afterwards.
    out.assign(text.size(), 0);
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at the first character it can't use and still reports
    // success, so the end must be compared with the end of the text to refuse trailing junk.
    if (sodium.base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return false;
    out.resize(length);
    return true;
}

std::string_view strip_cr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

struct Verifier::State {
    crypto_generichash_blake2b_state hash;
};

base::Result<PublicKey> decode_public_key(std::string_view text) {
    TORVANE_TRY_ASSIGN(const auto* sodium, platform::sodium::api());
    std::vector<std::uint8_t> bytes;
    // 2 algorithm bytes, 8 of key id and 32 of key make 42, which is 56 base64 characters without
    // padding.
    if (!base64(*sodium, text, bytes) || bytes.size() != 42) return base::fail(std::string(invalid_encoding));
    if (bytes[0] != 'E' || bytes[1] != 'd') return base::fail("unsupported signature algorithm");
    PublicKey key;
    std::memcpy(key.key_id.data(), bytes.data() + 2, 8);
    std::memcpy(key.key.data(), bytes.data() + 10, 32);
    return key;
}

base::Result<Signature> decode_signature(std::string_view text) {
    TORVANE_TRY_ASSIGN(const auto* sodium, platform::sodium::api());
    std::string_view lines[4];
    std::size_t at = 0;
    for (auto& line : lines) {
        // A last line without a newline leaves at one past the size, so a further line is refused:
        // for "a\nb" (size 3) at goes 0, 2, 4, and the third line fails.
        if (at > text.size()) return base::fail(std::string(invalid_encoding));
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        line = strip_cr(text.substr(at, end - at));
        at = end + 1;
    }
    if (at < text.size() && !strip_cr(text.substr(at)).empty()) return base::fail(std::string(invalid_encoding));
    constexpr std::string_view untrusted = "untrusted comment: ", trusted = "trusted comment: ";
    if (!lines[0].starts_with(untrusted) || !lines[2].starts_with(trusted))
        return base::fail(std::string(invalid_encoding));
    std::vector<std::uint8_t> signature, global;
    if (!base64(*sodium, lines[1], signature) || signature.size() != 74 || !base64(*sodium, lines[3], global) ||
        global.size() != 64)
        return base::fail(std::string(invalid_encoding));
    Signature out;
    std::memcpy(out.algorithm.data(), signature.data(), 2);
    // The legacy "Ed" form is decoded too; it is start that turns it away.
    if (out.algorithm[0] != 'E' || (out.algorithm[1] != 'D' && out.algorithm[1] != 'd'))
        return base::fail("unsupported signature algorithm");
    std::memcpy(out.key_id.data(), signature.data() + 2, 8);
    std::memcpy(out.signature.data(), signature.data() + 10, 64);
    out.trusted_comment = lines[2].substr(trusted.size());
    std::memcpy(out.global_signature.data(), global.data(), 64);
    return out;
}

Verifier::Verifier() : state_(std::make_unique<State>()) {}
// The moves and the destructor are defined here because unique_ptr needs the complete State to
// delete it. A moved-from Verifier has no state and must not be updated or finished.
Verifier::Verifier(Verifier&&) noexcept = default;
Verifier& Verifier::operator=(Verifier&&) noexcept = default;
Verifier::~Verifier() = default;

base::Result<Verifier> Verifier::start(const PublicKey& key, const Signature& signature) {
    TORVANE_TRY_ASSIGN(const auto* sodium, platform::sodium::api());
    if (key.key_id != signature.key_id) return base::fail("the signature was made with another key");
    // A legacy signature covers the message itself, not its hash, so it would need the whole
    // message at once.
    if (!signature.prehashed()) return base::fail("a legacy signature can't be verified in pieces");
    Verifier v;
    v.key_ = key;
    v.signature_ = signature;
    v.sodium_ = sodium;
    // The digest length is fixed here at 64 bytes, and finish must ask for the same length.
    sodium->blake2b_init(&v.state_->hash, nullptr, 0, 64);
    return v;
}

void Verifier::update(std::span<const std::uint8_t> bytes) {
    sodium_->blake2b_update(&state_->hash, bytes.data(), bytes.size());
}

base::Result<void> Verifier::finish() {
    std::array<std::uint8_t, 64> digest{};
    sodium_->blake2b_final(&state_->hash, digest.data(), digest.size());
    if (sodium_->sign_verify_detached(signature_.signature.data(), digest.data(), digest.size(), key_.key.data()) != 0)
        return base::fail("signature verification failed");
    // The global signature covers the 64 signature bytes followed by the comment without its
    // "trusted comment: " prefix, so an altered comment fails even when the data matches. The
    // comment is proven only once finish succeeds.
    std::vector<std::uint8_t> global(signature_.signature.begin(), signature_.signature.end());
    global.insert(global.end(), signature_.trusted_comment.begin(), signature_.trusted_comment.end());
    if (sodium_->sign_verify_detached(signature_.global_signature.data(), global.data(), global.size(),
                                      key_.key.data()) != 0)
        return base::fail("signature verification failed");
    return {};
}

}  // namespace torvane_mods::minisign
