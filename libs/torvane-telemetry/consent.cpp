#include "torvane-telemetry/consent.hpp"

#include <array>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/random.hpp"

namespace telemetry {
namespace {

// The stored forms, where every missing key takes its default.
struct StoredChoices {
    bool performance = false;
    bool crashes = false;
    bool bugs = false;
    bool benchmarks = false;
};
struct StoredConsent {
    std::uint32_t version = 0;
    std::uint64_t answered = 0;
    StoredChoices choices;
    std::string install_id;
};

}  // namespace
}  // namespace telemetry

template <>
struct json::Describe<telemetry::StoredChoices> {
    static constexpr std::string_view name = "Choices";
    static constexpr std::array fields = {
        field<&telemetry::StoredChoices::performance>("performance", defaulted),
        field<&telemetry::StoredChoices::crashes>("crashes", defaulted),
        field<&telemetry::StoredChoices::bugs>("bugs", defaulted),
        field<&telemetry::StoredChoices::benchmarks>("benchmarks", defaulted),
    };
};

template <>
struct json::Describe<telemetry::StoredConsent> {
    static constexpr std::string_view name = "Consent";
    static constexpr std::array fields = {
        field<&telemetry::StoredConsent::version>("version", defaulted),
        field<&telemetry::StoredConsent::answered>("answered", defaulted),
        field<&telemetry::StoredConsent::choices>("choices", defaulted),
        field<&telemetry::StoredConsent::install_id>("install_id", FieldOptions{Presence::Defaulted, false, Write::NotDefault}),
    };
};

namespace telemetry {

std::filesystem::path consent_path(const std::filesystem::path& data_root) {
    return data_root / "telemetry" / "consent.json";
}

Consent load_telemetry_consent(const std::filesystem::path& data_root) {
    auto text = platform::read_text(consent_path(data_root), 1 << 20);
    if (!text) return {};
    auto stored = json::decode_bytes<StoredConsent>(*text);
    if (!stored) return {};
    const StoredChoices& c = stored->choices;
    return {stored->version, stored->answered, {c.performance, c.crashes, c.bugs, c.benchmarks}, stored->install_id};
}

namespace {

base::Result<std::string> random_hex(std::size_t count) {
    std::array<std::uint8_t, 16> bytes{};
    const std::span<std::uint8_t> used(bytes.data(), count);
    TORVANE_TRY(platform::random_bytes(used));
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : used) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

bool any_on(const Choices& c) { return c.performance || c.crashes || c.bugs || c.benchmarks; }

}  // namespace

base::Result<void> answer_consent(Consent& consent, const Choices& choices, std::uint64_t now_secs) {
    if (any_on(choices) && consent.install_id.empty()) TORVANE_TRY_ASSIGN(consent.install_id, random_hex(16));
    consent.version = consent_version;
    consent.answered = now_secs;
    consent.choices = choices;
    return {};
}

base::Result<void> save_telemetry_consent(const std::filesystem::path& data_root, const Consent& consent) {
    const auto& c = consent.choices;
    const StoredConsent stored{consent.version, consent.answered, {c.performance, c.crashes, c.bugs, c.benchmarks},
                               consent.install_id};
    const auto target = consent_path(data_root);
    // The folder is made by the first answer.
    std::error_code made;
    std::filesystem::create_directories(target.parent_path(), made);
    if (made) return base::fail(base::file_error(target.parent_path(), made.value()));
    TORVANE_TRY_ASSIGN(auto suffix, random_hex(4));
    return platform::write_atomically(target, json::to_string_pretty(stored),
                                      target.parent_path() / ("consent.tmp-" + suffix));
}

base::Result<Consent> save_consent_choices(const std::filesystem::path& data_root, const Choices& choices,
                                               std::uint64_t now_secs) {
    Consent consent = load_telemetry_consent(data_root);
    TORVANE_TRY(answer_consent(consent, choices, now_secs));
    TORVANE_TRY(save_telemetry_consent(data_root, consent));
    return consent;
}

}  // namespace telemetry
