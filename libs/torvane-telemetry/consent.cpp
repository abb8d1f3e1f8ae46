#include "torvane-telemetry/consent.hpp"

#include "json/reader.hpp"
#include "platform/files.hpp"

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
        field<&telemetry::StoredConsent::install_id>("install_id", defaulted),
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

}  // namespace telemetry
